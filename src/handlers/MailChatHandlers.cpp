#include "handlers/MailChatHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void MailChatHandlers::onGetMsgHistory(Message& message) { HandlerFrame::notYetHandled("onGetMsgHistory"); }
void MailChatHandlers::onSendMsg(Message& message) { HandlerFrame::notYetHandled("onSendMsg"); }
void MailChatHandlers::onReadMsg(Message& message) { HandlerFrame::notYetHandled("onReadMsg"); }
void MailChatHandlers::onGetNewMsg(Message& message) { HandlerFrame::notYetHandled("onGetNewMsg"); }
void MailChatHandlers::onGetMsgInbox(Message& message) { HandlerFrame::notYetHandled("onGetMsgInbox"); }
void MailChatHandlers::onReadAllHistoryMsg(Message& message) { HandlerFrame::notYetHandled("onReadAllHistoryMsg"); }
void MailChatHandlers::onDeleteMsg(Message& message) { HandlerFrame::notYetHandled("onDeleteMsg"); }
void MailChatHandlers::onDeleteAllMsg(Message& message) { HandlerFrame::notYetHandled("onDeleteAllMsg"); }
void MailChatHandlers::onGlobalMessage(Message& message) { HandlerFrame::notYetHandled("onGlobalMessage"); }

}  // namespace tavix
