/*
 * Builds frames with buildFrame and reads them back with readFrame from bytes held in memory,
 * using the same cipher on both sides. The stream notes the largest single request, so the tests
 * can check not only what was decoded but also that a body is asked for in pieces of at most
 * frameReadPiece bytes.
 */
#include "net/Frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tavix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A stream read through readFrame's reader, which hands over exactly what is asked while the
// bytes last and records the largest request.
struct Stream {
    Bytes bytes;
    std::size_t at = 0;
    std::size_t largestAsk = 0;

    ReceivedFrame next(const TEA& cipher) {
        return readFrame(
            [this](std::uint8_t* into, std::size_t count) {
                // Noted before the check below, so a request the stream refuses counts too.
                largestAsk = std::max(largestAsk, count);
                // All or nothing: a refused request copies nothing and leaves the position where
                // it was.
                if (bytes.size() - at < count) return false;
                std::memcpy(into, bytes.data() + at, count);
                at += count;
                return true;
            },
            cipher);
    }
};

TEST(FramesTest, ABodyLargerThanOneReadPieceArrivesWholeAndInOrder) {
    const TEA cipher(1700000000123);
    Message sent;
    sent.setCommandId(42);
    // Three full pieces and 17 bytes more, so the body cannot fit in fewer than four reads.
    Bytes body(3 * frameReadPiece + 17);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 and byte 256
    // is 1, so swapped pieces would show.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    sent.writeData(body);
    Stream stream{buildFrame(cipher, sent)};
    Message tail;
    tail.setCommandId(9);
    // A second frame right behind the first is readable only if the first took exactly its own
    // bytes.
    const Bytes second = buildFrame(cipher, tail);
    stream.bytes.insert(stream.bytes.end(), second.begin(), second.end());

    const auto first = stream.next(cipher);
    ASSERT_EQ(first.outcome, ReceivedFrame::message);
    EXPECT_EQ(first.received->commandId(), 42);
    EXPECT_EQ(first.received->data(), body);
    const auto after = stream.next(cipher);
    ASSERT_EQ(after.outcome, ReceivedFrame::message);
    EXPECT_EQ(after.received->commandId(), 9);
    EXPECT_LE(stream.largestAsk, frameReadPiece);
}

TEST(FramesTest, ALengthTheStreamDoesNotBackEndsItWithoutAskingForTheWholeBodyAtOnce) {
    const TEA cipher(1700000000123);
    // The largest body announced, ten bytes sent.
    const std::uint32_t length = static_cast<std::uint32_t>(maxFrameBodyBytes) + 1;
    Stream stream{{static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
                   static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 1}};
    stream.bytes.resize(stream.bytes.size() + 10, 0xAB);
    const auto frame = stream.next(cipher);
    EXPECT_EQ(frame.outcome, ReceivedFrame::ended);
    EXPECT_FALSE(frame.received);
    EXPECT_LE(stream.largestAsk, frameReadPiece);
}

}  // namespace
}  // namespace tavix
