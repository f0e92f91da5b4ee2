/*
 * Turns each battle operation into one message and passes it to sendRequest with its log name.
 * Requests about a table start from atTable, which takes the room and board; the others start from
 * subRequest with kInRoom. The order of the write calls is the order of the fields on the wire, so
 * reordering them changes the protocol. Nothing is kept here between calls, and no operation
 * returns a result.
 */
#include "net/requests/BattleRequests.h"

#include "core/model/Battle.h"
#include "net/requests/RequestBodies.h"

namespace tavix {

using namespace request_bodies;

void BattleRequests::startGameWithRoomId(std::int32_t roomId, std::int32_t board) {
    sendRequest("CS_START_GAME", atTable(1, roomId, board));
}

void BattleRequests::requestMoveWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int32_t whoMove, float x,
                                           float y, std::span<const MoveItem> movingList) {
    Message message = atTable(2, roomId, boardId);
    message.writeInt(whoMove);
    message.writeFloat(x);
    message.writeFloat(y);
    // The steps must stay last, since no count marks where they end. Two steps go out as
    // direction, time, direction, time; an empty list leaves just the table, the mover and the
    // point.
    for (const MoveItem& step : movingList) {
        message.writeByte(step.direction());
        message.writeInt(step.time());
    }
    // The message is moved into the sender and must not be used afterwards.
    sendRequest("CS_MOVE", std::move(message));
}

void BattleRequests::requestFireWithRoomId(std::int32_t roomId, std::int32_t board, std::int32_t angle, float power) {
    Message message = atTable(4, roomId, board);
    message.writeInt(angle);
    message.writeFloat(power);
    sendRequest("CS_FIRE", std::move(message));
}

void BattleRequests::requestChatWithRoom(std::int32_t roomId, std::int32_t board, std::string_view text) {
    Message message = atTable(9, roomId, board);
    message.writeUTF(text);
    sendRequest("CS_SYS_CHAT_ROOM", std::move(message));
}

void BattleRequests::requestChatVoiceWithRoom(std::int32_t roomId, std::int32_t board, std::span<const std::uint8_t> clip,
                                              std::string_view fileType) {
    // A clip of exactly 65536 bytes still goes; one of 65537 is dropped, and the caller is not
    // told.
    if (clip.empty() || clip.size() > kMaxVoiceClipBytes) return;
    Message message = atTable(50, roomId, board);
    // The file type has to come before the clip, because the clip takes up the rest of the message
    // and a field after it could not be told apart from its bytes.
    message.writeUTF(fileType);
    message.writeData(clip);
    sendRequest("CS_CHAT_VOICE", std::move(message));
}

// The item comes first in the parameters but last on the wire: useItemWithId(7, 3, 0) writes room
// 3, board 0, then item 7. All three are plain ints, so the compiler will not catch a swapped
// call.
void BattleRequests::useItemWithId(std::int32_t itemId, std::int32_t roomId, std::int32_t boardId) {
    Message message = atTable(22, roomId, boardId);
    message.writeInt(itemId);
    sendRequest("CS_ITEM_USE", std::move(message));
}

void BattleRequests::doneLoadingWithRoomId(std::int32_t roomId, std::int32_t boardId) {
    sendRequest("CS_DONE_LOADING", atTable(30, roomId, boardId));
}

void BattleRequests::requestGetUserSpells() {
    sendRequest("CS_GET_USER_SPELLS", subRequest(kInRoom, 34));
}

void BattleRequests::chooseSpell(std::span<const std::int32_t> spellIds) {
    Message message = subRequest(kInRoom, 35);
    // The ids run to the end of the message, so a field added later must go before this loop. An
    // empty span still sends the request, with no ids.
    for (const std::int32_t id : spellIds) message.writeInt(id);
    sendRequest("CS_CHOOSE_SPELLS", std::move(message));
}

void BattleRequests::requestGetSpells() {
    sendRequest("CS_GET_ALL_SPELLS", subRequest(kInRoom, 36));
}

// The part of this class's interface that only the tests use.

void BattleRequests::requestEndFireWithRoomId(std::int32_t roomId, std::int32_t board) {
    sendRequest("CS_NEXT_TURN", atTable(14, roomId, board));
}

void BattleRequests::requestItemUserWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int32_t itemId,
                                               std::int8_t type) {
    // Shares sub-command 22 with useItemWithId; the message differs only by the type byte that
    // follows the item id.
    Message message = atTable(22, roomId, boardId);
    message.writeInt(itemId);
    message.writeByte(type);
    sendRequest("CS_INGAME_ITEM_USE", std::move(message));
}

void BattleRequests::getCharacterPosWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int32_t itemId) {
    Message message = atTable(28, roomId, boardId);
    message.writeInt(itemId);
    sendRequest("CS_GET_POS", std::move(message));
}

// Names no table and adds no fields after the sub-command.
void BattleRequests::updateBonusInfo() { sendRequest("CS_BONUS_ITEM", subRequest(kInRoom, 46)); }

void BattleRequests::requestStatusChatVoice(bool accepted) {
    Message message = subRequest(kInRoom, 51);
    // The answer goes out in both cases, 1 for accepted and 0 for refused.
    message.writeBool(accepted ? 1 : 0);
    sendRequest("CS_ACCEPT_CHAT_VOICE", std::move(message));
}

}  // namespace tavix
