// The chat service: the world-chat banner setting, the speaker a world line of mine uses up,
// and where a world line shows (the window, a banner, or nowhere).

#include "core/GameController.h"
#include "core/Screen.h"
#include "core/SettingsKeys.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/social/ChatController.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Settings.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace tavix {
namespace {

// The id that SetUp gives the local player. A world line with this from id counts as mine and uses
// up a speaker; the tests give other players' lines the id 20.
constexpr std::int32_t kMe = 7;

// Keeps the banner texts in the order they arrive, so a test can compare both the wording and the
// number of banners.
struct RecordingBanner : WorldChatBanner {
    void makeGlobalMessText(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// Writes each call as one string, so a test can check which calls arrived and in what order. The
// list belongs to the test and is held by reference, because the last entry, "released", is
// written by the destructor; the list must therefore outlive the window. addToGLView and
// closeDialog flip the flag that isShown returns, so the controller sees a window that really
// opens and closes.
struct RecordingWindow : ChatWindowView {
    explicit RecordingWindow(std::vector<std::string>& calls, bool shown) : calls(calls), shown(shown) {}
    ~RecordingWindow() override { calls.push_back("released"); }
    bool isShown() const override { return shown; }
    void onGlobalChat() override { calls.push_back("onGlobalChat"); }
    void onReceiveMessage(const std::shared_ptr<const ChatMessage>& line) override {
        calls.push_back("onReceiveMessage " + line->text());
    }
    void onGetMsgHistoryOfFriendId(std::int32_t id) override { calls.push_back("history " + std::to_string(id)); }
    void resetChat() override { calls.push_back("resetChat"); }
    void onDeleteChat() override { calls.push_back("onDeleteChat"); }
    void addToGLView() override {
        shown = true;
        calls.push_back("addToGLView");
    }
    void closeDialog() override {
        shown = false;
        calls.push_back("closeDialog");
    }
    void bringToFront() override { calls.push_back("bringToFront"); }
    void showGlobalChat() override { calls.push_back("showGlobalChat"); }
    void showNowChat() override { calls.push_back("showNowChat"); }
    void hideNowChat() override { calls.push_back("hideNowChat"); }
    void showWithFriendId(std::int32_t id, const std::string& name) override {
        calls.push_back("showWithFriendId " + std::to_string(id) + " " + name);
    }
    // The overrides from here to mText leave no entry, so the expected call lists say nothing
    // about them.
    void drawNowChat(const ChatLog&) override {}
    void addNowChat(const std::shared_ptr<ChatMessage>&, bool) override {}
    void clearNowChat() override {}
    void setTarget(platform::ui::LifeGuard, std::function<void()>) override {}
    std::string mChatFull() const override { return {}; }
    std::string mText() const override { return {}; }
    std::vector<std::string>& calls;
    bool shown;
};

class MenuScreen : public Screen {};
// RoomChatScreen marks a screen with a room chat: over such a screen showView leaves the room's
// tab alone, while over others it calls hideNowChat.
class WaitingRoom : public Screen, public RoomChatScreen {};
// Has the marker only through its base class, so a check for the exact screen type would miss it.
class BossWaitingRoom : public WaitingRoom {};
class BattleScreen : public Screen, public QuietForWorldChat {};
class BossBattleScreen : public BattleScreen {};  // derived from a quiet screen: quiet as well

std::shared_ptr<ChatMessage> worldLine(std::int32_t from, std::string name, std::string text) {
    auto line = std::make_shared<ChatMessage>();
    line->setFromId(from);
    line->setFromName(std::move(name));
    line->setText(std::move(text));
    return line;
}

std::shared_ptr<ItemInfo> speaker(std::int32_t itemId, std::int32_t count) {
    auto item = std::make_shared<ItemInfo>();
    item->setItemId(itemId);
    item->setCount(count);
    return item;
}

// GoogleTest builds a new fixture for each test, but the controllers and settings are reached
// through static calls and would carry over. SetUp therefore resets them before a test touches
// them. A test then picks a screen and perhaps a window, feeds lines to the controller, and reads
// the result from the recorded banners, the recorded window calls or the model.
class ChatControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainQueue::reset();
        platform::Settings::reset();  // the settings of this test's own data root
        GameController::reset();
        UIController::reset();
        // myInfo() is used right after the null is set, so it has to hand out a player object even
        // then.
        UIController::setMyInfo(nullptr);
        UIController::myInfo()->setIDDB(kMe);
        ChatController::reset();
        ChatController::setBanner(banner);
    }
    void TearDown() override {
        ChatController::setBanner(nullptr);
        ChatController::reset();
        // The tests pass pointers to screens on their own stack, and those screens are gone by
        // now, so the pointer is cleared.
        GameController::setScreen(nullptr);
        UIController::reset();
    }
    static ChatController& chat() { return ChatController::getInstance(); }

    // Members are constructed before SetUp runs, so the data root is in place when the settings
    // are reset there.
    testing::TempRoot root;
    std::shared_ptr<RecordingBanner> banner = std::make_shared<RecordingBanner>();
};

TEST_F(ChatControllerTest, BannersAreOnWhenTheSettingIsAbsentAndTheChoiceIsSaved) {
    // Has to come before the first mGlobalMessState call, because that read stores the default and
    // the key would then exist.
    EXPECT_FALSE(platform::Settings::has(settings_keys::GLOBALMESS));
    EXPECT_TRUE(chat().mGlobalMessState());
    EXPECT_TRUE(platform::Settings::getBool(settings_keys::GLOBALMESS));  // written on first read

    chat().setGlobalMessState(false);
    // The controller is dropped together with the settings, so the false below can come only from
    // what was saved, not from a value still in memory.
    ChatController::reset();
    platform::Settings::reset();  // read the file again
    EXPECT_FALSE(chat().mGlobalMessState());
    EXPECT_FALSE(chat().getGlobalMessState());
}

TEST_F(ChatControllerTest, MyOwnWorldLineUsesUpTheFirstSpeakerThatHasOneLeft) {
    auto& items = UIController::myInfo()->itemList();
    // Entry 0 has the speaker's id but none left, and entry 1 has stock but another id, so both
    // are passed over. Entry 2 is the first match and goes from 3 to 2; entry 3 matches too but
    // stays at 4, since one line costs one speaker.
    items = {speaker(240, 0), speaker(241, 5), speaker(240, 3), speaker(240, 4)};
    EXPECT_TRUE(chat().canUseSpeaker());

    chat().addChat(worldLine(kMe, "me", "hello"));
    EXPECT_EQ(items[0]->count(), 0);
    EXPECT_EQ(items[1]->count(), 5);
    EXPECT_EQ(items[2]->count(), 2);
    EXPECT_EQ(items[3]->count(), 4);

    chat().addChat(worldLine(20, "ann", "hi"));  // another player's line costs me nothing
    EXPECT_EQ(items[2]->count(), 2);

    // items is a reference to the player's own list, so this assignment changes what the
    // controller sees.
    items = {speaker(240, 0)};
    EXPECT_FALSE(chat().canUseSpeaker());
    chat().addChat(worldLine(kMe, "me", "again"));  // no speaker left: no count changes
    EXPECT_EQ(items[0]->count(), 0);
    EXPECT_EQ(chat().mChatList().size(), 3u);  // every line is kept
}

TEST_F(ChatControllerTest, AWorldLineShowsAsABannerOnlyWhereThePlayerAllowsIt) {
    MenuScreen menu;
    BattleScreen battle;
    BossBattleScreen boss;
    struct Case {
        const char* what;
        Screen* screen;
        bool setting;
        bool banner;
    };
    const Case cases[] = {
        {"main menu, banners on", &menu, true, true},
        {"banners off", &menu, false, false},
        {"no current screen", nullptr, true, false},
        {"a battle", &battle, true, false},
        {"a screen derived from a battle", &boss, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The banner recorder is shared by the cases, so texts of the case before are dropped
        // first.
        banner->shown.clear();
        GameController::setScreen(c.screen);
        chat().setGlobalMessState(c.setting);
        // The chat list keeps growing from case to case, so the check is for one more line and not
        // for a fixed size.
        const auto before = chat().mChatList().size();
        // onGlobalChat is handed no line, so the line has to be in the list before the call.
        chat().addChat(worldLine(20, "ann", "hi all"));
        chat().onGlobalChat();
        EXPECT_EQ(banner->shown, c.banner ? std::vector<std::string>{"ann: hi all"} : std::vector<std::string>{});
        EXPECT_EQ(chat().mChatList().size(), before + 1);
    }
}

TEST_F(ChatControllerTest, AShownWindowTakesEveryEventAndAClosedOneNone) {
    MenuScreen menu;
    GameController::setScreen(&menu);
    std::vector<std::string> calls;
    auto line = worldLine(20, "ann", "private");

    // A window that exists but is not shown counts as closed: it gets no calls, and the world line
    // goes to the banner instead.
    chat().setMChatView(std::make_unique<RecordingWindow>(calls, false));  // built but closed
    chat().addChat(worldLine(20, "ann", "one"));
    chat().onGlobalChat();
    chat().onRecieveMessage(line);
    chat().onDeleteChat();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(banner->shown.size(), 1u);

    // Replacing the window destroys the closed one, which is where the first "released" in the
    // expected list comes from.
    chat().setMChatView(std::make_unique<RecordingWindow>(calls, true));
    chat().addChat(worldLine(20, "ann", "two"));
    chat().onGlobalChat();
    chat().onRecieveMessage(line);
    chat().responseGetHistorySuccessWithFriendId(20);
    chat().resetFriendChat();
    chat().onDeleteChat();
    EXPECT_EQ(banner->shown.size(), 1u);  // no banner while the window shows
    chat().releaseView();
    EXPECT_EQ(chat().mChatView(), nullptr);
    chat().releaseView();  // no window: nothing
    // The second addChat leaves no entry of its own; the world line reaches the window through
    // onGlobalChat. The last "released" comes from the first releaseView, and the second call adds
    // nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"released", "onGlobalChat", "onReceiveMessage private", "history 20",
                                               "resetChat", "onDeleteChat", "released"}));
}


TEST_F(ChatControllerTest, EachShowingBuildsTheWindowOnceAndOpensItsTab) {
    MenuScreen menu;
    WaitingRoom room;
    BossWaitingRoom boss;
    std::vector<std::string> calls;
    int made = 0;
    // The lambda holds calls and made by reference, so it is replaced with an empty maker before
    // the test ends. Each window it makes starts closed.
    ChatController::setWindowMaker([&] {
        ++made;
        return std::make_unique<RecordingWindow>(calls, false);
    });
    struct Case {
        const char* what;
        Screen* screen;
        std::function<void()> show;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"world tab over the main menu: the room's tab is off", &menu, [] { chat().showView(); },
         {"addToGLView", "showGlobalChat", "hideNowChat"}},
        {"world tab over a waiting room: its tab stays", &room, [] { chat().showView(); },
         {"addToGLView", "showGlobalChat"}},
        {"over a boss waiting room too", &boss, [] { chat().showView(); }, {"addToGLView", "showGlobalChat"}},
        {"the room's tab", &room, [] { chat().showNowChat(); }, {"addToGLView", "showNowChat"}},
        {"a conversation, even in a waiting room", &room, [] { chat().showWithFriendId(20, "ann"); },
         {"addToGLView", "showWithFriendId 20 ann", "hideNowChat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameController::setScreen(c.screen);
        calls.clear();
        // Closes the window left open by the case before, so that each showing has to call
        // addToGLView again. The clear after it drops the "closeDialog" entry this leaves.
        chat().hideChat();
        calls.clear();
        c.show();
        EXPECT_EQ(calls, c.calls);
    }
    EXPECT_EQ(made, 1) << "one window serves every showing";

    calls.clear();
    // The last case left the window open over the waiting room, so only the tab changes: no
    // addToGLView, but the room's tab is still hidden for a conversation.
    chat().showWithFriendId(21, "bob");  // already shown: not shown again
    EXPECT_EQ(calls, (std::vector<std::string>{"showWithFriendId 21 bob", "hideNowChat"}));

    chat().releaseView();  // a screen change
    chat().hideChat();     // no window: nothing
    chat().showView();
    EXPECT_EQ(made, 2) << "the next showing builds a new window";

    ChatController::setWindowMaker({});
    chat().releaseView();
    chat().showView();  // nobody makes windows: nothing happens
    EXPECT_EQ(chat().mChatView(), nullptr);
}

TEST_F(ChatControllerTest, ChatTimesFollowTheDatePatternOfTheTexts) {
    EXPECT_EQ(chat().mDateFormater(), "dd/MM/yyyy HH:mm") << "no text table chosen: the plain pattern";
    // The expected text is a UTC time, so the zone is fixed first; tzset makes the C library take
    // up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    // 1700000000999 ms is 1700000000 whole seconds, which is 22:13:20 UTC on 14 November 2023; the
    // pattern shows no seconds.
    EXPECT_EQ(chat().formatTime(1700000000999), "14/11/2023 22:13") << "milliseconds dropped, not rounded";
}

}  // namespace
}  // namespace tavix
