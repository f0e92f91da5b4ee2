#pragma once
// Handlers of the private messages, the inbox and world chat: the counts of new messages, a
// partner's history, a private line sent or received, read marks, inbox pages, deletions and
// world-chat lines. The network halves (reader thread) read a typed value
// (handlers/SocialMessages.h) and hand it over; the companions (main thread) change the friends
// store and the chat service (core/social/) in one step, then tell the chat window and the
// screen through the callbacks of handlers/SocialCallbacks.h. A base of GlobalLogicHandler;
// the frame is in HandlerFrame.h.

#include "net/Message.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavix {

class ChatMessage;
struct MessageHistory;
struct MailAnswer;
struct NewMessageCounts;

class MailChatHandlers {
public:
    // ---- network halves (the command table routes here)
    void onGetMsgHistory(Message& message);      // 19/1
    void onSendMsg(Message& message);            // 19/2: both sides of a private line
    void onReadMsg(Message& message);            // 19/3
    void onGetNewMsg(Message& message);          // 19/4
    void onGetMsgInbox(Message& message);        // 19/5
    void onReadAllHistoryMsg(Message& message);  // 19/6
    void onDeleteMsg(Message& message);          // 19/7
    void onDeleteAllMsg(Message& message);       // 19/8
    void onGlobalMessage(Message& message);      // 111/2

    // ---- main-thread companions
    static void onGetNewMsgController(const NewMessageCounts& counts);
    static void onGetMsgHistoryController(const MessageHistory& history);
    static void onReceiveMsgController(const std::shared_ptr<ChatMessage>& line);
    static void onReadMsgController(std::int32_t msgId);
    static void onReadAllHistoryMsgController(const MailAnswer& answer);
    static void onGetMsgInboxController();
    static void onDeleteMsgController(const MailAnswer& answer);
    static void onDeleteAllMsgController();
    static void onGlobalMessageController();

    // The part of this class's interface that only the tests use.
    // The answer to a line sent to `receiverId`: result 1 tells the current screen, any other
    // shows "SEND_MSG_FAIL". No message reaches it.
    static void onSendMsgController(std::int32_t receiverId, std::int32_t result);
};

}  // namespace tavix
