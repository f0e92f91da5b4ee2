#pragma once
// The store of the signed-in player's social state: the friend list (friends, requests to me
// and conversation partners who are not friends), each entry's private conversation, and the
// inbox with one row per partner. The server owns all of it; the message handlers fill the
// store, the chat window and the social screen change it, and every login empties it.
//
// Main thread only: handlers read on the reader thread and apply their changes here in their
// main-thread companions, so every operation is one whole step that no screen sees half done;
// debug builds check the thread in getInstance(). Lists hold their records shared, so a record
// taken out of a list lives on while a view still holds it. Look-ups by id take the first match.
// The server's answers add no entry to a list that holds bounds::kListRows already.

#include "core/social/SocialRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavix {

class FriendController {
public:
    using FriendList = std::vector<std::shared_ptr<FriendPlayer>>;
    using MailList = std::vector<std::shared_ptr<MailMessage>>;

    static FriendController& getInstance();  // created on first use

    FriendList& friendList() { return friendList_; }  // callers may append, remove and change entries
    MailList& mailList() { return mailList_; }        // the inbox

    TAVIX_VALUE_FIELD(std::int32_t, offsetInbox, setOffsetInbox, 0)  // 0 after every login; nothing else changes it
    TAVIX_VALUE_FIELD(bool, loadFriendsList, setLoadFriendsList, false)  // a friend-list answer since the social screen opened
    TAVIX_VALUE_FIELD(bool, loadMailList, setLoadMailList, false)        // the inbox arrived since the login
    TAVIX_VALUE_FIELD(bool, loadingNewMail, setLoadingNewMail, false)

public:
    // ---- a new login: both lists emptied, offset 0, the inbox flags cleared
    void resetForNewLogin();

    // ---- look-ups and counts (walk the lists each time)
    std::shared_ptr<FriendPlayer> getFriendWithId(std::int32_t playerId) const;
    std::shared_ptr<MailMessage> getMailOfPlayerId(std::int32_t partnerId) const;
    bool checkIsFriendWithPlayerId(std::int32_t playerId) const;        // some entry with the id is a friend
    bool checkHasUnreadMailWithPlayerId(std::int32_t partnerId) const;  // the entry has an unread line
    std::int32_t countNewRequest() const;                               // entries of type 1
    std::int32_t countNewMail() const;                                  // sum of the rows' unread counts
    bool hasNewMsg() const;                                             // unread mail or a pending request
    std::int32_t countOnlineFriend() const;                             // online entries and partners of type 3

    // ---- the friend list
    // Requests, then friends, then partners; online first; level descending; names by
    // character code (case-sensitive, locale-free).
    void sortFriendList();
    void refreshFriendListWithList(const FriendList& list);        // full list: update or append, then sort
    void refreshFriendListOnlineWithList(const FriendList& list);  // marks listed friends online, then sorts
    void addRequest(const std::shared_ptr<FriendPlayer>& request); // a request to me: a new entry, or the
                                                                   // entry of that id updated; then sorts
    void removeNotFriend();                                        // every entry of type 3 goes

    // ---- the inbox
    void sortMailList();                                           // by time ascending
    void checkToAddNewMail(const ChatMessage& line);               // folds a new private line into the inbox
    void addNewMail(const ChatMessage& line);                      // appends a row made from the line
    void refreshLatestMailOfFriendId(std::int32_t partnerId);      // after a history: the row takes the latest line
    void markAsReadAllMailOfPlayerId(std::int32_t partnerId);      // the partner's rows read, count 0
    void deleteMessage(std::int32_t msgId);                        // one line goes; the inbox row follows
    void deleteMailOfFriend(const FriendPlayer& partner);          // mends the row before its latest line goes
    void deleteAllMessage(std::int32_t partnerId);                 // conversations emptied, rows removed
    void removeAllMailOfPlayerId(std::int32_t partnerId);          // every row of the partner goes
    void doneLoadingNewMail() { setLoadingNewMail(false); }

private:
    FriendList friendList_;
    MailList mailList_;

public:
    // The part of this class's interface that only the tests use.
    static void reset();                     // tests: a fresh store on next use

    // The rest of this class's interface, which the game does not use.
    const FriendList& friendList() const { return friendList_; }
    const MailList& mailList() const { return mailList_; }
};

}  // namespace tavix
