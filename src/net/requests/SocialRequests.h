#pragma once
// The social, mail and chat requests: friends, rankings, profiles, private messages, the
// inbox and world chat. A base of GlobalService: callers write
// GlobalService::getInstance().operation(...). Each operation names itself in the client log,
// builds its Message (command, sub-command, fields in wire order) and queues it with
// sendRequest; the answer arrives later through the dispatcher. Texts longer than a message
// field holds are cut between whole characters (Message::writeUTF).

#include "net/requests/RequestSender.h"

#include <cstdint>
#include <string_view>

namespace tavix {

class SocialRequests {
public:
    // ---- friends
    void requestFriendListWithOffset(std::int32_t offset);                  // 121/1 "CS_LIST_FRIEND_REQUEST"
    void getFriendsListOnline(std::int32_t offset);                         // 121/13 "CS_FRIEND_LIST_ONLINE"
    void requestFriendWithUserId(std::int32_t userId, std::string_view message);  // 121/3 "CS_REQUEST_FRIEND": greeting
    void acceptRequestFriendWithUserdId(std::int32_t userId, std::string_view friendName);  // 121/4 "CS_ACCEPT_REQUEST_FRIEND"
    void denyRequestFriendWithUserdId(std::int32_t userId);                 // 121/5 "CS_DENY_REQUEST_FRIEND"
    void deleteFriendWithId(std::int32_t friendId);                         // 121/6 "CS_REMOVE_FRIEND"

    // ---- other players
    void getListTopUser(std::int8_t kind);                  // 104/23 "CS_LIST_TOP_PLAYER": 0 level, 2 win rate, 3 stone, 4 gold
    void getUserInfo(std::int32_t userId);                  // 104/38 "CS_USER_INFO"
    void getPlayerByName(std::string_view name);            // 104/41 "GET_PLAYER_BY_NAME"

    // ---- private messages and the inbox
    void getMsgHistoryWithPlayerId(std::int32_t friendId);  // 19/1 "CS_GET_MSG_HISTORY" (also on the console)
    // 19/2 "CS_SEND_MSG": the text is the first argument but the last field.
    void sendMsg(std::string_view text, std::int32_t friendId, std::string_view friendName);
    void getMsgInbox(std::int32_t offset);                  // 19/5 "CS_GET_MSG_INBOX"
    void markAsReadAllMessageOfPlayerId(std::int32_t friendId);  // 19/6 "CS_READ_ALL_HISTORY_MSG" (also on the console)
    void deleteMsg(std::int32_t msgId, std::int32_t friendId);   // 19/7 "CS_DELETE_MSG"
    void deleteAllMessage(std::int32_t friendId);           // 19/8 "CS_DELETE_ALL_MSG"

    // ---- world chat
    void sendGlobalMessage(std::string_view text);          // 111/2 "CS_GLOBAL_MESSAGE" (also on the console)

    // The part of this class's interface that only the tests use.
    void markAsReadWithMsgId(std::int32_t msgId);           // 19/3 "CS_READ_MSG"
    void getNewMsg();                                       // 19/4 "CS_GET_NEW_MSG"
    void chatToUserId(std::int32_t userId, std::string_view message);  // 5 "CS_SYS_CHAT_TO"
    void requestTopPlayerWithId(std::int8_t id);            // 104 and the byte; writes no client-log line
};

}  // namespace tavix
