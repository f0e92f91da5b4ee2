// The private-message, inbox and world-chat answers: what they change in the friends store
// and the chat service, and which window, screen or toast hears of them.

#include "handlers/social/SocialFakes.h"

#include "net/FeedbackAccount.h"

namespace tavix::testing::social {
namespace {

// Plays single server answers into the handlers with no connection, then compares the stores and
// the recorded callbacks with what each answer should leave behind. The partner ids used here all
// differ from kMe, so the sender of a line alone tells whether it is mine.
class MailChatHandlersTest : public SocialHandlerTest {
protected:
    // A listed friend (type 2) with the given id and name.
    static std::shared_ptr<FriendPlayer> addFriend(std::int32_t id, const char* name) {
        // The entry goes straight into the list, so no callback is recorded and nothing is sorted.
        // The caller shares the stored object and sees what the handlers later change in it.
        auto e = std::make_shared<FriendPlayer>();
        e->setIDDB(id);
        e->setName(name);
        e->setFriendType(FriendTypeFriend);
        friends().friendList().push_back(e);
        return e;
    }
};

// The answer carries two counts, and the screen gets 1 as soon as either of them is above zero.
// With 0 and 300, or 2 and 0, something waits; only 0 and 0 gives 0.
TEST_F(MailChatHandlersTest, NewMessageCountsTellTheMainMenuWhetherAnythingWaits) {
    FakeMainScreen menu;
    GameController::setScreen(&menu);
    deliver(Msg(19).byte(4).i32(0).i32(0));
    deliver(Msg(19).byte(4).i32(0).i32(300));
    deliver(Msg(19).byte(4).i32(2).i32(0));
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"onNewMsg 0", "onNewMsg 1", "onNewMsg 1"}));
}

// A history for an id that is not in the friend list creates the entry. Its name has to come from
// whichever side of the line is not me: the first line here has "me" as sender and "ann" as
// receiver, so taking the sender's name would be wrong.
TEST_F(MailChatHandlersTest, AHistoryOfAStrangerMakesOneEntryNamedAfterThePartnerEvenWhenMyLineComesFirst) {
    FakeSocialScreen social;
    GameController::setScreen(&social);
    std::vector<std::string> window;
    chat().setMChatView(std::make_unique<RecordingChatWindow>(window));
    // A listed friend beside the new stranger makes the order of the two kinds visible in
    // friendIds.
    addFriend(5, "amy");
    // The row exists before the history comes, which shows that the answer updates a row in place:
    // the same pointer is read again at the end.
    auto row = std::make_shared<MailMessage>();
    row->setFriendId(40);
    row->setText("stale");
    friends().mailList().push_back(row);

    // The lines arrive with times 300, 100 and 200, and the conversation must hold them as 100,
    // 200, 300. The newest line is therefore not the last one delivered, and the row must still
    // take its text and time.
    Msg history = Msg(19).byte(1).i32(40);
    historyLine(history, 3, 40, "ann", false, "my hello", 300, true);
    historyLine(history, 1, 40, "ann", true, "first", 100, true);
    historyLine(history, 2, 40, "ann", true, "second", 200, false);
    deliver(history);

    EXPECT_EQ(friendIds(), (std::vector<std::int32_t>{5, 40}));  // sorted: friends before partners
    const auto partner = friends().getFriendWithId(40);
    EXPECT_EQ(partner->name(), "ann");
    EXPECT_EQ(partner->friendType(), FriendTypeStranger);
    EXPECT_TRUE(partner->requestChatLogs());
    EXPECT_EQ(logTexts(*partner), (std::vector<std::string>{"first", "second", "my hello"}));
    // A line stores the partner's id in both directions, so my own line is filed under 40 as well
    // and not under kMe.
    for (const auto& line : partner->chatLogs()) EXPECT_EQ(line->friendId(), 40);
    EXPECT_EQ(row->text(), "my hello");  // the inbox row follows the newest line
    EXPECT_EQ(row->time(), 300);
    EXPECT_EQ(window, std::vector<std::string>{"window.history 40"});
    EXPECT_EQ(social.calls, std::vector<std::string>{"responseGetHistorySuccessWithFriendId 40"});
}

// A history answer is the whole conversation and not an addition to it: what the entry held before
// is dropped.
TEST_F(MailChatHandlersTest, AHistoryReplacesAListedFriendsConversationAndAnEmptyOneEmptiesIt) {
    FakeSocialScreen social;
    GameController::setScreen(&social);
    const auto bob = addFriend(10, "bob");
    // A blank line stands in the conversation beforehand; if the history were appended, logTexts
    // would give two texts instead of one.
    bob->addNewChatMessage(ChatMessage());

    Msg history = Msg(19).byte(1).i32(10);
    historyLine(history, 8, 10, "bob", true, "new", 50, true);
    deliver(history);
    EXPECT_EQ(logTexts(*bob), std::vector<std::string>{"new"});
    EXPECT_TRUE(bob->requestChatLogs());

    // An answer that ends after the partner's id is an empty history. It clears the conversation
    // but keeps bob in the list, and the screen is told just as for a full one.
    deliver(Msg(19).byte(1).i32(10));
    EXPECT_TRUE(bob->chatLogs().empty());
    EXPECT_EQ(friendIds(), std::vector<std::int32_t>{10});
    EXPECT_EQ(social.calls, (std::vector<std::string>{"responseGetHistorySuccessWithFriendId 10",
                                                      "responseGetHistorySuccessWithFriendId 10"}));
}

// A private line updates the partner's inbox row and, if the partner is listed, his conversation.
// Unlike a history, it does not create a friend entry for a stranger.
TEST_F(MailChatHandlersTest, APrivateLineGoesIntoTheInboxAndThePartnersConversation) {
    const auto bob = addFriend(10, "bob");
    deliver(privateLine(1, 10, "bob", kMe, "me", "hi", 100));
    deliver(privateLine(2, kMe, "me", 10, "bob", "hello", 200));
    deliver(privateLine(3, 60, "zed", kMe, "me", "who?", 300));  // not listed: the inbox only
    deliver(Msg(19).byte(2).byte(0).i32(4));                     // refused: nothing

    EXPECT_EQ(logTexts(*bob), (std::vector<std::string>{"hi", "hello"}));
    EXPECT_EQ(bob->chatLogs()[1]->friendId(), 10);
    ASSERT_EQ(friends().mailList().size(), 2u);
    // The row takes the text of the latest line from either side, but only bob's line adds to the
    // unread count: "hi" makes it 1 and my "hello" leaves it there. The row also keeps the
    // partner's name and not mine.
    const auto bobRow = friends().getMailOfPlayerId(10);
    EXPECT_EQ(bobRow->text(), "hello");
    EXPECT_EQ(bobRow->unReadCount(), 1);
    EXPECT_EQ(bobRow->friendName(), "bob");
    EXPECT_EQ(friends().getMailOfPlayerId(60)->friendName(), "zed");
    EXPECT_EQ(friendIds(), std::vector<std::int32_t>{10});
}

// The open window hears each line, while the screen's callback and the toast depend on the kind of
// screen and on who wrote the line. Each case gives one line, one screen and the exact calls and
// toasts expected.
TEST_F(MailChatHandlersTest, APrivateLineReachesTheWindowTheScreenAndTheToastsByTheScreenItArrivesOn) {
    // The toast is the sender's name followed by this text, so the space between them belongs to
    // the expected string.
    const std::string someone = " " + text("MESSAGE_SOMEONE_CHAT");
    const std::string feedbackSent = text("feedback_success");
    // A missing text would come back as an empty string, and the feedback cases would then no
    // longer prove that a real message was shown.
    ASSERT_FALSE(feedbackSent.empty());
    const int feedbackId = FeedbackAccount::id();
    struct Case {
        const char* what;
        // Used as the index into the screens array below, so the numbers and the order of that
        // array must change together.
        int screenKind;  // 0 social, 1 main menu, 2 battle, 3 a screen that answers nothing
        Msg line;
        std::vector<std::string> calls;
        std::vector<std::string> toasts;
    };
    const std::vector<Case> cases = {
        {"his line on the social screen: no toast", 0, privateLine(1, 10, "bob", kMe, "me", "hi", 1),
         {"responseGetMessageSuccessFromFriend 10"}, {}},
        {"his line on the main menu: the icon and the toast", 1, privateLine(1, 10, "bob", kMe, "me", "hi", 1),
         {"onRecieveMessage 1 10"}, {"bob" + someone}},
        {"my line on the main menu: the icon only", 1, privateLine(1, kMe, "me", 10, "bob", "hi", 1),
         {"onRecieveMessage 1 10"}, {}},
        {"his line in battle", 2, privateLine(1, 10, "bob", kMe, "me", "hi", 1), {"onIngameReceiveChat bob: hi"}, {}},
        {"my line in battle", 2, privateLine(1, kMe, "me", 10, "bob", "hi", 1), {"onIngameReceiveChat <to bob>: hi"},
         {}},
        {"his line elsewhere: the toast", 3, privateLine(1, 10, "bob", kMe, "me", "hi", 1), {}, {"bob" + someone}},
        {"my feedback from the main menu", 1, privateLine(1, kMe, "me", feedbackId, "velkor", "IOS v:2.6.6 great", 1),
         {"onRecieveMessage 1 " + std::to_string(feedbackId)}, {feedbackSent}},
        {"my feedback on the social screen", 0,
         privateLine(1, kMe, "me", feedbackId, "velkor", "IOS v:2.6.6 great", 1),
         {"responseGetMessageSuccessFromFriend " + std::to_string(feedbackId)}, {feedbackSent}},
        {"a line to a player who took the feedback name is no feedback", 3,
         privateLine(1, kMe, "me", 99, "velkor", "hi", 1), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty friends store and no toasts. Bob is thus not a listed
        // friend in any of them, which shows that his toast does not depend on the list.
        FriendController::reset();
        notices->toasts.clear();
        FakeSocialScreen social;
        FakeMainScreen menu;
        FakeBattle battle;
        PlainScreen plain;
        RecordingScreen* screens[] = {&social, &menu, &battle, &plain};
        GameController::setScreen(screens[c.screenKind]);
        std::vector<std::string> window;
        chat().setMChatView(std::make_unique<RecordingChatWindow>(window));

        deliver(c.line);
        EXPECT_EQ(screens[c.screenKind]->calls, c.calls);
        EXPECT_EQ(notices->toasts, c.toasts);
        // Checked for every case: neither the screen nor the direction of the line keeps it from
        // the window.
        EXPECT_EQ(window, std::vector<std::string>{"window.onReceiveMessage 1"});
    }
}

// Two kinds of read mark: 19/3 names one line and 19/6 a whole conversation. Only the second one
// resets the unread count.
TEST_F(MailChatHandlersTest, ReadMarksSetTheLineAndTheRowRead) {
    FakeSocialScreen social;
    GameController::setScreen(&social);
    const auto bob = addFriend(10, "bob");
    deliver(privateLine(1, 10, "bob", kMe, "me", "hi", 100));
    deliver(privateLine(2, 10, "bob", kMe, "me", "again", 200));
    const auto row = friends().getMailOfPlayerId(10);

    // The refused mark changes nothing and, as the single toast checked further down shows, is
    // also silent.
    deliver(Msg(19).byte(3).i32(2).byte(0));  // refused
    EXPECT_FALSE(bob->chatLogs()[1]->isRead());
    deliver(Msg(19).byte(3).i32(1).byte(1));  // the row was made from line 1
    EXPECT_TRUE(bob->chatLogs()[0]->isRead());
    EXPECT_FALSE(bob->chatLogs()[1]->isRead());
    EXPECT_TRUE(row->isRead());
    EXPECT_EQ(row->unReadCount(), 2);  // a read mark leaves the count

    // A refusal of the whole-conversation mark does show a toast, and the count of 2 stays until
    // the accepted answer sets it to 0.
    deliver(Msg(19).byte(6).i32(10).byte(0));
    EXPECT_EQ(notices->toasts, std::vector<std::string>{"Error"});
    EXPECT_EQ(row->unReadCount(), 2);
    deliver(Msg(19).byte(6).i32(10).byte(1));
    EXPECT_EQ(row->unReadCount(), 0);
    EXPECT_EQ(social.calls, (std::vector<std::string>{"responseGetMessageSuccessFromFriend 10",
                                                      "responseGetMessageSuccessFromFriend 10", "onReadMsgWithId 1",
                                                      "onReadAllMessageOfPlayerId 10"}));
}

// The handler is called directly here, with the partner's id and a result: 1 reaches the screen, 0
// becomes a toast and leaves the screen untold.
TEST_F(MailChatHandlersTest, ASentLinesAnswerTellsTheScreenOrShowsTheFailure) {
    struct SendingScreen : RecordingScreen, ResponseSendMessageSuccessWithFriendId {
        void responseSendMessageSuccessWithFriendId(std::int32_t friendId) override {
            calls.push_back(call("responseSendMessageSuccessWithFriendId", friendId));
        }
    } screen;
    GameController::setScreen(&screen);
    MailChatHandlers::onSendMsgController(10, 1);
    MailChatHandlers::onSendMsgController(10, 0);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"responseSendMessageSuccessWithFriendId 10"});
    EXPECT_EQ(notices->toasts, std::vector<std::string>{GameResources::textOf("SEND_MSG_FAIL")});
    GameController::setScreen(nullptr);
}

// Each page adds its rows to the inbox, keeps them sorted by time and ends the loading state, even
// when it holds no rows.
TEST_F(MailChatHandlersTest, InboxPagesAppendRowsMarkTheInboxLoadedAndTellTheScreen) {
    FakeMainScreen menu;
    GameController::setScreen(&menu);
    friends().setLoadingNewMail(true);
    deliver(Msg(19).byte(5).i32(0));  // an empty inbox
    EXPECT_TRUE(friends().loadMailList());
    EXPECT_FALSE(friends().loadingNewMail());
    EXPECT_TRUE(friends().mailList().empty());

    // Builds a fresh page on each call: the row count, then for each row the line id, player id,
    // name, text, read byte, time and unread count. The later row comes first, so the sorting is
    // tested too.
    const auto page = [] {
        return std::move(Msg(19).byte(5).i32(2)
                             .i32(9).i32(10).utf("bob").utf("late").byte(0).i64(900).i32(3)
                             .i32(4).i32(20).utf("cy").utf("early").byte(1).i64(100).i32(0));
    };
    deliver(page());
    deliver(page());  // appended, not merged
    std::vector<std::string> texts;
    for (const auto& row : friends().mailList()) texts.push_back(row->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"early", "early", "late", "late"}));
    // Both copies of bob's row carry 3, so the result also shows that the counts of the two pages
    // are not summed to 6.
    EXPECT_EQ(friends().getMailOfPlayerId(10)->unReadCount(), 3);
    EXPECT_EQ(friends().getMailOfPlayerId(10)->friendName(), "bob");
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"onMsgInbox", "onMsgInbox", "onMsgInbox"}));

    PlainScreen plain;  // a screen that does not answer: the loading flag stays
    GameController::setScreen(&plain);
    friends().setLoadingNewMail(true);
    deliver(Msg(19).byte(5).i32(0));
    EXPECT_TRUE(friends().loadingNewMail());
}

// 19/7 deletes one line and carries the line id before the result; 19/8 deletes a conversation and
// carries the result before the player id.
TEST_F(MailChatHandlersTest, DeletingALineOrAConversation) {
    FakeSocialScreen social;
    GameController::setScreen(&social);
    std::vector<std::string> window;
    chat().setMChatView(std::make_unique<RecordingChatWindow>(window));
    const auto bob = addFriend(10, "bob");
    deliver(privateLine(1, 10, "bob", kMe, "me", "one", 100));
    deliver(privateLine(2, kMe, "me", 10, "bob", "two", 200));
    // The two private lines have already been recorded, so the records are emptied to leave only
    // what the deletions cause.
    window.clear();
    social.calls.clear();

    deliver(Msg(19).byte(7).i32(2).byte(0));  // refused
    EXPECT_EQ(notices->toasts, std::vector<std::string>{text("POPUP_ERROR")});
    deliver(Msg(19).byte(7).i32(2).byte(1));  // my own unread line: the count stays
    EXPECT_EQ(logTexts(*bob), std::vector<std::string>{"one"});
    EXPECT_EQ(friends().getMailOfPlayerId(10)->text(), "one");
    EXPECT_EQ(friends().getMailOfPlayerId(10)->unReadCount(), 1);
    EXPECT_EQ(social.calls, std::vector<std::string>{"onDeleteMail 2"});

    deliver(Msg(19).byte(8).byte(0).i32(10));  // refused: unchanged
    EXPECT_EQ(logTexts(*bob), std::vector<std::string>{"one"});
    deliver(Msg(19).byte(8).byte(1).i32(10));
    EXPECT_TRUE(bob->chatLogs().empty());
    EXPECT_EQ(friends().getMailOfPlayerId(10), nullptr);
    // One entry for each accepted deletion: the line gives onDeleteChat and the conversation
    // resetChat. The two refusals leave no trace here.
    EXPECT_EQ(window, (std::vector<std::string>{"window.onDeleteChat", "window.resetChat"}));
}

// Every world line is kept in the chat list, but where it is shown depends on the screen and on
// whether a chat window is open.
TEST_F(MailChatHandlersTest, WorldLinesAreKeptMyEchoUsesUpASpeakerAndTheBannerShowsWhereAllowed) {
    FakeMainScreen menu;
    FakeBattle battle;
    GameController::setScreen(&menu);
    // The item whose count falls by one when my own line comes back, from 2 to 1. Ann's line
    // before it leaves the count alone.
    auto speaker = std::make_shared<ItemInfo>();
    speaker->setItemId(240);
    speaker->setCount(2);
    me().itemList().push_back(speaker);

    deliver(Msg(111).byte(2).i32(20).utf("ann").utf("hi all"));
    deliver(Msg(111).byte(2).i32(kMe).utf("me").utf("hello"));
    EXPECT_EQ(speaker->count(), 1);
    // The battle screen is QuietForWorldChat, so this line is stored without reaching the banner.
    GameController::setScreen(&battle);
    deliver(Msg(111).byte(2).i32(20).utf("ann").utf("in battle"));
    EXPECT_EQ(banner->shown, (std::vector<std::string>{"ann: hi all", "me: hello"}));

    std::vector<std::string> window;
    chat().setMChatView(std::make_unique<RecordingChatWindow>(window));
    // The screen is still the battle, yet an open window gets the line; the banner stays at its
    // two earlier entries.
    deliver(Msg(111).byte(2).i32(20).utf("ann").utf("to the window"));
    EXPECT_EQ(window, std::vector<std::string>{"window.onGlobalChat"});
    EXPECT_EQ(banner->shown.size(), 2u);
    ASSERT_EQ(chat().mChatList().size(), 4u);
    EXPECT_EQ(chat().mChatList()[3]->text(), "to the window");
    // The world-chat answer carries no time, so the stored line has 0.
    EXPECT_EQ(chat().mChatList()[3]->time(), 0);
}

// The login answer names the same player id as before, and still the friends, the inbox rows and
// the loaded flag are all cleared.
TEST_F(MailChatHandlersTest, ALoginEmptiesTheFriendsStore) {
    addFriend(10, "bob");
    deliver(privateLine(1, 10, "bob", kMe, "me", "hi", 100));
    friends().setLoadMailList(true);
    deliver(Msg(3).i32(kMe).utf("me").utf("key"));
    EXPECT_TRUE(friends().friendList().empty());
    EXPECT_TRUE(friends().mailList().empty());
    EXPECT_FALSE(friends().loadMailList());
}

}  // namespace
}  // namespace tavix::testing::social
