#pragma once
// The social, mail and chat messages as the reader thread reads them: one typed value per
// message, filled completely before it is handed to the main thread. Each read function takes
// the message with its cursor after the command and sub-command bytes and throws
// MessageRangeError when the body ends inside a field; lists run to the end of the body.

#include "core/model/Player.h"
#include "core/social/SocialRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

class Message;

// 104/38 "SC_USER_INFO" and 104/41 "GET_PLAYER_BY_NAME": a fresh record for the screen;
// IDDB -1 when there is no such player (nothing else is read then).
using PlayerProfile = std::shared_ptr<Player>;

// 104/23 "SC_LIST_TOP_PLAYER".
struct TopUserList {
    std::int8_t kind = 0;                              // 0 level, 2 win rate, 3 stone, 4 gold
    std::vector<std::shared_ptr<Player>> listTopUser;  // wire order
};

// 121/3 "SC_REQUEST_FRIEND".
struct FriendRequestAnswer {
    std::int8_t kind = 0;                   // 0 the answer to my request, 1 a request to me
    std::string text;                       // kind 0: the server's message
    std::shared_ptr<FriendPlayer> request;  // kind 1
};

// 121/4, 121/5, 121/6: a player id and whether the server did it.
struct FriendAnswer {
    std::int32_t playerId = 0;
    bool success = false;
};

// 19/4 "SC_GET_NEW_MSG".
struct NewMessageCounts {
    std::int32_t messages = 0;
    std::int32_t requests = 0;
};

// 19/1 "SC_GET_MSG_HISTORY": every line's friendId is the partner.
struct MessageHistory {
    std::int32_t partnerId = 0;
    std::vector<std::shared_ptr<ChatMessage>> lines;  // wire order
};

// 19/3 "SC_READ_MSG", 19/6 "SC_READ_ALL_HISTORY_MSG", 19/7 "SC_DELETE_MSG",
// 19/8 "SC_DELETE_ALL_MSG": an id (a message's or a partner's) and the result byte.
struct MailAnswer {
    std::int32_t id = 0;
    std::int8_t result = 0;  // 0 refused
};

namespace social_messages {

PlayerProfile readUserInfo(Message& message);                    // 104/38
PlayerProfile readPlayerByName(Message& message);                // 104/41: an empty body gives id 0
TopUserList readTopUsers(Message& message);                      // 104/23
std::vector<std::shared_ptr<FriendPlayer>> readFriendList(Message& message);        // 121/1
std::vector<std::shared_ptr<FriendPlayer>> readOnlineFriends(Message& message);     // 121/13
FriendRequestAnswer readFriendRequest(Message& message);         // 121/3: other kinds read nothing more
FriendAnswer readFriendAnswer(Message& message, bool resultIsByte);  // 121/4 and 121/6 bool, 121/5 byte

NewMessageCounts readNewMessageCounts(Message& message);         // 19/4
MessageHistory readHistory(Message& message);                    // 19/1
std::shared_ptr<ChatMessage> readSentMessage(Message& message);  // 19/2: nullptr when refused (result 0)
MailAnswer readIdThenResult(Message& message);                   // 19/3, 19/6, 19/7
MailAnswer readResultThenId(Message& message);                   // 19/8
std::vector<std::shared_ptr<MailMessage>> readInbox(Message& message);  // 19/5: a count of 0 or less reads no rows
std::shared_ptr<ChatMessage> readWorldLine(Message& message);    // 111/2: sender id, name, text; no time

}  // namespace social_messages
}  // namespace tavix
