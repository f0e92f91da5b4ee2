/*
 * Packs an outgoing message into an encrypted frame and cuts incoming frames out of a byte stream.
 * Both readFrame forms share one template, which reads header, flag byte and body in that order
 * through the caller's readExactly, then deciphers the body with the cipher a callable hands it.
 * How the read ended comes back as an outcome.
 */
#include "net/Frames.h"

#include "net/ExceptionName.h"
#include "platform/foundation/Log.h"

#include <algorithm>

namespace tavix {

std::vector<std::uint8_t> buildFrame(const TEA& cipher, const Message& message) {
    const auto cipherText = cipher.encrypt(message.plaintext());
    std::vector<std::uint8_t> frame(5 + cipherText.size());
    // Counts the flag byte too: 16 bytes of cipher text give L = 17, sent as 00 00 00 11.
    const auto length = static_cast<std::uint32_t>(cipherText.size() + 1);
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    frame[4] = 1;
    std::copy(cipherText.begin(), cipherText.end(), frame.begin() + 5);
    return frame;
}

std::optional<std::int64_t> frameBodyLength(std::span<const std::uint8_t, 4> header) {
    const std::uint32_t length = (std::uint32_t(header[0]) << 24) | (std::uint32_t(header[1]) << 16) |
                                 (std::uint32_t(header[2]) << 8) | std::uint32_t(header[3]);
    // L is taken as signed and widened before the subtraction, so the lowest value cannot
    // overflow. FF FF FF FF is -1 and gives N = -2, refused; L = 0 gives -1, refused; L = 1 gives
    // N = 0, the smallest accepted.
    const std::int64_t bodyLength = std::int64_t(static_cast<std::int32_t>(length)) - 1;
    if (bodyLength < 0 || bodyLength > maxFrameBodyBytes) return std::nullopt;
    return bodyLength;
}

namespace {

template <class CipherNow>
ReceivedFrame readFrameWith(const std::function<bool(std::uint8_t*, std::size_t)>& readExactly, const CipherNow& cipherNow) {
    std::uint8_t header[5];
    if (!readExactly(header, 4)) return {ReceivedFrame::ended, std::nullopt, 0};
    const auto bodyLength = frameBodyLength(std::span<const std::uint8_t, 4>(header, 4));
    if (!bodyLength) return {ReceivedFrame::refusedLength, std::nullopt, 0};
    // The flag's value is not looked at, but its byte must be consumed or the body would start one
    // byte early.
    if (!readExactly(header + 4, 1)) return {ReceivedFrame::ended, std::nullopt, 0};
    // The body grows as its bytes arrive, a piece at a time: a length that the stream does not
    // back with bytes costs no more memory than the bytes that did come.
    const auto length = static_cast<std::size_t>(*bodyLength);
    std::vector<std::uint8_t> body;
    while (body.size() < length) {
        const std::size_t at = body.size();
        // A body of 150,000 bytes is read as 65,536, 65,536 and 18,928.
        body.resize(at + std::min(frameReadPiece, length - at));
        if (!readExactly(body.data() + at, body.size() - at)) return {ReceivedFrame::ended, std::nullopt, 0};
    }
    if (body.empty()) return {ReceivedFrame::message, Message::initWithRawData(std::nullopt), 0};
    // The cipher is asked for only now, so a key changed while the body was arriving is the one
    // used. A shared pointer returned here keeps its cipher alive until decrypt returns.
    const auto plain = cipherNow()->decrypt(body);
    if (!plain || plain->empty()) {  // no cipher text, or no command byte inside it
        platform::consoleWarning("onReadMessage Exception undecipherable frame dropped");
        // The whole body has been consumed, so the stream stands at the next header and reading
        // can go on.
        return {ReceivedFrame::dropped, std::nullopt, *bodyLength};
    }
    return {ReceivedFrame::message, Message::initWithRawData(std::span<const std::uint8_t>(*plain)), *bodyLength};
}

}  // namespace

ReceivedFrame readFrame(const std::function<bool(std::uint8_t*, std::size_t)>& readExactly, const TEA& cipher) {
    return readFrameWith(readExactly, [&cipher] { return &cipher; });
}

ReceivedFrame readFrame(const std::function<bool(std::uint8_t*, std::size_t)>& readExactly,
                        const std::function<std::shared_ptr<const TEA>()>& cipherNow) {
    return readFrameWith(readExactly, cipherNow);
}

}  // namespace tavix
