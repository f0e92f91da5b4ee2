/*
 * Keeps two lists in step: the known players, each with a chat log, and the inbox, whose rows sum
 * up the conversation with one partner. Lists from the server are merged into existing player
 * entries by id and then sorted, so an entry and its log outlive a refresh. A private line updates
 * its partner's inbox row or makes a new one. Deletions mend the row from the log, which therefore
 * has to be read before the line leaves it.
 */
#include "core/social/FriendController.h"

#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/model/ServerBounds.h"
#include "platform/foundation/MainQueue.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <tuple>

namespace tavix {
namespace {

std::unique_ptr<FriendController>& heldFriendController() {
    static std::unique_ptr<FriendController> holder;
    return holder;
}

// A line the signed-in player sent (never the case before the first login answer).
bool sentByMe(const ChatMessage& line) {
    const auto me = UIController::myInfo();
    return me && line.fromId() == me->IDDB();
}

// remove_if moves the kept elements forward in their old order and erase cuts the tail, so a
// sorted list stays sorted. With no match the erased range is empty.
template <class List, class Predicate>
void eraseIf(List& list, Predicate predicate) {
    list.erase(std::remove_if(list.begin(), list.end(), predicate), list.end());
}

}  // namespace

FriendController& FriendController::getInstance() {
    assert(platform::MainQueue::isMainThread());
    auto& holder = heldFriendController();
    if (!holder) holder = std::make_unique<FriendController>();
    return *holder;
}

// Empties both lists and puts the offset and the two loading flags back, so nothing of the
// previous player shows up after a new login. The chat logs hang on the friend entries and leave
// the list with them.
void FriendController::resetForNewLogin() {
    mailList_.clear();
    setOffsetInbox(0);
    friendList_.clear();
    setLoadingNewMail(false);
    setLoadMailList(false);
}

// ---- look-ups and counts

std::shared_ptr<FriendPlayer> FriendController::getFriendWithId(std::int32_t playerId) const {
    for (const auto& entry : friendList_)
        if (entry->IDDB() == playerId) return entry;
    return nullptr;
}

std::shared_ptr<MailMessage> FriendController::getMailOfPlayerId(std::int32_t partnerId) const {
    for (const auto& row : mailList_)
        if (row->friendId() == partnerId) return row;
    return nullptr;
}

// Being in the list is not enough: an entry may also be a request or a stranger, and for those
// this returns false.
bool FriendController::checkIsFriendWithPlayerId(std::int32_t playerId) const {
    return std::any_of(friendList_.begin(), friendList_.end(), [&](const auto& entry) {
        return entry->IDDB() == playerId && entry->friendType() == FriendTypeFriend;
    });
}

// Judges by the lines in the partner's log, not by the inbox row's count. With an empty log it
// returns false even when the row counts 3 unread.
bool FriendController::checkHasUnreadMailWithPlayerId(std::int32_t partnerId) const {
    const auto entry = getFriendWithId(partnerId);
    if (!entry) return false;
    return std::any_of(entry->chatLogs().begin(), entry->chatLogs().end(),
                       [](const auto& line) { return !line->isRead(); });
}

std::int32_t FriendController::countNewRequest() const {
    return static_cast<std::int32_t>(std::count_if(friendList_.begin(), friendList_.end(), [](const auto& entry) {
        return entry->friendType() == FriendTypeRequest;
    }));
}

std::int32_t FriendController::countNewMail() const {
    std::int64_t sum = 0;
    // Added up in 64 bits because the counts come from the server: two rows of 2,000,000,000
    // already exceed the 32-bit maximum of 2,147,483,647.
    for (const auto& row : mailList_) sum += row->unReadCount();
    return bounds::withinInt(sum);
}

bool FriendController::hasNewMsg() const { return countNewMail() >= 1 || countNewRequest() > 0; }

// A stranger is counted even when offline, and an online stranger still counts once.
std::int32_t FriendController::countOnlineFriend() const {
    return static_cast<std::int32_t>(std::count_if(friendList_.begin(), friendList_.end(), [](const auto& entry) {
        return entry->isOnline() || entry->friendType() == FriendTypeStranger;
    }));
}

// ---- the friend list

void FriendController::sortFriendList() {
    // std::string compares bytes as unsigned chars: character-code order, free of the locale.
    std::stable_sort(friendList_.begin(), friendList_.end(), [](const auto& a, const auto& b) {
        // Orders by type, then online before offline (false sorts before true), then higher level
        // first, then name. Negating the level puts 30 before 12, and widening it first keeps the
        // negation of the lowest 32-bit value from overflowing.
        return std::make_tuple(a->friendType(), !a->isOnline(), -std::int64_t{a->level()}, std::cref(a->name())) <
               std::make_tuple(b->friendType(), !b->isOnline(), -std::int64_t{b->level()}, std::cref(b->name()));
    });
}

// Updates known entries in place, which keeps their chat logs and any pointers to them. Players
// absent from `list` stay. The row limit stops only additions, so a full list still takes updates.
void FriendController::refreshFriendListWithList(const FriendList& list) {
    for (const auto& record : list) {
        if (const auto entry = getFriendWithId(record->IDDB())) {
            entry->setIsOnline(record->isOnline());
            entry->setFriendType(record->friendType());
            entry->setLevel(record->level());
            entry->setAvatarString(record->avatarString());
        } else if (friendList_.size() < std::size_t{bounds::kListRows}) {  // a list screen's rows at most
            friendList_.push_back(record);
        }
    }
    sortFriendList();
}

// Only switches entries to online, never to offline, and adds nobody. An entry already online is
// skipped, so its level and avatar stay as they were.
void FriendController::refreshFriendListOnlineWithList(const FriendList& list) {
    for (const auto& record : list) {
        const auto entry = getFriendWithId(record->IDDB());
        if (!entry || entry->isOnline()) continue;
        entry->setIsOnline(true);
        entry->setLevel(record->level());
        entry->setAvatarString(record->avatarString());
    }
    sortFriendList();
}

void FriendController::addRequest(const std::shared_ptr<FriendPlayer>& request) {
    // A player asking again (or a partner who now asks) keeps one entry: it takes the request.
    if (const auto entry = getFriendWithId(request->IDDB())) {
        entry->setIsOnline(request->isOnline());
        // The type is the first sort key, so this change can move the entry to another group; the
        // sort below puts it there.
        entry->setFriendType(request->friendType());
        entry->setLevel(request->level());
        entry->setAvatarString(request->avatarString());
        entry->setMessage(request->message());
    } else if (friendList_.size() < std::size_t{bounds::kListRows}) {
        friendList_.push_back(request);
    }
    sortFriendList();
}

// The strangers' logs leave the list with their entries, but their inbox rows stay.
void FriendController::removeNotFriend() {
    eraseIf(friendList_, [](const auto& entry) { return entry->friendType() == FriendTypeStranger; });
}

// ---- the inbox

void FriendController::sortMailList() {
    // Oldest first, so the newest conversation is the last row; rows with equal times keep their
    // order.
    std::stable_sort(mailList_.begin(), mailList_.end(),
                     [](const auto& a, const auto& b) { return a->time() < b->time(); });
}

void FriendController::checkToAddNewMail(const ChatMessage& line) {
    const auto row = getMailOfPlayerId(line.friendId());
    if (!row) {
        addNewMail(line);
        return;
    }
    // A line of my own, or one already read, still replaces the row's text and time below but
    // leaves its unread count alone.
    if (!line.isRead() && !sentByMe(line)) {
        // The count came from the server: it stops at the 32-bit limit rather than wrap.
        if (row->unReadCount() < INT32_MAX) row->setUnReadCount(row->unReadCount() + 1);
        row->setIsRead(false);
    }
    row->setText(line.text());
    row->setTime(line.time());
    sortMailList();
}

void FriendController::addNewMail(const ChatMessage& line) {
    const bool mine = sentByMe(line);
    auto row = std::make_shared<MailMessage>();
    row->setText(line.text());
    row->setFriendId(line.friendId());
    row->setTime(line.time());
    row->setMsgId(line.msgId());
    row->setIsRead(line.isRead());
    row->setFriendName(mine ? line.toName() : line.fromName());
    row->setUnReadCount(!line.isRead() && !mine ? 1 : 0);
    if (mailList_.size() < std::size_t{bounds::kListRows}) mailList_.push_back(std::move(row));
}

void FriendController::refreshLatestMailOfFriendId(std::int32_t partnerId) {
    const auto entry = getFriendWithId(partnerId);
    // Without the log having been requested, an empty log says nothing about the conversation, so
    // the row is left alone.
    if (!entry || !entry->requestChatLogs()) return;
    const auto row = getMailOfPlayerId(entry->IDDB());
    if (!row) return;  // a history never makes a row
    const auto& log = entry->chatLogs();
    // An empty log blanks the text and sets time 0, which sorts the row ahead of those with later
    // times.
    row->setText(log.empty() ? std::string() : log.back()->text());
    row->setTime(log.empty() ? 0 : log.back()->time());
    sortMailList();
}

void FriendController::markAsReadAllMailOfPlayerId(std::int32_t partnerId) {
    for (const auto& row : mailList_) {
        if (row->friendId() != partnerId) continue;
        row->setIsRead(true);
        row->setUnReadCount(0);
    }
}

void FriendController::deleteMessage(std::int32_t msgId) {
    for (const auto& entry : friendList_) {
        auto& log = entry->chatLogs();
        const auto found =
            std::find_if(log.begin(), log.end(), [&](const auto& line) { return line->msgId() == msgId; });
        if (found == log.end()) continue;
        const auto line = *found;  // kept alive while the rows are mended
        // Only the last line is mirrored in the row. With lines A, B, C, deleting C gives the row
        // B's text and time, while deleting A or B leaves them as they are.
        if (found + 1 == log.end()) deleteMailOfFriend(*entry);
        // Only the partner's unread lines were ever counted; the count never drops below 0.
        if (!line->isRead() && !sentByMe(*line)) {
            // Looked up only now, because the call above removes the row when the deleted line was
            // the only one.
            if (const auto row = getMailOfPlayerId(entry->IDDB()); row && row->unReadCount() > 0)
                row->setUnReadCount(row->unReadCount() - 1);
        }
        log.erase(std::find(log.begin(), log.end(), line));
        return;
    }
}

// Expects the line being deleted to be still the last in the log, so the one before it is at size
// - 2. With fewer than two lines nothing would remain to show, and the row goes.
void FriendController::deleteMailOfFriend(const FriendPlayer& partner) {
    const auto& log = partner.chatLogs();
    if (log.size() < 2) {
        const auto row = std::find_if(mailList_.begin(), mailList_.end(),
                                      [&](const auto& r) { return r->friendId() == partner.IDDB(); });
        if (row != mailList_.end()) mailList_.erase(row);
        return;
    }
    const auto& before = log[log.size() - 2];
    for (const auto& row : mailList_) {
        if (row->friendId() != partner.IDDB()) continue;
        row->setText(before->text());
        row->setTime(before->time());
    }
}

// The player's entry stays in the friend list with an empty log; only the conversation and its
// inbox rows go.
void FriendController::deleteAllMessage(std::int32_t partnerId) {
    for (const auto& entry : friendList_)
        if (entry->IDDB() == partnerId) entry->chatLogs().clear();
    removeAllMailOfPlayerId(partnerId);
}

void FriendController::removeAllMailOfPlayerId(std::int32_t partnerId) {
    eraseIf(mailList_, [&](const auto& row) { return row->friendId() == partnerId; });
}

// The part of this class's interface that only the tests use.

void FriendController::reset() { heldFriendController().reset(); }

}  // namespace tavix
