#pragma once
// What the fuzz targets and their seed writer agree on.

#include "net/CommandTable.h"
#include "net/Frames.h"
#include "net/Message.h"
#include "net/TEA.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavix::fuzz {

constexpr std::int64_t handshakeTime = 1700000000123;  // keys the cipher of the frame and cipher targets

// Dispatcher input: byte 0 picks a command table row; a value past the table takes the
// command (and sub-command) from bytes 1 and 2 instead. The rest is the body.
inline Message dispatcherMessage(std::span<const std::uint8_t> input) {
    const auto table = commandTable();
    std::size_t used = 1;
    Message message;
    if (input[0] < table.size()) {
        const auto& route = table[input[0]];
        message.setCommandId(route.command);
        if (route.subCommand != noSubCommand) message.writeByte(static_cast<std::int8_t>(route.subCommand));
    } else if (input.size() >= 3) {
        message.setCommandId(static_cast<std::int8_t>(input[1]));
        message.writeByte(static_cast<std::int8_t>(input[2]));
        used = 3;
    }
    message.writeData(input.subspan(std::min(used, input.size())));
    return message;
}

// Dispatcher input of a message: its command table row and the body after the sub-command
// (the inverse of dispatcherMessage).
inline std::vector<std::uint8_t> dispatcherInput(const Message& message) {
    const auto table = commandTable();
    const auto& body = message.data();
    const bool hasSub = hasSubCommand(message.commandId());
    const std::int16_t sub = hasSub ? static_cast<std::int8_t>(body.empty() ? 0 : body[0]) : noSubCommand;
    for (std::size_t row = 0; row < table.size() && row < 255; ++row) {
        if (table[row].command != message.commandId() || table[row].subCommand != sub) continue;
        std::vector<std::uint8_t> input{static_cast<std::uint8_t>(row)};
        input.insert(input.end(), body.begin() + (hasSub && !body.empty() ? 1 : 0), body.end());
        return input;
    }
    std::vector<std::uint8_t> input{255, static_cast<std::uint8_t>(message.commandId())};
    input.insert(input.end(), body.begin(), body.end());
    if (input.size() == 2) input.push_back(0);
    return input;
}

// Connection input: records, each a tag byte and a 2-byte big-endian length, then that many
// bytes. A tag below 0x80 makes the bytes a message's plaintext (command, then body), framed and
// enciphered as the server would; 0x80 and above puts them into the stream as they are. The
// low 7 bits + 1 are the sizes of the pieces the transport hands over.
struct StreamPiece {
    std::vector<std::uint8_t> bytes;
    std::size_t chunk;
};

inline std::vector<StreamPiece> connectionStream(std::span<const std::uint8_t> input, const TEA& cipher) {
    std::vector<StreamPiece> pieces;
    std::size_t at = 0;
    while (input.size() - at >= 3) {
        const std::uint8_t tag = input[at];
        const std::size_t length = std::min<std::size_t>((std::size_t{input[at + 1]} << 8) | input[at + 2],
                                                         input.size() - at - 3);
        const auto bytes = input.subspan(at + 3, length);
        at += 3 + length;
        StreamPiece piece{{}, std::size_t{tag & 0x7fu} + 1};
        if (tag & 0x80u || bytes.empty()) {
            piece.bytes.assign(bytes.begin(), bytes.end());
        } else {
            piece.bytes = buildFrame(cipher, Message::fromRawData(bytes));
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The connection input of messages in order, each handed over whole.
inline std::vector<std::uint8_t> connectionInput(std::span<const Message> messages) {
    std::vector<std::uint8_t> input;
    for (const auto& message : messages) {
        const auto plain = message.plaintext();
        const std::size_t length = std::min<std::size_t>(plain.size(), 0xffff);
        input.push_back(0x7f);
        input.push_back(static_cast<std::uint8_t>(length >> 8));
        input.push_back(static_cast<std::uint8_t>(length));
        input.insert(input.end(), plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return input;
}

}  // namespace tavix::fuzz
