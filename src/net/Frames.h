#pragma once
// The frame layout both ways: 4-byte big-endian L = N + 1, a flag byte (1 when sent, ignored
// when read), then N bytes of cipher text of the command byte and the body.

#include "net/Message.h"
#include "net/TEA.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tavix {

constexpr std::int64_t maxFrameBodyBytes = 2'000'000;
constexpr std::size_t frameReadPiece = 64 * 1024;  // the most body bytes readFrame asks for at once

// The whole frame of a message, built once.
std::vector<std::uint8_t> buildFrame(const TEA& cipher, const Message& message);

struct ReceivedFrame {
    enum Outcome {
        message,        // a message arrived
        dropped,        // a whole frame that does not decipher into a message: logged, skipped
        refusedLength,  // N outside 0..2,000,000: the stream can no longer be cut into frames
        ended,          // the stream ended or failed before the frame was whole
    } outcome;
    std::optional<Message> received;  // with message; N = 0 gives command 0 and an empty body
    std::int64_t bodyBytes = 0;       // body bytes read
};

// The body length N that a frame's 4-byte header (L = N + 1) announces; nullopt when N is
// outside 0..2,000,000, where the stream can no longer be cut into frames.
std::optional<std::int64_t> frameBodyLength(std::span<const std::uint8_t, 4> header);

// Reads one frame through readExactly (true when all the asked bytes arrived), the body in
// pieces of at most frameReadPiece bytes.
ReceivedFrame readFrame(const std::function<bool(std::uint8_t*, std::size_t)>& readExactly, const TEA& cipher);
// The same with the cipher in force once the body has arrived (a connection whose key can change).
ReceivedFrame readFrame(const std::function<bool(std::uint8_t*, std::size_t)>& readExactly,
                        const std::function<std::shared_ptr<const TEA>()>& cipherNow);

}  // namespace tavix
