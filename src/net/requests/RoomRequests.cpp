/*
 * Builds the requests for finding, entering, setting up and leaving rooms and tables, without
 * local checks or kept state. Most use the in-room command, where a sub-command byte opens the
 * body and atTable adds the room and board ids that name the table. A few have a command number of
 * their own, and their bodies start directly with the room id. Extra fields such as a password, a
 * bet or a map follow the ids, and sendRequest queues the result.
 */
#include "net/requests/RoomRequests.h"

#include "net/requests/RequestBodies.h"

namespace tavix {

using namespace request_bodies;

void RoomRequests::requestBoardListWithRoomId(std::int32_t roomId) {
    // The number is the whole command here, so no sub-command byte may precede the room id, and
    // the helpers for the in-room command do not fit.
    Message message(7);
    message.writeInt(roomId);
    sendRequest("CS_REQUEST_BOARDLIST", std::move(message));
}

void RoomRequests::kickPlayerWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int32_t userId) {
    Message message(11);
    message.writeInt(roomId);
    message.writeInt(boardId);
    // The room and board locate the table first, and the player to remove comes last.
    message.writeInt(userId);
    sendRequest("CS_KICK_PLAYER", std::move(message));
}

void RoomRequests::leaveBoardWithRoomId(std::int32_t roomId, std::int32_t board) {
    Message message(15);
    message.writeInt(roomId);
    message.writeInt(board);
    sendRequest("CS_LEAVE_BOARD", std::move(message));
}

void RoomRequests::joinBoardWithRoomId(std::int32_t roomId, std::int32_t board, std::string_view passOfBoard) {
    Message message = atTable(0, roomId, board);
    // Written even when the table has no password: an empty text still takes up its length bytes,
    // so the field is present in the body.
    message.writeUTF(passOfBoard);
    sendRequest("CS_JOIN_BOARD", std::move(message));
}

void RoomRequests::setMaxPlayerWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int8_t num) {
    Message message = atTable(7, roomId, boardId);
    // One signed byte, unlike the ids before it, so num cannot exceed 127.
    message.writeByte(num);
    sendRequest("CS_SET_MAX_PLAYER", std::move(message));
}

void RoomRequests::setRoomPassword(std::int32_t roomId, std::int32_t boardId, std::string_view password) {
    Message message = atTable(10, roomId, boardId);
    // The password takes the same place as in joinBoardWithRoomId; sub-command 10 in place of 0
    // makes this a change of setting, not an entry.
    message.writeUTF(password);
    sendRequest("CS_SET_PASSWORD", std::move(message));
}

void RoomRequests::requestChangeTeamWithRoomId(std::int32_t roomId, std::int32_t board) {
    sendRequest("CS_CHANGE_TEAM", atTable(17, roomId, board));
}

void RoomRequests::requestAvatarWithRoomId(std::int32_t roomId, std::int32_t boardId) {
    sendRequest("CS_INGAME_REQUEST_AVATAR", atTable(21, roomId, boardId));
}

void RoomRequests::requestMapList(std::int32_t kind) {
    // The single int after the sub-command is the kind of list, not a room id, so this request
    // names no table.
    sendRequest("CS_GET_LIST_MAP", subRequestWithInt(kInRoom, 25, kind));
}

void RoomRequests::requestChooseMapWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int32_t mapId) {
    Message message = atTable(26, roomId, boardId);
    // The map id must come after the table ids; all three are ints, so a changed order would still
    // look well formed but name another table.
    message.writeInt(mapId);
    sendRequest("CS_CHOOSE_MAP", std::move(message));
}

void RoomRequests::createRoomWithRoomId(std::int32_t roomId, std::string_view roomName, std::string_view password) {
    Message message = subRequest(kInRoom, 32);
    // No board id is written, since the table does not exist yet; the two texts follow in the
    // order name, then password.
    message.writeInt(roomId);
    message.writeUTF(roomName);
    message.writeUTF(password);
    sendRequest("CS_CREATE_ROOM", std::move(message));
}

void RoomRequests::quickJoinRoomWithRoomId(std::int32_t roomId) {
    sendRequest("CS_QUICK_JOIN_ROOM", subRequestWithInt(kInRoom, 37, roomId));
}

void RoomRequests::requestJoinPlayerRoom(std::int32_t playerId) {
    // Names a player in place of a room, so the caller needs no room or board id.
    sendRequest("CS_JOIN_PLAYER_ROOM", subRequestWithInt(kInRoom, 39, playerId));
}

void RoomRequests::setRoomNameWithRoomId(std::int32_t roomId, std::int32_t boardId, std::string_view name) {
    Message message = atTable(40, roomId, boardId);
    message.writeUTF(name);
    sendRequest("CS_SET_ROOM_NAME", std::move(message));
}

void RoomRequests::getListUserOnline() {
    sendRequest("CS_GET_LIST_USER_ONLINE", subRequest(kInRoom, 43));
}

void RoomRequests::inviteJoinRoomWithPlayerId(std::int32_t playerId) {
    sendRequest("CS_INVITE_JOIN_ROOM", subRequestWithInt(kInRoom, 44, playerId));
}

void RoomRequests::leaveLobby() {
    sendRequest("CS_LEAVE_LOBBY", subRequest(kInRoom, 47));
}

void RoomRequests::setBetMoneyWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int8_t betType,
                                         std::int32_t betMoney) {
    Message message = atTable(52, roomId, boardId);
    // The bet type is a byte and the stake an int; both widths and their order are part of the
    // layout.
    message.writeByte(betType);
    message.writeInt(betMoney);
    sendRequest("CS_SET_BET_MONEY", std::move(message));
}

void RoomRequests::readyWithRoomId(std::int32_t roomId, std::int32_t board, bool isReady) {
    // Readiness has its own command, so the body is room, board and flag with nothing in front.
    Message message(108);
    message.writeInt(roomId);
    message.writeInt(board);
    message.writeBool(isReady ? 1 : 0);
    sendRequest("CS_READY", std::move(message));
}

// The part of this class's interface that only the tests use.

void RoomRequests::setPasswordWithRoomId(std::int32_t roomId, std::int32_t boardId, std::string_view password) {
    // A second name for setRoomPassword: it forwards its arguments unchanged, so both produce the
    // same message and log name.
    setRoomPassword(roomId, boardId, password);
}

void RoomRequests::addFriendWithFriendId(std::int32_t friendId, std::int32_t roomId, std::int32_t boardId, bool isPass) {
    // The friend's id sits between the sub-command and the table, which is why atTable, placing
    // the room there, cannot build this body.
    Message message = subRequestWithInt(kInRoom, 31, friendId);
    message.writeInt(roomId);
    message.writeInt(boardId);
    message.writeBool(isPass ? 1 : 0);
    sendRequest("CS_INVITE_PLAYING", std::move(message));
}

void RoomRequests::createRoomWithRoomId(std::int32_t roomId, std::string_view roomName) {
    // Shares sub-command 32 with the three-argument overload, but the body ends after the name.
    // Passing an empty password to the other one still writes a password field, so the two
    // messages differ.
    Message message = subRequestWithInt(kInRoom, 32, roomId);
    message.writeUTF(roomName);
    sendRequest("CS_CREATE_ROOM", std::move(message));
}

void RoomRequests::gotoRoomWithRoomId(std::int32_t roomId) {
    // Carries the room id alone, in the same shape as quickJoinRoomWithRoomId; only the
    // sub-command, 33 against 37, tells the two apart.
    sendRequest("CS_GO_TO_ROOM", subRequestWithInt(kInRoom, 33, roomId));
}

}  // namespace tavix
