/*
 * Turns each friend, ranking, profile, mail and chat operation into one message and hands it to
 * sendRequest. Most start from a shared builder that writes the command, the sub-command and often
 * one int, and then append their remaining fields in wire order. No state is kept here and nothing
 * is returned, so a caller passes the ids and offsets anew each time and cannot learn the outcome
 * from the call.
 */
#include "net/requests/SocialRequests.h"

#include "net/requests/RequestBodies.h"
#include "platform/foundation/Log.h"

namespace tavix {

using namespace request_bodies;

namespace {

constexpr std::int8_t kFriend = 121;
constexpr std::int8_t kMail = 19;
// Command 111 is shared with SessionRequests, which uses sub-commands 0 and 1 for the magic
// element and the game configuration; world chat takes 2.
constexpr std::int8_t kChat = 111;

}  // namespace

// ---- friends

void SocialRequests::requestFriendListWithOffset(std::int32_t offset) {
    sendRequest("CS_LIST_FRIEND_REQUEST", subRequestWithInt(kFriend, 1, offset));
}

void SocialRequests::getFriendsListOnline(std::int32_t offset) {
    sendRequest("CS_FRIEND_LIST_ONLINE", subRequestWithInt(kFriend, 13, offset));
}

void SocialRequests::requestFriendWithUserId(std::int32_t userId, std::string_view message) {
    Message out = subRequestWithInt(kFriend, 3, userId);
    out.writeUTF(message);
    sendRequest("CS_REQUEST_FRIEND", std::move(out));
}

void SocialRequests::acceptRequestFriendWithUserdId(std::int32_t userId, std::string_view friendName) {
    Message out = subRequestWithInt(kFriend, 4, userId);
    out.writeUTF(friendName);
    sendRequest("CS_ACCEPT_REQUEST_FRIEND", std::move(out));
}

void SocialRequests::denyRequestFriendWithUserdId(std::int32_t userId) {
    sendRequest("CS_DENY_REQUEST_FRIEND", subRequestWithInt(kFriend, 5, userId));
}

void SocialRequests::deleteFriendWithId(std::int32_t friendId) {
    sendRequest("CS_REMOVE_FRIEND", subRequestWithInt(kFriend, 6, friendId));
}

// ---- other players

void SocialRequests::getListTopUser(std::int8_t kind) {
    Message out = subRequest(kInRoom, 23);
    // The kind is a single byte, so it is appended by hand; subRequestWithInt would write an int
    // and change the layout.
    out.writeByte(kind);
    sendRequest("CS_LIST_TOP_PLAYER", std::move(out));
}

void SocialRequests::getUserInfo(std::int32_t userId) {
    sendRequest("CS_USER_INFO", subRequestWithInt(kInRoom, 38, userId));
}

void SocialRequests::getPlayerByName(std::string_view name) {
    Message out = subRequest(kInRoom, 41);
    out.writeUTF(name);
    sendRequest("GET_PLAYER_BY_NAME", std::move(out));
}

// ---- private messages and the inbox

void SocialRequests::getMsgHistoryWithPlayerId(std::int32_t friendId) {
    platform::consoleDebug("CS_GET_MSG_HISTORY");
    sendRequest("CS_GET_MSG_HISTORY", subRequestWithInt(kMail, 1, friendId));
}

void SocialRequests::sendMsg(std::string_view text, std::int32_t friendId, std::string_view friendName) {
    // The friend's id is the leading int, then come the name and the text. Both strings are plain
    // UTF fields, so swapping these two writes would still compile but send the name as the
    // message.
    Message out = subRequestWithInt(kMail, 2, friendId);
    out.writeUTF(friendName);
    out.writeUTF(text);
    sendRequest("CS_SEND_MSG", std::move(out));
}

void SocialRequests::getMsgInbox(std::int32_t offset) {
    sendRequest("CS_GET_MSG_INBOX", subRequestWithInt(kMail, 5, offset));
}

void SocialRequests::markAsReadAllMessageOfPlayerId(std::int32_t friendId) {
    platform::consoleDebug("CS_READ_ALL_HISTORY_MSG");
    sendRequest("CS_READ_ALL_HISTORY_MSG", subRequestWithInt(kMail, 6, friendId));
}

void SocialRequests::deleteMsg(std::int32_t msgId, std::int32_t friendId) {
    // Here the leading int is the message id and the friend's id follows, whereas deleteAllMessage
    // sends the friend's id alone.
    Message out = subRequestWithInt(kMail, 7, msgId);
    out.writeInt(friendId);
    sendRequest("CS_DELETE_MSG", std::move(out));
}

void SocialRequests::deleteAllMessage(std::int32_t friendId) {
    sendRequest("CS_DELETE_ALL_MSG", subRequestWithInt(kMail, 8, friendId));
}

// ---- world chat

void SocialRequests::sendGlobalMessage(std::string_view text) {
    platform::consoleDebug("CS_GLOBAL_MESSAGE");
    Message out = subRequest(kChat, 2);
    out.writeUTF(text);
    sendRequest("CS_GLOBAL_MESSAGE", std::move(out));
}

// The part of this class's interface that only the tests use.

void SocialRequests::markAsReadWithMsgId(std::int32_t msgId) {
    sendRequest("CS_READ_MSG", subRequestWithInt(kMail, 3, msgId));
}

void SocialRequests::getNewMsg() { sendRequest("CS_GET_NEW_MSG", subRequest(kMail, 4)); }

void SocialRequests::chatToUserId(std::int32_t userId, std::string_view text) {
    // Command 5 has no sub-command, so the message is built directly and its body begins with the
    // user id.
    Message message(5);
    message.writeInt(userId);
    message.writeUTF(text);
    sendRequest("CS_SYS_CHAT_TO", std::move(message));
}

// The argument itself is the sub-command: 23 would select the same one as getListTopUser, but
// without the kind byte that method appends.
void SocialRequests::requestTopPlayerWithId(std::int8_t id) { sendRequest("", subRequest(kInRoom, id)); }

}  // namespace tavix
