#pragma once
// The openings most requests share: a command whose body starts with its sub-command, often
// followed by one int (an id, a key, an offset), and the in-room request aimed at one table.

#include "net/Message.h"

#include <cstdint>

namespace tavix::request_bodies {

inline constexpr std::int8_t kInRoom = 104;  // the in-room and in-game command; the sub-command opens the body

inline Message subRequest(std::int8_t command, std::int8_t subCommand) {
    Message message(command);
    message.writeByte(subCommand);
    return message;
}

inline Message subRequestWithInt(std::int8_t command, std::int8_t subCommand, std::int32_t value) {
    Message message = subRequest(command, subCommand);
    message.writeInt(value);
    return message;
}

// An in-room request at a table: the sub-command, then the room and the board.
inline Message atTable(std::int8_t subCommand, std::int32_t roomId, std::int32_t boardId) {
    Message message = subRequest(kInRoom, subCommand);
    message.writeInt(roomId);
    message.writeInt(boardId);
    return message;
}

}  // namespace tavix::request_bodies
