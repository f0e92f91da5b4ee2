#pragma once
// What the fuzz targets and their seed writer agree on.

#include "net/CommandTable.h"
#include "net/Frames.h"
#include "net/Message.h"
#include "net/TEA.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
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
// bytes. A tag below 0xF0 makes the bytes a message's plaintext (command, then body), framed and
// enciphered as the server would; 0xF0 and above puts them into the stream as they are (rarely
// chosen: such bytes mostly announce a length the client refuses, which ends the connection).
// The low 7 bits + 1 are the sizes of the pieces the transport hands over.
constexpr std::uint8_t rawBytesTag = 0xF0;
struct StreamPiece {
    std::vector<std::uint8_t> bytes;  // as the server's stream carries them
    std::size_t chunk;                // the most bytes one read hands over
    std::optional<Message> message;   // the message framed into the bytes; none for bytes as they are
    std::uint8_t tag = 0;             // the record's tag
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
        StreamPiece piece{{}, std::size_t{tag & 0x7fu} + 1, std::nullopt, tag};
        if (tag >= rawBytesTag || bytes.empty()) {
            piece.bytes.assign(bytes.begin(), bytes.end());
        } else {
            piece.message = Message::initWithRawData(bytes);
            piece.bytes = buildFrame(cipher, *piece.message);
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// True when the stream ends where a frame ends; false when it stops inside one, or at a length
// the frame cutter refuses (either way the connection ends with the stream).
inline bool endsBetweenFrames(std::span<const StreamPiece> pieces) {
    std::vector<std::uint8_t> stream;
    for (const auto& piece : pieces) stream.insert(stream.end(), piece.bytes.begin(), piece.bytes.end());
    std::size_t at = 0;
    while (at < stream.size()) {
        if (stream.size() - at < 4) return false;
        const auto body = frameBodyLength(std::span<const std::uint8_t, 4>(stream.data() + at, 4));
        if (!body || stream.size() - at - 4 < static_cast<std::size_t>(*body) + 1) return false;
        at += 5 + static_cast<std::size_t>(*body);
    }
    return true;
}

// The room and table the player is at, as the messages of a stream that name them say.
struct Table {
    std::int32_t room = 0;
    std::int32_t board = 0;
};

// The room and table a message names: a table list (command 7) opens with the room; a kick
// (command 11) and the in-room messages below (command 104) open with the room and the table.
// Companions of such messages act only at the current table.
inline std::optional<Table> tableNamedBy(Message message) {
    static constexpr std::int8_t inRoom[] = {0, 1, 2, 3, 4, 9, 11, 14, 16, 18, 19, 22, 26, 50, 68};
    try {
        if (message.commandId() == 7) return Table{message.readInt(), 0};
        if (message.commandId() == 104) {
            const std::int8_t sub = message.readByte();
            if (std::find(std::begin(inRoom), std::end(inRoom), sub) == std::end(inRoom)) return std::nullopt;
        } else if (message.commandId() != 11) {
            return std::nullopt;
        }
        const std::int32_t room = message.readInt();
        return Table{room, message.readInt()};
    } catch (const MessageRangeError&) {
        return std::nullopt;
    }
}

// The table the first message of the stream that names one names; 0/0 when none does.
inline Table tableOfStream(std::span<const StreamPiece> pieces) {
    for (const auto& piece : pieces)
        if (piece.message)
            if (const auto table = tableNamedBy(*piece.message)) return *table;
    return {};
}

// The screens a `screens` input starts at: its first byte, modulo the count, picks one. The rest
// of the input is a connection input, whose records' tags give the frames after each message
// (the low 3 bits).
enum class StartingScreen : std::uint8_t { town, roomList, bossRoomList, shop, bag, workshop, fleaMarket, social, count };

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
