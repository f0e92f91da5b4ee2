/*
 * Turns parsed message, inbox and world-chat answers into changes of the friends store and the
 * chat service, then into calls on whichever screen answers the matching interface. A private
 * message can sit both in a conversation's chatLogs and in the inbox's mailList, so an arriving
 * line and a read mark deal with both. Companions change the store before they notify, because
 * several callbacks pass only an id and leave the listener to look the data up. What counts as
 * success differs between the answers.
 */
#include "handlers/MailChatHandlers.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/model/ServerBounds.h"
#include "core/social/ChatController.h"
#include "core/social/FriendController.h"
#include "handlers/HandlerFrame.h"
#include "handlers/SocialCallbacks.h"
#include "handlers/SocialMessages.h"
#include "net/FeedbackAccount.h"
#include "platform/foundation/Log.h"

#include <vector>

namespace tavix {
namespace {

// With no player loaded this is false, so the line is treated as the partner's.
bool sentByMe(const ChatMessage& line) {
    const auto me = UIController::myInfo();
    return me && line.fromId() == me->IDDB();
}

// The first friend-list entry that is either side of the line.
std::shared_ptr<FriendPlayer> entryOfEitherSide(const ChatMessage& line) {
    // List order decides when both sides are listed: for a line from 7 to 9 and a list holding 9
    // before 7, entry 9 is returned.
    for (const auto& entry : FriendController::getInstance().friendList())
        if (entry->IDDB() == line.fromId() || entry->IDDB() == line.toId()) return entry;
    return nullptr;
}

// A history answer into the store: the partner's conversation is replaced by the answer's
// lines; a partner who is not listed becomes one temporary entry named after the partner
// (the receiver of my own lines, the sender of his), while the list has room for it.
void takeHistory(const MessageHistory& history) {
    // The old log is cleared first, so asking for the same history twice does not double its
    // lines.
    if (const auto partner = FriendController::getInstance().getFriendWithId(history.partnerId)) {
        partner->setRequestChatLogs(true);
        partner->chatLogs().clear();
    }
    bool placed = false;
    for (const auto& line : history.lines) {
        if (const auto entry = entryOfEitherSide(*line)) {
            // Later lines of an unlisted partner also land here: the first one creates an entry
            // with the partner's id, and the following ones then find it by that id.
            entry->chatLogs().push_back(line);
        } else if (!placed && FriendController::getInstance().friendList().size() < std::size_t{bounds::kListRows}) {
            auto stranger = std::make_shared<FriendPlayer>();
            stranger->setIDDB(history.partnerId);
            stranger->setName(sentByMe(*line) ? line->toName() : line->fromName());
            stranger->setFriendType(FriendTypeStranger);
            stranger->setRequestChatLogs(true);
            stranger->chatLogs().push_back(line);
            FriendController::getInstance().friendList().push_back(std::move(stranger));
            // Sorting inside the loop is harmless, as the loop walks the answer's lines and looks
            // the entry up again for each.
            FriendController::getInstance().sortFriendList();
        } else {
            continue;  // a line of neither listed side after the first: dropped
        }
        // Set for a line put into an existing entry too, so once one line has found a place, no
        // temporary entry is created.
        placed = true;
    }
    // Looked up again because the loop may have just added this partner; the result is still null
    // if nobody was listed or created.
    if (const auto partner = FriendController::getInstance().getFriendWithId(history.partnerId)) partner->sortChatLog();
    FriendController::getInstance().refreshLatestMailOfFriendId(history.partnerId);
}

}  // namespace

// ---- new-message counts (19/4)

void MailChatHandlers::onGetNewMsg(Message& message) {
    // The capture's initialiser runs before handOver is called, so the message is read on this
    // thread and the lambda carries only the parsed counts.
    HandlerFrame::handOver([counts = social_messages::readNewMessageCounts(message)] { onGetNewMsgController(counts); });
}

void MailChatHandlers::onGetNewMsgController(const NewMessageCounts& counts) {
    // Counts of 0 messages and 2 requests give true; two zeros still make the call, with false, so
    // the screen also learns that nothing is new.
    if (auto* screen = HandlerFrame::screenAnswering<OnNewMsg>()) screen->onNewMsg(counts.messages > 0 || counts.requests > 0);
}

// ---- history (19/1)

void MailChatHandlers::onGetMsgHistory(Message& message) {
    HandlerFrame::handOver([history = social_messages::readHistory(message)] { onGetMsgHistoryController(history); });
}

void MailChatHandlers::onGetMsgHistoryController(const MessageHistory& history) {
    takeHistory(history);
    platform::consoleDebug("global logic get msg history of friend id " + std::to_string(history.partnerId));
    ChatController::getInstance().responseGetHistorySuccessWithFriendId(history.partnerId);
    if (auto* screen = HandlerFrame::screenAnswering<ResponseGetHistorySuccessWithFriendId>())
        screen->responseGetHistorySuccessWithFriendId(history.partnerId);
}

// ---- a private line (19/2)

void MailChatHandlers::onSendMsg(Message& message) {
    auto line = social_messages::readSentMessage(message);
    if (!line) return;  // refused: nothing more was sent
    HandlerFrame::handOver([line = std::move(line)] { onReceiveMsgController(line); });
}

void MailChatHandlers::onReceiveMsgController(const std::shared_ptr<ChatMessage>& line) {
    const bool mine = sentByMe(*line);
    // The friend is the side that is not me: with my id 5, both 5 to 8 and 8 to 5 give 8. The
    // screen callback below depends on this value.
    line->setFriendId(mine ? line->toId() : line->fromId());
    FriendController::getInstance().checkToAddNewMail(*line);
    // The sender is tried before the receiver: for my line from 5 to 8 with only 8 listed, the
    // first lookup is null and the second finds 8.
    auto entry = FriendController::getInstance().getFriendWithId(line->fromId());
    if (!entry) entry = FriendController::getInstance().getFriendWithId(line->toId());
    if (entry) entry->addNewChatMessage(*line);  // with neither listed, the line stays in the inbox only

    // Shares the same line object, but lets the listeners only read it.
    const std::shared_ptr<const ChatMessage> shown = line;
    ChatController::getInstance().onRecieveMessage(shown);
    // Feedback is recognised by the account's id: any player may take a name that looks like it.
    if (FeedbackAccount::isFeedbackAccount(line->toId())) HandlerFrame::toastKey("feedback_success");
    // A screen answering this interface takes precedence and ends the handling, so no notice is
    // shown over it.
    if (auto* screen = HandlerFrame::screenAnswering<ResponseGetMessageSuccessFromFriend>()) {
        screen->responseGetMessageSuccessFromFriend(line->friendId());
        return;
    }
    // This branch goes on to the notice below, while the battle branch returns because the line's
    // text has already been passed there.
    if (auto* screen = HandlerFrame::screenAnswering<OnRecieveMessage>()) {
        screen->onRecieveMessage(shown);
    } else if (auto* battle = HandlerFrame::screenAnswering<OnIngameReceiveChat>()) {
        // My "hi" to Bob reads "<to Bob>: hi"; his reads "Bob: hi".
        battle->onIngameReceiveChat(mine ? "<to " + line->toName() + ">: " + line->text()
                                         : line->fromName() + ": " + line->text());
        return;
    }
    if (mine) return;
    HandlerFrame::toast(line->fromName() + " " + GameResources::textOf("MESSAGE_SOMEONE_CHAT"));
}

// ---- read mark (19/3) and read all (19/6)

void MailChatHandlers::onReadMsg(Message& message) {
    const auto answer = social_messages::readIdThenResult(message);
    // A zero result ends here, on the reader thread, with no mark changed and no screen told.
    if (answer.result == 0) return;
    HandlerFrame::handOver([msgId = answer.id] { onReadMsgController(msgId); });
}

void MailChatHandlers::onReadMsgController(std::int32_t msgId) {
    // The break leaves only the inner loop: each conversation is searched, and at most one line in
    // each is marked.
    for (const auto& entry : FriendController::getInstance().friendList()) {
        for (const auto& line : entry->chatLogs()) {
            if (line->msgId() != msgId) continue;
            line->setIsRead(true);
            break;
        }
    }
    for (const auto& row : FriendController::getInstance().mailList()) {
        if (row->msgId() != msgId) continue;
        row->setIsRead(true);
        break;
    }
    if (auto* screen = HandlerFrame::screenAnswering<OnReadMsgWithId>()) screen->onReadMsgWithId(msgId);
}

void MailChatHandlers::onReadAllHistoryMsg(Message& message) {
    HandlerFrame::handOver([answer = social_messages::readIdThenResult(message)] { onReadAllHistoryMsgController(answer); });
}

void MailChatHandlers::onReadAllHistoryMsgController(const MailAnswer& answer) {
    // Only 0 is a failure; any other result marks the messages as read.
    if (answer.result == 0) {
        HandlerFrame::toast("Error");
        return;
    }
    FriendController::getInstance().markAsReadAllMailOfPlayerId(answer.id);
    if (auto* screen = HandlerFrame::screenAnswering<OnReadAllMessageOfPlayerId>())
        screen->onReadAllMessageOfPlayerId(answer.id);
}

// ---- inbox page (19/5)

void MailChatHandlers::onGetMsgInbox(Message& message) {
    HandlerFrame::handOver([rows = social_messages::readInbox(message)] {
        // Rows are appended, never merged; the inbox is emptied only at login, and holds a list
        // screen's rows at most.
        auto& inbox = FriendController::getInstance().mailList();
        // Append, cut, then sort: what is cut depends on arrival order and not on the sort order.
        inbox.insert(inbox.end(), rows.begin(), rows.end());
        bounds::keepFirst(inbox, bounds::kListRows);
        if (!rows.empty()) FriendController::getInstance().sortMailList();
        // Set for an empty page as well, so an inbox without messages still counts as loaded.
        FriendController::getInstance().setLoadMailList(true);
        onGetMsgInboxController();
    });
}

void MailChatHandlers::onGetMsgInboxController() {
    auto* screen = HandlerFrame::screenAnswering<OnMsgInbox>();
    // With no answering screen the new rows stay in the store and doneLoadingNewMail is not
    // called.
    if (screen == nullptr) return;
    screen->onMsgInbox();
    FriendController::getInstance().doneLoadingNewMail();
}

// ---- deleted (19/7) and all deleted (19/8)

void MailChatHandlers::onDeleteMsg(Message& message) {
    HandlerFrame::handOver([answer = social_messages::readIdThenResult(message)] { onDeleteMsgController(answer); });
}

void MailChatHandlers::onDeleteMsgController(const MailAnswer& answer) {
    if (answer.result == 0) {
        HandlerFrame::toastKey("POPUP_ERROR");
        return;
    }
    // The message leaves the store before the chat service and the screen are told, so neither
    // redraws from a list that still holds it.
    FriendController::getInstance().deleteMessage(answer.id);
    ChatController::getInstance().onDeleteChat();
    if (auto* screen = HandlerFrame::screenAnswering<OnDeleteMail>()) screen->onDeleteMail(answer.id);
}

void MailChatHandlers::onDeleteAllMsg(Message& message) {
    const auto answer = social_messages::readResultThenId(message);
    // Stricter than the single deletion: only 1 succeeds, and any other result is dropped without
    // a notice.
    if (answer.result != 1) return;
    HandlerFrame::handOver([partnerId = answer.id] {
        // The deletion happens here because the companion takes no partner id and only resets the
        // chat afterwards.
        FriendController::getInstance().deleteAllMessage(partnerId);
        onDeleteAllMsgController();
    });
}

void MailChatHandlers::onDeleteAllMsgController() { ChatController::getInstance().resetFriendChat(); }

// ---- world chat (111/2)

void MailChatHandlers::onGlobalMessage(Message& message) {
    HandlerFrame::handOver([line = social_messages::readWorldLine(message)] {
        // The line is added before the companion announces it, since onGlobalChat is given no line
        // of its own.
        ChatController::getInstance().addChat(line);  // my own line uses up one speaker
        onGlobalMessageController();
    });
}

void MailChatHandlers::onGlobalMessageController() { ChatController::getInstance().onGlobalChat(); }

// The part of this class's interface that only the tests use.

void MailChatHandlers::onSendMsgController(std::int32_t receiverId, std::int32_t result) {
    // Neither the store nor the chat service changes here, whatever the result.
    if (result != 1) {
        HandlerFrame::toastKey("SEND_MSG_FAIL");
        return;
    }
    if (auto* screen = HandlerFrame::screenAnswering<ResponseSendMessageSuccessWithFriendId>())
        screen->responseSendMessageSuccessWithFriendId(receiverId);
}

}  // namespace tavix
