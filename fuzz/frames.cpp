// The frame cutter fed arbitrary bytes as the server's stream.
#include "FuzzInput.h"
#include "net/Frames.h"

#include <cstring>

using namespace tavix;

// Serves the input to readFrame through a callback and reads every received message to its end,
// until the stream ends, a length is refused or 1000 frames have been tried.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TEA cipher(fuzz::handshakeTime);
    std::size_t cursor = 0;
    const auto readExactly = [&](std::uint8_t* into, std::size_t count) {
        // The cursor never passes size, so the subtraction cannot wrap; with 2 bytes left, a
        // request for 4 fails and consumes nothing.
        if (size - cursor < count) return false;
        if (count > 0) std::memcpy(into, data + cursor, count);
        cursor += count;
        return true;
    };
    for (int frames = 0; frames < 1000; ++frames) {
        auto frame = readFrame(readExactly, cipher);
        if (frame.outcome == ReceivedFrame::ended || frame.outcome == ReceivedFrame::refusedLength) break;
        if (frame.received) {
            while (frame.received->available()) frame.received->readByte();
        }
    }
    return 0;
}
