// The cipher's decipher fed arbitrary cipher text; the many-blocks path must agree with the
// one-block path, and whatever deciphers must survive a round trip.
#include "FuzzInput.h"
#include "net/TEA.h"

#include <cstdlib>
#include <vector>

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TEA cipher(fuzz::handshakeTime);
    const std::span<const std::uint8_t> input(data, size);
    if (const auto plain = cipher.decrypt(input)) {
        if (cipher.decrypt(cipher.encrypt(*plain)) != *plain && !plain->empty()) std::abort();
    }
    std::vector<std::uint8_t> wide(data, data + size / 8 * 8);
    std::vector<std::uint8_t> narrow = wide;
    cipher.decipherBlocks(wide);
    cipher.decipherBlocksOneAtATime(narrow);
    if (wide != narrow) std::abort();
    cipher.encipherBlocks(wide);
    if (!std::equal(wide.begin(), wide.end(), data)) std::abort();
    return 0;
}
