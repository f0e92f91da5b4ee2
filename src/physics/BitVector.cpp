#include "physics/BitVector.h"

#include <cassert>
#include <cstring>

namespace tavix {

namespace {

std::uint64_t loadBigEndian64(const std::uint8_t* bytes) {
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return __builtin_bswap64(value);
}

void storeBigEndian64(std::uint8_t* bytes, std::uint64_t value) {
    value = __builtin_bswap64(value);
    std::memcpy(bytes, &value, sizeof value);
}

// `count` (1..64) bits from bit `position` on, the first in the top bit of the result and
// the bits below the last one clear. Reads only the bytes that hold those bits.
std::uint64_t loadBits(const std::uint8_t* bytes, std::int64_t position, int count) {
    const std::int64_t first = position >> 3;
    const std::int64_t last = (position + count - 1) >> 3;
    const int shift = static_cast<int>(position & 7);
    std::uint64_t value = 0;
    if (last - first >= 7) {
        value = loadBigEndian64(bytes + first) << shift;
        if (shift != 0 && last - first == 8) {
            value |= static_cast<std::uint64_t>(bytes[first + 8]) >> (8 - shift);
        }
    } else {
        for (std::int64_t i = first; i <= last; ++i) {
            value |= static_cast<std::uint64_t>(bytes[i]) << (56 - 8 * (i - first));
        }
        value <<= shift;
    }
    if (count < 64) {
        value &= ~std::uint64_t{0} << (64 - count);
    }
    return value;
}

}  // namespace

std::size_t BitVector::byteCount(std::int64_t bits) {
    assert(bits >= 0);
    return static_cast<std::size_t>(bits / 8 + (bits % 8 != 0 ? 1 : 0));
}

BitData BitVector::allocate(std::int64_t bits) {
    // Value-initialised: a new map starts all clear, whatever is copied into it later.
    return BitData(new std::uint8_t[byteCount(bits) == 0 ? 1 : byteCount(bits)]());
}

void BitVector::clearWhereSet(std::uint8_t* destination, std::int64_t destinationBit,
                              const std::uint8_t* mask, std::int64_t maskBit, std::int64_t count) {
    // Head: up to the next byte boundary of the destination.
    while (count > 0 && (destinationBit & 7) != 0) {
        const int offset = static_cast<int>(destinationBit & 7);
        const int take = static_cast<int>(count < 8 - offset ? count : 8 - offset);
        const auto bits = static_cast<std::uint8_t>((loadBits(mask, maskBit, take) >> 56) >> offset);
        destination[destinationBit >> 3] &= static_cast<std::uint8_t>(~bits);
        destinationBit += take;
        maskBit += take;
        count -= take;
    }
    // Body: whole 64-bit words of the destination.
    while (count >= 64) {
        std::uint8_t* word = destination + (destinationBit >> 3);
        storeBigEndian64(word, loadBigEndian64(word) & ~loadBits(mask, maskBit, 64));
        destinationBit += 64;
        maskBit += 64;
        count -= 64;
    }
    // Tail: whole and partial bytes.
    while (count > 0) {
        const int take = static_cast<int>(count < 8 ? count : 8);
        const auto bits = static_cast<std::uint8_t>(loadBits(mask, maskBit, take) >> 56);
        destination[destinationBit >> 3] &= static_cast<std::uint8_t>(~bits);
        destinationBit += take;
        maskBit += take;
        count -= take;
    }
}

}  // namespace tavix
