/*
 * Turns each callback from the handlers into a string or a kept object, so that a test can compare
 * whole call sequences in order. A test picks a fake screen, sets it on GameController, delivers a
 * message made with the wire builders at the end and then reads the recorders and the stores. The
 * controllers are shared by the whole process, so the fixture resets them before and after each
 * test. The callback interfaces a fake screen inherits decide what it can be told.
 */
#pragma once
// Fakes for the social, mail and chat handler tests: screens that record the callbacks they
// get, a recording chat window, banner and notices, and a fixture that feeds messages through
// the real dispatcher and runs the companions.

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/social/ChatController.h"
#include "core/social/FriendController.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/HandlerFakes.h"
#include "handlers/Notices.h"
#include "handlers/SocialCallbacks.h"
#include "handlers/SocialHandlers.h"
#include "net/GlobalMessageHandler.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Settings.h"
#include "support/ScriptedGameServer.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavix::testing::social {  // a namespace of its own: other test families have fakes of the same names

// The signed-in player's id. The builders and tests put it on one side of a private line, and the
// other side is then the partner.
constexpr std::int32_t kMe = 7;

// Joins the user names in ranking order, so "ann" and "bob" give "ann,bob" and no rows give an
// empty string. The comma is added only once there is text before it.
inline std::string names(const RankingRows& rows) {
    std::string out;
    for (const auto& row : rows) out += (out.empty() ? "" : ",") + row->username();
    return out;
}

// ---- screens

class FakeSocialScreen : public RecordingScreen,
                         public SocialShowUserInfo,
                         public SocialShowUserInfoFail,
                         public OnPlayerInfoWithName,
                         public GetListTopUserLevel,
                         public GetListTopUserPercent,
                         public GetListTopStone,
                         public GetListTopGold,
                         public ResponseGetFriendsListSuccess,
                         public ResponseGetHistorySuccessWithFriendId,
                         public ResponseGetMessageSuccessFromFriend,
                         public OnReadMsgWithId,
                         public OnReadAllMessageOfPlayerId,
                         public OnMsgInbox,
                         public OnDeleteMail {
public:
    void socialShowUserInfo(const std::shared_ptr<Player>& p) override {
        calls.push_back(call("socialShowUserInfo", p->IDDB()));
        // Kept beside the recorded id so that a test can check fields such as the gold after the
        // callback has returned.
        shown = p;
    }
    void socialShowUserInfoFail() override { calls.push_back("socialShowUserInfoFail"); }
    void onPlayerInfoWithName(const std::shared_ptr<Player>& p) override {
        calls.push_back(call("onPlayerInfoWithName", p->IDDB()));
        shown = p;
    }
    void getListTopUserLevel(const RankingRows& r) override { calls.push_back(call("getListTopUserLevel", names(r))); }
    void getListTopUserPercent(const RankingRows& r) override {
        calls.push_back(call("getListTopUserPercent", names(r)));
        // Only this ranking keeps its rows as well; the others record just the names.
        ranking = r;
    }
    void getListTopStone(const RankingRows& r) override { calls.push_back(call("getListTopStone", names(r))); }
    void getListTopGold(const RankingRows& r) override { calls.push_back(call("getListTopGold", names(r))); }
    void responseGetFriendsListSuccess() override { calls.push_back("responseGetFriendsListSuccess"); }
    void responseGetHistorySuccessWithFriendId(std::int32_t id) override {
        calls.push_back(call("responseGetHistorySuccessWithFriendId", id));
    }
    void responseGetMessageSuccessFromFriend(std::int32_t id) override {
        calls.push_back(call("responseGetMessageSuccessFromFriend", id));
    }
    void onReadMsgWithId(std::int32_t id) override { calls.push_back(call("onReadMsgWithId", id)); }
    void onReadAllMessageOfPlayerId(std::int32_t id) override { calls.push_back(call("onReadAllMessageOfPlayerId", id)); }
    void onMsgInbox() override { calls.push_back("onMsgInbox"); }
    void onDeleteMail(std::int32_t id) override { calls.push_back(call("onDeleteMail", id)); }
    std::shared_ptr<Player> shown;
    RankingRows ranking;
};

class FakeMainScreen : public RecordingScreen,
                       public ResponseGetFriendsListSuccess,
                       public OnNewMsg,
                       public OnRecieveMessage,
                       public OnMsgInbox {
public:
    void responseGetFriendsListSuccess() override { calls.push_back("responseGetFriendsListSuccess"); }
    // The flag is recorded as 0 or 1, as in "onNewMsg 1".
    void onNewMsg(bool hasNew) override { calls.push_back(call("onNewMsg", hasNew)); }
    void onRecieveMessage(const std::shared_ptr<const ChatMessage>& line) override {
        calls.push_back(call("onRecieveMessage", line->msgId(), line->friendId()));
    }
    void onMsgInbox() override { calls.push_back("onMsgInbox"); }
};

// Takes private lines as ready-made text. QuietForWorldChat has nothing to override here;
// inheriting it is what marks the screen as one where the world-chat banner stays away.
class FakeBattle : public RecordingScreen, public OnIngameReceiveChat, public QuietForWorldChat {
public:
    void onIngameReceiveChat(const std::string& text) override { calls.push_back(call("onIngameReceiveChat", text)); }
};

class FakeWaitingRoom : public RecordingScreen, public OnUserInfomation {
public:
    void onUserInfomation(const std::shared_ptr<Player>& p) override { calls.push_back(call("onUserInfomation", p->IDDB())); }
};

// ---- the chat window, the banner and notices

class RecordingChatWindow : public ChatWindowView {
public:
    // Writes into the caller's vector because the chat controller owns the window. The test can
    // still read the calls after the window is released, but the vector must live as long as the
    // window is used.
    explicit RecordingChatWindow(std::vector<std::string>& calls) : calls_(calls) {}
    // A window that is set counts as open, so the tests choose between an open window and none
    // just by setting or releasing it.
    bool isShown() const override { return true; }
    void onGlobalChat() override { calls_.push_back("window.onGlobalChat"); }
    void onReceiveMessage(const std::shared_ptr<const ChatMessage>& line) override {
        calls_.push_back(call("window.onReceiveMessage", line->msgId()));
    }
    void onGetMsgHistoryOfFriendId(std::int32_t id) override { calls_.push_back(call("window.history", id)); }
    void resetChat() override { calls_.push_back("window.resetChat"); }
    void onDeleteChat() override { calls_.push_back("window.onDeleteChat"); }
    // From here down, the overrides are needed only to make the class concrete. They record
    // nothing, so a call to one of them does not show up in a test's expected list.
    void addToGLView() override {}
    void closeDialog() override {}
    void bringToFront() override {}
    void showGlobalChat() override {}
    void showNowChat() override {}
    void hideNowChat() override {}
    void showWithFriendId(std::int32_t, const std::string&) override {}
    void drawNowChat(const ChatLog&) override {}
    void addNowChat(const std::shared_ptr<ChatMessage>&, bool) override {}
    void clearNowChat() override {}
    void setTarget(platform::ui::LifeGuard, std::function<void()>) override {}
    std::string mChatFull() const override { return {}; }
    std::string mText() const override { return {}; }

private:
    std::vector<std::string>& calls_;
};

class RecordingBanner : public WorldChatBanner {
public:
    void makeGlobalMessText(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// ---- the fixture

class SocialHandlerTest : public ::testing::Test {
protected:
    // The resets come first, since everything after them writes into the fresh controllers. The
    // player record must exist before me() is used, and the handlers go in last, when the notices
    // and the banner are ready.
    void SetUp() override {
        platform::MainQueue::reset();
        platform::Settings::reset();
        GameController::reset();
        UIController::reset();
        FriendController::reset();
        ChatController::reset();
        UIController::setMyInfo(nullptr);  // creates the signed-in player's record
        me().setIDDB(kMe);
        me().setUsername("me");
        GameController::setLanguage("EnglistTexts.plist");
        Notices::install(notices);
        ChatController::setBanner(banner);
        SocialHandlers::installStoreSeams(true);
        GlobalLogicHandler::install();
    }
    // Takes the handler, banner, notices and screens away before the controllers are reset. A
    // screen declared in a test body is already destroyed at this point, so nothing may call it
    // between the end of the body and setScreen(nullptr).
    void TearDown() override {
        GlobalMessageHandler::getInstance().setGlobalLogicHandler(nullptr);
        ChatController::setBanner(nullptr);
        Notices::install(nullptr);
        GameController::setScreen(nullptr);
        GameController::setSocialScreen(nullptr);
        ChatController::reset();
        FriendController::reset();
        UIController::reset();
        GameController::reset();
        GameResources::reset();  // the text table read in this test's language
        platform::Settings::reset();
        platform::MainQueue::reset();
    }

    // An unknown key gives an empty string and no failure, so a test that relies on a text should
    // check that it is not empty.
    static std::string text(const char* key) { return GameResources::getText(key).value_or(""); }
    // Dereferences the player record, so it can be used only after SetUp has created it.
    static Player& me() { return *UIController::myInfo(); }
    static FriendController& friends() { return FriendController::getInstance(); }
    static ChatController& chat() { return ChatController::getInstance(); }
    // Keeps the order of the list, so a comparison checks the sorting as well as who is in it.
    static std::vector<std::int32_t> friendIds() {
        std::vector<std::int32_t> ids;
        for (const auto& entry : friends().friendList()) ids.push_back(entry->IDDB());
        return ids;
    }
    // The texts in stored order, which lets a test check sorting, replacing and removal at once.
    static std::vector<std::string> logTexts(const FriendPlayer& entry) {
        std::vector<std::string> texts;
        for (const auto& line : entry.chatLogs()) texts.push_back(line->text());
        return texts;
    }

    // Declared first, so it is built before the recorders and SetUp and destroyed after them.
    TempRoot root;
    // Shared with Notices from SetUp until TearDown, while the test reads the toasts through this
    // pointer.
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
    std::shared_ptr<RecordingBanner> banner = std::make_shared<RecordingBanner>();
};

// Wire builders of the answers.
inline Msg& friendRecord(Msg& m, int id, const char* name, int level, int type, const char* greeting, bool online) {
    // The avatar ends in the last digit of the id: player 5 gets "1_1_305", players 10 and 20 both
    // "1_1_300". No record count is written; records simply follow one another in the message.
    return m.i32(id).utf(name).utf("1_1_30" + std::to_string(id % 10)).i32(level).byte(static_cast<std::int8_t>(type))
        .utf(greeting).boolean(online);
}

// A line as a history carries it (bool read); from == true: the partner sent it to me.
inline Msg& historyLine(Msg& m, int msgId, int partner, const char* partnerName, bool fromPartner, const char* text,
                        std::int64_t time, bool read) {
    if (fromPartner) m.i32(msgId).i32(partner).utf(partnerName).i32(kMe).utf("me");
    else m.i32(msgId).i32(kMe).utf("me").i32(partner).utf(partnerName);
    // Returns the same message, so lines can be added one after another. As no count is written, a
    // history without lines is just its header.
    return m.utf(text).boolean(read).i64(time);
}

// 19/2: a private line (byte read).
inline Msg privateLine(int msgId, int fromId, const char* fromName, int toId, const char* toName, const char* text,
                       std::int64_t time, bool read = false) {
    // The byte after 19/2 is the result, 1 for a delivered line; a refusal carries 0 there. The
    // chained calls return a reference to the temporary message, so std::move lets the result take
    // over its contents instead of copying them.
    return std::move(Msg(19).byte(2).byte(1).i32(msgId).i32(fromId).utf(fromName).i32(toId).utf(toName).utf(text)
                         .byte(read ? 1 : 0).i64(time));
}

}  // namespace tavix::testing::social
