#pragma once
// The records of the friends and conversations store: a chat line (`ChatMessage`, used by
// every chat channel), an inbox row (`MailMessage`, one per conversation partner) and a
// friend-list entry (`FriendPlayer`) with its private conversation. Plain data: every number
// starts at 0, every flag false, every text empty. Filled on the reader thread, then shared
// and changed on the main thread only (see FriendController.h).

#include "core/model/RecordField.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

// How an entry of the friend list relates to the signed-in player.
enum FriendType : std::int8_t {
    FriendTypeRequest = 1,   // asked the signed-in player to become friends; not answered yet
    FriendTypeFriend = 2,    // a confirmed friend
    FriendTypeStranger = 3,  // not a friend: a conversation partner kept while needed
};

// One chat line. Private lines carry every field; world lines only the sender and the text.
class ChatMessage {
    TAVIX_VALUE_FIELD(std::int32_t, msgId, setMsgId, 0)        // the server's id of a private line
    TAVIX_VALUE_FIELD(std::int32_t, fromId, setFromId, 0)      // sender
    TAVIX_OBJECT_FIELD(std::string, fromName, setFromName)
    TAVIX_VALUE_FIELD(std::int32_t, toId, setToId, 0)          // receiver
    TAVIX_OBJECT_FIELD(std::string, toName, setToName)
    TAVIX_VALUE_FIELD(std::int32_t, friendId, setFriendId, 0)  // the partner: toId when I sent it, else fromId
    TAVIX_OBJECT_FIELD(std::string, text, setText)
    TAVIX_VALUE_FIELD(std::int64_t, time, setTime, 0)          // milliseconds since 1970
    TAVIX_VALUE_FIELD(bool, isRead, setIsRead, false)
};

// One inbox row: one conversation partner with the latest line and the unread count.
class MailMessage {
    TAVIX_VALUE_FIELD(std::int32_t, friendId, setFriendId, 0)  // the partner
    TAVIX_OBJECT_FIELD(std::string, friendName, setFriendName)
    TAVIX_VALUE_FIELD(std::int32_t, msgId, setMsgId, 0)        // the line the row was made from
    TAVIX_OBJECT_FIELD(std::string, text, setText)             // the latest line's text
    TAVIX_VALUE_FIELD(std::int64_t, time, setTime, 0)          // the latest line's time, ms since 1970
    TAVIX_VALUE_FIELD(bool, isRead, setIsRead, false)
    TAVIX_VALUE_FIELD(std::int32_t, unReadCount, setUnReadCount, 0)  // unread lines from the partner
};

using ChatLog = std::vector<std::shared_ptr<ChatMessage>>;

// One entry of the friend list (also the row of a waiting room's invite list).
class FriendPlayer {
    TAVIX_VALUE_FIELD(std::int32_t, IDDB, setIDDB, 0)
    TAVIX_OBJECT_FIELD(std::string, name, setName)
    TAVIX_OBJECT_FIELD(std::string, avatarString, setAvatarString)
    TAVIX_VALUE_FIELD(bool, isOnline, setIsOnline, false)
    TAVIX_VALUE_FIELD(std::int32_t, level, setLevel, 0)
    TAVIX_VALUE_FIELD(std::int8_t, friendType, setFriendType, 0)   // FriendType
    TAVIX_OBJECT_FIELD(std::string, message, setMessage)           // the greeting of a request
    TAVIX_OBJECT_FIELD(ChatLog, chatLogs, setChatLogs)             // the private conversation, oldest first
    TAVIX_VALUE_FIELD(bool, requestChatLogs, setRequestChatLogs, false)  // history asked for or arrived
    TAVIX_VALUE_FIELD(bool, tempData, setTempData, false)          // picked from a world-chat line

public:
    void addNewChatMessage(const ChatMessage& line);  // appends a copy of every field; no sorting
    void sortChatLog();                               // by time ascending (equal times keep their order)
};

}  // namespace tavix
