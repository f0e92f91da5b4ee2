// Friends, the inbox, a private conversation and world chat played against the scripted game
// server, through the real request builder, connection, dispatcher and handlers, into the
// friends store, the chat service and fake screens. Every request is checked byte for byte.

#include "handlers/social/SocialFakes.h"

#include "support/Pump.h"
#include "support/ScriptedSession.h"

namespace tavix::testing::social {
namespace {

// Joins the fixture with the stores and recorders to the scripted session, which brings the
// server, the service and the step player. The session is attached only while the stores and
// handlers are in place.
class SocialEndToEndTest : public SocialHandlerTest, protected ScriptedSession {
protected:
    void SetUp() override {
        // The base goes first because it resets the controllers: a session or screen set before it
        // would meet handlers and stores that are not ready yet, and the reset would undo the
        // screen.
        SocialHandlerTest::SetUp();
        attach();
        GameController::setScreen(&menu);
    }
    void TearDown() override {
        // The session is taken off before the stores, the handlers and the recorders are taken
        // down, the reverse of SetUp.
        detach();
        SocialHandlerTest::TearDown();
    }

    // As members, the screens outlive the test body and are still there when TearDown clears the
    // pointers to them.
    FakeMainScreen menu;
    FakeSocialScreen social;
};

TEST_F(SocialEndToEndTest, FriendsInboxPrivateAndWorldChatAgainstTheServer) {
    // Starts at 3 and must end at 2, since only one world line in this session is mine.
    auto speaker = std::make_shared<ItemInfo>();
    speaker->setItemId(240);
    speaker->setCount(3);
    me().itemList().push_back(speaker);
    std::vector<std::string> window;

    Msg friendList = Msg(121).byte(1);
    friendRecord(friendList, 10, "bob", 8, FriendTypeFriend, "", true);
    // Cy starts as a request, offline and with avatar "1_1_300". Each of these three values is
    // changed by a later answer, so the checks at the end can't pass on the list alone.
    friendRecord(friendList, 20, "cy", 3, FriendTypeRequest, "add me", false);
    Msg history = Msg(19).byte(1).i32(10);
    historyLine(history, 101, 10, "bob", true, "are you there?", 1000, false);
    historyLine(history, 102, 10, "bob", true, "hello?", 2000, false);
    // The gold of 6,000,000,000 does not fit in 32 bits, so a narrower read anywhere on the way
    // would show.
    Msg profile = Msg(104).byte(38).i32(10).i32(1).utf("bob").i32(8).i64(6'000'000'000LL).i64(12)
                      .i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(9).i32(3).i32(1).f32(75.0f)
                      .i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);

    // Each step holds a name, the action, the request the server must get, its answers and the
    // condition to wait for. Recorded calls pile up over the session, so a callback awaited for
    // the second time on the same screen needs the count 2 in saw.
    const std::vector<ScriptStep> steps = {
        {"the main menu asks for the friend list", [](auto& s) { s.requestFriendListWithOffset(friends().offsetInbox()); },
         Msg(121).byte(1).i32(0), {friendList}, [&] { return saw(menu, "responseGetFriendsListSuccess"); }},
        {"then for the inbox", [](auto& s) { s.getMsgInbox(friends().offsetInbox()); }, Msg(19).byte(5).i32(0),
         {Msg(19).byte(5).i32(1).i32(102).i32(10).utf("bob").utf("hello?").byte(0).i64(2000).i32(2)},
         [&] { return saw(menu, "onMsgInbox"); }},
        {"the social screen opens and asks who is online",
         [&](auto& s) {
             // The screen is set both as the current one and as the social one, and before the
             // request, so that the answer finds it.
             GameController::setScreen(&social);
             GameController::setSocialScreen(&social);
             friends().setLoadFriendsList(false);
             s.getFriendsListOnline(0);
         },
         Msg(121).byte(13).i32(0), {Msg(121).byte(13).i32(20).utf("1_1_309").i32(4)},
         [&] { return saw(social, "responseGetFriendsListSuccess"); }},
        {"cy's request is accepted", [](auto& s) { s.acceptRequestFriendWithUserdId(20, "cy"); },
         Msg(121).byte(4).i32(20).utf("cy"), {Msg(121).byte(4).i32(20).boolean(true)},
         [&] { return saw(social, "responseGetFriendsListSuccess", 2); }},
        {"bob's profile", [](auto& s) { s.getUserInfo(10); }, Msg(104).byte(38).i32(10), {profile},
         [&] { return saw(social, "socialShowUserInfo 10"); }},
        {"the win-rate ranking", [](auto& s) { s.getListTopUser(2); }, Msg(104).byte(23).byte(2),
         {Msg(104).byte(23).byte(2).i32(10).utf("bob").utf("1_1").i32(8).i64(12).i64(6'000'000'000LL).f32(75.0f)},
         [&] { return saw(social, "getListTopUserPercent bob"); }},
        {"the chat window opens on bob and fetches his history",
         [&](auto& s) {
             // The window is set before the history is requested; otherwise it would miss
             // "window.history 10". It writes into the vector outside, which can still be read
             // after the window is released.
             chat().setMChatView(std::make_unique<RecordingChatWindow>(window));
             s.getMsgHistoryWithPlayerId(10);
         },
         Msg(19).byte(1).i32(10), {history}, [&] { return saw(social, "responseGetHistorySuccessWithFriendId 10"); }},
        {"his unread mail is marked read", [](auto& s) { s.markAsReadAllMessageOfPlayerId(10); },
         Msg(19).byte(6).i32(10), {Msg(19).byte(6).i32(10).byte(1)},
         [&] { return saw(social, "onReadAllMessageOfPlayerId 10"); }},
        {"my line comes back, then his reply", [](auto& s) { s.sendMsg("yes, here", 10, "bob"); },
         Msg(19).byte(2).i32(10).utf("bob").utf("yes, here"),
         {privateLine(103, kMe, "me", 10, "bob", "yes, here", 3000),
          privateLine(104, 10, "bob", kMe, "me", "great", 4000)},
         [&] { return saw(social, "responseGetMessageSuccessFromFriend 10", 2); }},
        {"I delete my line", [](auto& s) { s.deleteMsg(103, 10); }, Msg(19).byte(7).i32(103).i32(10),
         {Msg(19).byte(7).i32(103).byte(1)}, [&] { return saw(social, "onDeleteMail 103"); }},
        {"back on the main menu, my world line and ann's come back",
         [&](auto& s) {
             // The window is released first because an open one would take the world lines, and
             // this step waits for two entries on the banner.
             chat().releaseView();
             GameController::setSocialScreen(nullptr);
             GameController::setScreen(&menu);
             s.sendGlobalMessage("hello world");
         },
         Msg(111).byte(2).utf("hello world"),
         {Msg(111).byte(2).i32(kMe).utf("me").utf("hello world"), Msg(111).byte(2).i32(30).utf("ann").utf("hi me")},
         [&] { return banner->shown.size() == 2; }},
        {"bob is removed, with his mail", [](auto& s) { s.deleteFriendWithId(10); }, Msg(121).byte(6).i32(10),
         {Msg(121).byte(6).i32(10).boolean(true)}, [&] { return saw(menu, "responseGetFriendsListSuccess", 2); }},
    };

    // A fatal failure inside play only returns from play itself; this wrapper also ends the test,
    // so the checks below never run on a half-played session.
    ASSERT_NO_FATAL_FAILURE(play(steps));

    // What the screens, the window and the banner heard.
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"responseGetFriendsListSuccess", "onMsgInbox",
                                                    "responseGetFriendsListSuccess"}));
    // The order matters as well as the content. The two friend-list calls come from the online
    // list and from the accepted request, the two private-message calls from my echo and bob's
    // reply.
    EXPECT_EQ(social.calls,
              (std::vector<std::string>{"responseGetFriendsListSuccess", "responseGetFriendsListSuccess",
                                        "socialShowUserInfo 10", "getListTopUserPercent bob",
                                        "responseGetHistorySuccessWithFriendId 10", "onReadAllMessageOfPlayerId 10",
                                        "responseGetMessageSuccessFromFriend 10",
                                        "responseGetMessageSuccessFromFriend 10", "onDeleteMail 103"}));
    EXPECT_EQ(social.shown->gold(), 6'000'000'000LL);
    // Nothing follows the deletion: the window was released before the world lines came.
    EXPECT_EQ(window, (std::vector<std::string>{"window.history 10", "window.onReceiveMessage 103",
                                                "window.onReceiveMessage 104", "window.onDeleteChat"}));
    EXPECT_EQ(banner->shown, (std::vector<std::string>{"me: hello world", "ann: hi me"}));
    EXPECT_TRUE(notices->toasts.empty());  // every private line arrived on the social screen

    // What the stores hold: cy is a friend now, bob and his mail are gone, my echo used a speaker.
    EXPECT_EQ(friendIds(), std::vector<std::int32_t>{20});
    // His type comes from the accepted request, his online state and avatar from the online list;
    // the acceptance must not undo the other two.
    const auto cy = friends().getFriendWithId(20);
    EXPECT_EQ(cy->friendType(), FriendTypeFriend);
    EXPECT_TRUE(cy->isOnline());
    EXPECT_EQ(cy->avatarString(), "1_1_309");
    EXPECT_TRUE(friends().mailList().empty());
    EXPECT_TRUE(friends().loadMailList());
    EXPECT_EQ(speaker->count(), 2);
    // The world list holds just the two world lines; the private ones went elsewhere.
    ASSERT_EQ(chat().mChatList().size(), 2u);
    EXPECT_EQ(chat().mChatList()[1]->fromName(), "ann");
}

// One conversation on its own: the inbox row follows each line that comes and goes.
TEST_F(SocialEndToEndTest, TheInboxRowFollowsTheConversation) {
    // The setup is the same friend and history as above, but the main menu stays the current
    // screen throughout, which is why a toast is expected here.
    Msg friendList = Msg(121).byte(1);
    friendRecord(friendList, 10, "bob", 8, FriendTypeFriend, "", true);
    Msg history = Msg(19).byte(1).i32(10);
    historyLine(history, 101, 10, "bob", true, "are you there?", 1000, false);
    historyLine(history, 102, 10, "bob", true, "hello?", 2000, false);
    // The script is played in order, each expected request releasing the answers after it. Just
    // the leading bytes of the requests are given here; the test above spells them out in full.
    server.expect(Msg(-36)).send(Msg(-36).byte(1))
        .expect(Msg(121).byte(1)).send(friendList)
        .expect(Msg(19).byte(5)).send(Msg(19).byte(5).i32(1).i32(102).i32(10).utf("bob").utf("hello?").byte(0)
                                          .i64(2000).i32(2))
        .expect(Msg(19).byte(1)).send(history)
        .expect(Msg(19).byte(2)).send(privateLine(103, kMe, "me", 10, "bob", "yes, here", 3000))
        .send(privateLine(104, 10, "bob", kMe, "me", "great", 4000))
        .expect(Msg(19).byte(7)).send(Msg(19).byte(7).i32(104).byte(1));
    ASSERT_TRUE(connectToServer());

    // The four requests go out without waiting in between, in the same order as the script expects
    // them.
    service.requestFriendListWithOffset(0);
    service.getMsgInbox(0);
    service.getMsgHistoryWithPlayerId(10);
    service.sendMsg("yes, here", 10, "bob");
    // Two history lines, my echo and bob's reply make 4. The friend is tested for null first
    // because he is not in the store until the list has arrived.
    ASSERT_TRUE(pumpUntil([&] { return friends().getFriendWithId(10) && friends().getFriendWithId(10)->chatLogs().size() == 4; }));
    // The row is held across the deletion below, so the later checks also prove that it is updated
    // in place and not replaced.
    const auto row = friends().getMailOfPlayerId(10);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), "great");
    EXPECT_EQ(row->unReadCount(), 3);  // two from the inbox page, one more from bob; mine not counted
    // One toast for bob's reply; my own echo on the same screen gives none.
    EXPECT_EQ(notices->toasts, std::vector<std::string>{"bob " + text("MESSAGE_SOMEONE_CHAT")});

    service.deleteMsg(104, 10);  // his newest unread line: the row falls back to mine
    // From 4 lines to 3: the condition becomes true only once the server's answer has removed the
    // line, not when the request is sent.
    ASSERT_TRUE(pumpUntil([&] { return friends().getFriendWithId(10)->chatLogs().size() == 3; }));
    EXPECT_EQ(row->text(), "yes, here");
    EXPECT_EQ(row->time(), 3000);
    // The deleted line was bob's and unread, so the count goes from 3 to 2.
    EXPECT_EQ(row->unReadCount(), 2);
    EXPECT_TRUE(server.mismatches().empty());
}

}  // namespace
}  // namespace tavix::testing::social
