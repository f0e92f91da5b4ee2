// The friends and conversations store: merging friend lists, the list's order, folding private
// lines into the inbox, deleting lines and what the inbox rows do then, counts and the login reset.

#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/social/FriendController.h"
#include "platform/foundation/MainQueue.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace tavix {
namespace {

// The id that SetUp gives the local player. In each private line one side has this id and the
// other side is the partner.
constexpr std::int32_t kOwnId = 7;

// Sets only what the sort and the merges look at in most tests; a test that needs a message, an
// avatar or chat lines adds them itself.
std::shared_ptr<FriendPlayer> entry(std::int32_t id, std::string name, std::int8_t type, bool online = false,
                                    std::int32_t level = 1) {
    auto e = std::make_shared<FriendPlayer>();
    e->setIDDB(id);
    e->setName(std::move(name));
    e->setFriendType(type);
    e->setIsOnline(online);
    e->setLevel(level);
    return e;
}

// A private line between me and a partner; from == true: the partner sent it.
ChatMessage line(std::int32_t msgId, std::int32_t partner, bool fromPartner, std::string text, std::int64_t time,
                 bool read = false) {
    // Sender and receiver swap with fromPartner. For partner 10, a line he sent goes from 10 "p10"
    // to 7 "me", and my line goes from 7 "me" to 10 "p10".
    ChatMessage m;
    m.setMsgId(msgId);
    m.setFromId(fromPartner ? partner : kOwnId);
    m.setFromName(fromPartner ? "p" + std::to_string(partner) : "me");
    m.setToId(fromPartner ? kOwnId : partner);
    m.setToName(fromPartner ? "me" : "p" + std::to_string(partner));
    m.setFriendId(partner);
    m.setText(std::move(text));
    m.setTime(time);
    m.setIsRead(read);
    return m;
}

// The store is one shared object, so it is reset before and after each test. A test fills
// friendList and mailList directly or through the store's calls, runs one operation, and then
// compares the order of the ids and the fields of the records. The records are shared pointers, so
// a test can keep one and see changes made to it inside the store.
class FriendControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainQueue::reset();
        UIController::reset();
        // myInfo() is used right after this null and has to hand out a player object, which then
        // gets the own id.
        UIController::setMyInfo(nullptr);
        UIController::myInfo()->setIDDB(kOwnId);
        FriendController::reset();
    }
    void TearDown() override {
        FriendController::reset();
        UIController::reset();
    }
    static FriendController& store() { return FriendController::getInstance(); }
    // Reads the list as it stands without sorting it, so a comparison with the result also checks
    // the order.
    static std::vector<std::int32_t> ids() {
        std::vector<std::int32_t> out;
        for (const auto& e : store().friendList()) out.push_back(e->IDDB());
        return out;
    }
    // The partners of the inbox rows in their present order; a partner with two rows appears
    // twice.
    static std::vector<std::int32_t> rowPartners() {
        std::vector<std::int32_t> out;
        for (const auto& r : store().mailList()) out.push_back(r->friendId());
        return out;
    }
    // Gives the partner's entry the lines and the inbox a row made from the newest.
    static std::shared_ptr<FriendPlayer> conversation(std::int32_t partner, const std::vector<ChatMessage>& lines) {
        auto e = entry(partner, "p" + std::to_string(partner), FriendTypeFriend);
        for (const auto& l : lines) e->addNewChatMessage(l);
        // Appended without a sort, and the mail list is not touched: a test that needs a row puts
        // one there itself.
        store().friendList().push_back(e);
        return e;
    }
};

TEST_F(FriendControllerTest, FullListUpdatesKnownEntriesKeepsTheirNameAndRequestAndAppendsNewOnes) {
    auto bob = entry(10, "bob", FriendTypeRequest, true, 3);
    bob->setMessage("add me");
    bob->addNewChatMessage(line(1, 10, true, "hi", 100));
    auto eve = entry(30, "eve", FriendTypeFriend, true, 9);  // not in the answer: stays online
    store().friendList() = {bob, eve};

    // Name and message differ from the stored ones on purpose: they must not be taken over, while
    // type, online state, level and avatar must be.
    auto update = entry(10, "renamed", FriendTypeFriend, false, 12);
    update->setAvatarString("1_1_301");
    update->setMessage("other");
    auto ann = entry(20, "ann", FriendTypeFriend, true, 5);
    store().refreshFriendListWithList({update, ann});

    ASSERT_EQ(store().friendList().size(), 3u);
    EXPECT_EQ(store().getFriendWithId(10), bob);  // the same record, updated in place
    EXPECT_EQ(bob->name(), "bob");
    EXPECT_EQ(bob->message(), "add me");
    EXPECT_EQ(bob->friendType(), FriendTypeFriend);
    EXPECT_FALSE(bob->isOnline());
    EXPECT_EQ(bob->level(), 12);
    EXPECT_EQ(bob->avatarString(), "1_1_301");
    // The update carries no chat lines, and the line already stored must survive the merge.
    EXPECT_EQ(bob->chatLogs().size(), 1u);
    EXPECT_EQ(store().getFriendWithId(20), ann);
    EXPECT_TRUE(eve->isOnline());
    // Online comes before level: 30 (online, level 9), 20 (online, level 5), then 10, which is
    // offline despite its level 12.
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{30, 20, 10}));  // sorted: online first, then level
}

TEST_F(FriendControllerTest, OnlineListOnlyMarksListedFriendsOnlineAndNeverAddsOrSetsOffline) {
    auto off = entry(10, "off", FriendTypeFriend, false, 2);
    auto on = entry(20, "on", FriendTypeFriend, true, 4);
    on->setAvatarString("old");
    auto quiet = entry(30, "quiet", FriendTypeFriend, true, 1);
    store().friendList() = {off, on, quiet};

    // These entries say offline, yet 10 ends up online: being in the list is what counts, not the
    // flag. Their empty names and type 0 are just filler for this merge.
    auto a = entry(10, "", 0, false, 50);
    a->setAvatarString("new10");
    auto b = entry(20, "", 0, false, 60);
    b->setAvatarString("new20");
    auto stranger = entry(99, "", 0, false, 1);
    store().refreshFriendListOnlineWithList({a, b, stranger});

    // Three ids, so the unknown player 99 was not added. The order fits the sort too, as all three
    // are online with levels 50, 4 and 1.
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_TRUE(off->isOnline());
    EXPECT_EQ(off->level(), 50);
    EXPECT_EQ(off->avatarString(), "new10");
    EXPECT_EQ(on->level(), 4);  // already online: unchanged
    EXPECT_EQ(on->avatarString(), "old");
    // 30 is missing from the answer and stays online; this merge does not take absence as a sign
    // of being offline.
    EXPECT_TRUE(quiet->isOnline());
}

TEST_F(FriendControllerTest, ListShowsRequestsFriendsThenPartnersOnlineFirstHighLevelFirstNamesByCharacterCode) {
    // The type decides first: the request 6 leads although it is offline at level 1, and the
    // partner 1 comes last although it is online at level 99. Among the friends, the online ones
    // come before 2 with its level 50; 5 leads them with level 30, and 4, 3 and 7 tie at level 10,
    // so their names decide.
    store().friendList() = {
        entry(1, "zed", FriendTypeStranger, true, 99),  entry(2, "bob", FriendTypeFriend, false, 50),
        entry(3, "amy", FriendTypeFriend, true, 10),    entry(4, "Zoe", FriendTypeFriend, true, 10),
        entry(5, "cat", FriendTypeFriend, true, 30),    entry(6, "req", FriendTypeRequest, false, 1),
        entry(7, "Émile", FriendTypeFriend, true, 10),
    };
    store().sortFriendList();
    // Upper case before lower case, and a letter beyond ASCII after both.
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{6, 5, 4, 3, 7, 2, 1}));
}

TEST_F(FriendControllerTest, ARepeatedRequestUpdatesTheOneEntryOfThatPlayer) {
    // The player is already known as a conversation partner, so the request has to turn this entry
    // into a request instead of adding a second one for id 10.
    auto partner = entry(10, "bob", FriendTypeStranger);
    partner->addNewChatMessage(line(1, 10, true, "hi", 100));
    store().friendList() = {entry(5, "amy", FriendTypeFriend), partner};

    auto first = entry(10, "bob", FriendTypeRequest, true, 4);
    first->setMessage("be my friend");
    store().addRequest(first);
    auto again = entry(10, "bob", FriendTypeRequest, true, 5);
    again->setMessage("please");
    store().addRequest(again);
    auto other = entry(11, "cy", FriendTypeRequest, false, 1);
    store().addRequest(other);

    // Both requests stand before the friend 5, and the online 10 before the offline 11.
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{10, 11, 5}));
    // Three requests came in from two players, and the repeated one counts once.
    EXPECT_EQ(store().countNewRequest(), 2);
    // The checks read the entry made at the start, which shows that the store changed that record
    // and did not put the new one in its place.
    EXPECT_EQ(partner->friendType(), FriendTypeRequest);
    EXPECT_EQ(partner->message(), "please");
    EXPECT_EQ(partner->level(), 5);
    EXPECT_EQ(partner->chatLogs().size(), 1u);  // the conversation stays
}

TEST_F(FriendControllerTest, ANewLineMakesARowAtTheEndWithoutSorting) {
    struct Case {
        const char* what;
        ChatMessage line;
        const char* name;
        int unread;
    };
    const Case cases[] = {
        {"unread from the partner", line(5, 10, true, "yo", 50), "p10", 1},
        {"read from the partner", line(5, 10, true, "yo", 50, true), "p10", 0},
        {"mine, unread by him", line(5, 10, false, "yo", 50), "p10", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().mailList().clear();
        // The other row is from time 900, later than the new line at 50. A sort by time would put
        // the new row first, so finding it last shows that none took place.
        auto later = std::make_shared<MailMessage>();
        later->setFriendId(3);
        later->setTime(900);
        store().mailList().push_back(later);

        store().checkToAddNewMail(c.line);
        EXPECT_EQ(rowPartners(), (std::vector<std::int32_t>{3, 10}));
        const auto row = store().getMailOfPlayerId(10);
        EXPECT_EQ(row->friendName(), c.name);
        EXPECT_EQ(row->unReadCount(), c.unread);
        EXPECT_EQ(row->msgId(), 5);
        EXPECT_EQ(row->text(), "yo");
    }
}

TEST_F(FriendControllerTest, FurtherLinesRaiseTheUnreadCountOnlyForThePartnersAndMoveTheRowByTime) {
    store().checkToAddNewMail(line(1, 10, true, "one", 100));
    store().checkToAddNewMail(line(2, 20, true, "other", 200));
    // The row of 10 goes from time 100 to 300 and so passes the row of 20 at 200: after a further
    // line the rows run from oldest to newest.
    store().checkToAddNewMail(line(3, 10, true, "two", 300));
    const auto row = store().getMailOfPlayerId(10);
    EXPECT_EQ(row->unReadCount(), 2);
    EXPECT_EQ(rowPartners(), (std::vector<std::int32_t>{20, 10}));

    // Marked as read by hand to show that a line of my own changes neither this mark nor the
    // unread count, though it does replace the text and time.
    row->setIsRead(true);
    store().checkToAddNewMail(line(4, 10, false, "mine", 400));
    EXPECT_EQ(row->unReadCount(), 2);
    EXPECT_TRUE(row->isRead());
    EXPECT_EQ(row->text(), "mine");
    EXPECT_EQ(row->time(), 400);
    EXPECT_EQ(row->msgId(), 1);  // the row keeps the id it was made from
    EXPECT_EQ(store().countNewMail(), 3);  // 2 from 10 and 1 from 20

    // A count the server sent at the 32-bit limit stays there instead of wrapping.
    row->setUnReadCount(INT32_MAX);
    store().checkToAddNewMail(line(5, 10, true, "more", 500));
    EXPECT_EQ(row->unReadCount(), INT32_MAX);
}

TEST_F(FriendControllerTest, DeletingALineMendsTheInboxRow) {
    // One conversation with partner 10, the id to delete, and what the row must look like
    // afterwards. When rowLeft is false, the text, time and count are not checked.
    struct Case {
        const char* what;
        std::vector<ChatMessage> lines;
        // Given to the row directly and not worked out from the lines, so a case can start with a
        // count that does not match them, such as 0 with two unread lines.
        int unreadBefore;
        std::int32_t deleted;
        bool rowLeft;
        const char* text;
        std::int64_t time;
        int unreadAfter;
    };
    const Case cases[] = {
        {"the only line removes the row", {line(1, 10, true, "a", 10, true)}, 0, 1, false, "", 0, 0},
        {"the newest of three: the second line's text and time",
         {line(1, 10, true, "a", 10, true), line(2, 10, true, "b", 20, true), line(3, 10, true, "c", 30, true)}, 0, 3,
         true, "b", 20, 0},
        {"an older line leaves the row's text",
         {line(1, 10, true, "a", 10, true), line(2, 10, true, "b", 20, true)}, 0, 1, true, "b", 20, 0},
        {"an unread line of the partner lowers the count",
         {line(1, 10, true, "a", 10), line(2, 10, true, "b", 20)}, 2, 1, true, "b", 20, 1},
        {"my own unread line leaves the count",
         {line(1, 10, true, "a", 10), line(2, 10, false, "b", 20)}, 1, 2, true, "a", 10, 1},
        {"an unread line never takes the count below zero",
         {line(1, 10, true, "a", 10), line(2, 10, true, "b", 20)}, 0, 1, true, "b", 20, 0},
        {"an id no line carries changes nothing", {line(1, 10, true, "a", 10)}, 1, 99, true, "a", 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FriendController::reset();
        const auto partner = conversation(10, c.lines);
        // Time 15 lies between the line times 10 and 20. A row that ends at time 20 would move
        // behind this one in a sort by time, so the order 10, 3 checked below shows that a
        // deletion leaves the rows where they are.
        auto other = std::make_shared<MailMessage>();
        other->setFriendId(3);
        other->setTime(15);
        auto row = std::make_shared<MailMessage>();
        row->setFriendId(10);
        // The row shows the newest line, which is the last one given, as it would before any
        // deletion.
        row->setText(c.lines.back().text());
        row->setTime(c.lines.back().time());
        row->setUnReadCount(c.unreadBefore);
        store().mailList() = {row, other};

        // Gets only the message id, so the store has to find the conversation that holds the line
        // and then the row of that partner.
        store().deleteMessage(c.deleted);

        // No line carries the id 99, so that case must keep all its lines; every other case loses
        // exactly one.
        EXPECT_EQ(partner->chatLogs().size(), c.lines.size() - (c.deleted == 99 ? 0 : 1));
        ASSERT_EQ(store().getMailOfPlayerId(10) != nullptr, c.rowLeft);
        if (!c.rowLeft) continue;
        EXPECT_EQ(rowPartners(), (std::vector<std::int32_t>{10, 3}));  // no re-sort
        EXPECT_EQ(row->text(), c.text);
        EXPECT_EQ(row->time(), c.time);
        EXPECT_EQ(row->unReadCount(), c.unreadAfter);
    }
}

TEST_F(FriendControllerTest, AfterAHistoryOnlyAnExistingRowOfAFetchedConversationTakesTheLatestLine) {
    // The conversation has lines from the start, so the first two calls do nothing because of the
    // missing flag and the missing row, not for want of a line.
    const auto partner = conversation(10, {line(1, 10, true, "old", 10), line(2, 10, true, "new", 20)});
    store().refreshLatestMailOfFriendId(10);  // history not fetched: nothing
    EXPECT_TRUE(store().mailList().empty());

    partner->setRequestChatLogs(true);
    store().refreshLatestMailOfFriendId(10);  // no row: a history never makes one
    EXPECT_TRUE(store().mailList().empty());

    auto row = std::make_shared<MailMessage>();
    row->setFriendId(10);
    // Both lines are unread, so a count taken from the history would be 2; the 4 must stay.
    row->setUnReadCount(4);
    auto later = std::make_shared<MailMessage>();
    later->setFriendId(3);
    later->setTime(15);
    store().mailList() = {row, later};
    store().refreshLatestMailOfFriendId(10);
    EXPECT_EQ(row->text(), "new");
    EXPECT_EQ(row->time(), 20);
    EXPECT_EQ(row->unReadCount(), 4);
    // Unlike a deletion, this refresh sorts the rows: the row of 10 now has time 20 and moves
    // behind the one at 15.
    EXPECT_EQ(rowPartners(), (std::vector<std::int32_t>{3, 10}));

    // With no line left the row stays in the inbox, but its text and time are emptied instead of
    // showing a line that is gone.
    partner->chatLogs().clear();
    store().refreshLatestMailOfFriendId(10);
    EXPECT_EQ(row->text(), "");
    EXPECT_EQ(row->time(), 0);
}

TEST_F(FriendControllerTest, CountsAndChecksWalkTheLists) {
    EXPECT_FALSE(store().hasNewMsg());
    auto partner = entry(30, "p", FriendTypeStranger);
    partner->addNewChatMessage(line(1, 30, false, "mine", 1));  // unread by him: still an unread line
    store().friendList() = {entry(10, "a", FriendTypeFriend, true), entry(20, "b", FriendTypeFriend), partner};
    auto row = std::make_shared<MailMessage>();
    row->setFriendId(10);
    store().mailList() = {row};

    // The unread line in the conversation of 30 does not count here: there is no pending request,
    // and the one row has no unread count.
    EXPECT_FALSE(store().hasNewMsg());
    // 10 counts as online and 30 as a partner, though offline; 20 is an offline friend and does
    // not count.
    EXPECT_EQ(store().countOnlineFriend(), 2);  // online, or a partner
    EXPECT_TRUE(store().checkIsFriendWithPlayerId(10));
    EXPECT_FALSE(store().checkIsFriendWithPlayerId(30));
    // This check looks at the conversation's lines, not at the inbox: 30 has an unread line and no
    // row, while 10 has a row and no lines.
    EXPECT_TRUE(store().checkHasUnreadMailWithPlayerId(30));
    EXPECT_FALSE(store().checkHasUnreadMailWithPlayerId(10));
    EXPECT_FALSE(store().checkHasUnreadMailWithPlayerId(99));

    store().friendList().push_back(entry(40, "r", FriendTypeRequest));
    EXPECT_TRUE(store().hasNewMsg());  // a pending request, no unread mail
    // The request is taken out again, so the next true can come only from the row's unread count.
    store().friendList().pop_back();
    row->setUnReadCount(1);
    EXPECT_TRUE(store().hasNewMsg());
}

TEST_F(FriendControllerTest, PartnersGoWithRemoveNotFriendAndConversationsWithDeleteAll) {
    auto friendEntry = entry(10, "a", FriendTypeFriend);
    friendEntry->addNewChatMessage(line(1, 10, true, "x", 1));
    store().friendList() = {entry(5, "r", FriendTypeRequest), friendEntry, entry(30, "p", FriendTypeStranger)};
    // Partner 10 gets two rows, so marking as read and deleting must reach every row of a partner
    // and not stop at the first.
    for (std::int32_t partner : {10, 10, 30}) {
        auto row = std::make_shared<MailMessage>();
        row->setFriendId(partner);
        row->setUnReadCount(2);
        store().mailList().push_back(row);
    }

    store().markAsReadAllMailOfPlayerId(10);
    // The rows start with 2 unread each, 6 in all; the two rows of 10 drop to 0 and the row of 30
    // keeps its 2.
    EXPECT_EQ(store().countNewMail(), 2);
    EXPECT_FALSE(friendEntry->chatLogs()[0]->isRead());  // the lines keep their marks

    // Empties the conversation and removes both rows of 10, but the friend entry itself stays, as
    // the ids at the end show.
    store().deleteAllMessage(10);
    EXPECT_TRUE(friendEntry->chatLogs().empty());
    EXPECT_EQ(rowPartners(), (std::vector<std::int32_t>{30}));

    // Removes the partner 30, who is neither a friend nor a request; the pending request 5 is kept
    // along with the friend 10.
    store().removeNotFriend();
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{5, 10}));
}

TEST_F(FriendControllerTest, ALoginEmptiesTheStore) {
    // Each list, the offset and the flags get a value other than their empty one, so that the
    // checks below would notice anything the reset skips.
    store().friendList().push_back(entry(10, "a", FriendTypeFriend));
    store().checkToAddNewMail(line(1, 10, true, "x", 1));
    store().setOffsetInbox(20);
    store().setLoadMailList(true);
    store().setLoadingNewMail(true);
    store().setLoadFriendsList(true);

    store().resetForNewLogin();
    EXPECT_TRUE(store().friendList().empty());
    EXPECT_TRUE(store().mailList().empty());
    EXPECT_EQ(store().offsetInbox(), 0);
    EXPECT_FALSE(store().loadMailList());
    EXPECT_FALSE(store().loadingNewMail());
    EXPECT_TRUE(store().loadFriendsList());  // left for the social screen to clear
}

}  // namespace
}  // namespace tavix
