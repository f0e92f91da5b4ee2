#pragma once
// Handlers of the mail and chat messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class MailChatHandlers {
public:
    // ---- network halves (the command table routes here)
    void onGetMsgHistory(Message& message);
    void onSendMsg(Message& message);
    void onReadMsg(Message& message);
    void onGetNewMsg(Message& message);
    void onGetMsgInbox(Message& message);
    void onReadAllHistoryMsg(Message& message);
    void onDeleteMsg(Message& message);
    void onDeleteAllMsg(Message& message);
    void onGlobalMessage(Message& message);
};

}  // namespace tavix
