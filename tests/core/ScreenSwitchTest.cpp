/*
 * Checks how GameController changes screens: the chat window is released, the shared empty scene
 * is passed, and then the new scene comes. Two of the tests put a recorder in the place of the
 * real scene change and compare the order of events in log_. The third runs real scenes through a
 * headless Director and checks that the old screen takes its views and slots with it. The makers
 * in ScreenScenes are reset before and after each test, so none installed here reaches another
 * test.
 */
#include "CoreTestSupport.h"

#include "core/ScreenLayer.h"
#include "core/ScreenScenes.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace tavix {
namespace {

using platform::Scene;

// Notes its release in the shared log, so that the place of this step among the scene changes can
// be checked. It does not own the log, which must still exist at each releaseView.
struct FakeChat : ChatWindow {
    std::vector<std::string>* log;
    explicit FakeChat(std::vector<std::string>* l) : log(l) {}
    void releaseView() override { log->push_back("release chat"); }
};

// A screen that lays one view over the game view and notes who is current when it leaves.
class TestScreen : public ScreenLayer {
public:
    // One view is laid at once and the other is only kept, so the test can check that a leaving
    // screen takes both kinds along.
    explicit TestScreen(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {
        panel = std::make_shared<platform::ui::View>(platform::Rect(0, 0, 10, 10));
        addView(panel);
        dialog = std::make_shared<platform::ui::View>(platform::Rect(0, 0, 480, 320));
        keepView(dialog);  // shown later
    }
    // The current screen is asked for before the base class handles the exit, so the note shows
    // the state at the moment of leaving. The cast gives null both for no screen and for a screen
    // of another type; either is noted as "none".
    void onExit() override {
        auto* current = dynamic_cast<TestScreen*>(GameController::getScreen());
        log_->push_back(name_ + " leaves, current " + (current ? current->name_ : "none"));
        ScreenLayer::onExit();
    }
    static std::shared_ptr<Scene> scene(std::string name, std::vector<std::string>* log) {
        return ScreenLayer::scene<TestScreen>(std::move(name), log);
    }
    // Public, so that a test can watch the views through weak pointers after the screen has gone.
    std::shared_ptr<platform::ui::View> panel;
    std::shared_ptr<platform::ui::View> dialog;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

class ScreenSwitchTest : public testing::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        CoreServices::setChatWindow(std::make_shared<FakeChat>(&log_));
        ScreenScenes::reset();
    }
    void TearDown() override {
        ScreenScenes::reset();
        CoreFixture::TearDown();
    }
    // Sends scene changes to the log instead of the Director, and installs makers for the four
    // scenes that the room tests can reach. Both the recorder and the makers refer to this
    // fixture.
    void recordScenes() {
        GameController::setSceneReplacer([this](std::shared_ptr<Scene> scene) {
            // A scene is recognised by its pointer. Looking up a kind that has not been made yet
            // adds a null entry to made_, which matches no real scene.
            if (scene == GameController::emptyScene())
                log_.push_back("empty scene");
            else
                for (auto kind : {"room", "boss room", "waiting", "boss waiting"})
                    if (scene == made_[kind]) log_.push_back(kind);
        });
        using Kind = ScreenScenes::Kind;
        const std::pair<Kind, const char*> kinds[] = {{Kind::RoomScreen, "room"},
                                                      {Kind::RoomBossScreen, "boss room"},
                                                      {Kind::WaitingScreen, "waiting"},
                                                      {Kind::WaitingBossScreen, "boss waiting"}};
        // Each maker stores its scene in made_ before returning it, so the recorder already knows
        // the scene when it arrives. The name gets its own initialiser because C++17 does not let
        // a lambda capture a structured binding directly.
        for (auto [kind, name] : kinds)
            ScreenScenes::install(kind, [this, name = std::string(name)] { return made_[name] = Scene::create(); });
    }
    std::vector<std::string> log_;
    std::map<std::string, std::shared_ptr<Scene>> made_;
};

TEST_F(ScreenSwitchTest, ChangeScreenReleasesTheChatWindowThenPassesThroughTheSharedEmptyScene) {
    recordScenes();
    // Taken before the change, to be compared with the empty scene afterwards.
    auto first = GameController::emptyScene();
    GameController::setRoomID(3);
    GameController::setGameChannelId(3);
    GameController::backToRoomScreen();
    EXPECT_EQ(log_, (std::vector<std::string>{"release chat", "empty scene", "room"}));
    EXPECT_EQ(GameController::emptyScene(), first) << "one empty scene for the whole run";
}

TEST_F(ScreenSwitchTest, BackToRoomsPicksTheChannelBossFirst) {
    recordScenes();
    struct Case {
        int boss, game, room;
        const char* roomList;
        const char* waiting;
    };
    // A room equal to the boss channel leads to the boss screens, and one equal to the game
    // channel to the plain ones. With -1 for all three both comparisons hold, and the boss wins
    // because it is asked first. Room 0 matches neither.
    const Case cases[] = {
        {5, 3, 3, "room", "waiting"},
        {5, 3, 5, "boss room", "boss waiting"},
        {5, 3, 0, nullptr, nullptr},
        {-1, -1, -1, "boss room", "boss waiting"},
        {-1, -1, 0, nullptr, nullptr},  // before the lobby list
    };
    for (const auto& c : cases) {
        GameController::setBossChannelId(c.boss);
        GameController::setGameChannelId(c.game);
        GameController::setRoomID(c.room);
        log_.clear();
        GameController::backToRoomScreen();
        GameController::backToWaitingScreen();
        std::vector<std::string> expected;
        // Two calls with three events each. Without a match the expected list stays empty: not
        // even the chat window is released.
        if (c.roomList) expected = {"release chat", "empty scene", c.roomList, "release chat", "empty scene", c.waiting};
        EXPECT_EQ(log_, expected) << c.boss << " " << c.game << " " << c.room;
    }
}

TEST_F(ScreenSwitchTest, TheNewScreenIsCurrentWhileTheOldOneLeavesAndTheOldOneTakesItsViewsAndSlots) {
    auto& director = platform::Director::instance();
    ASSERT_TRUE(director.start({.headless = true}));
    director.reset();
    // The window is shared, so views left by earlier tests must go before the views are counted
    // below.
    platform::ui::Window::shared().reset();
    ScreenScenes::install(ScreenScenes::Kind::MainScreen, [this] { return TestScreen::scene("main", &log_); });
    director.runWithScene(TestScreen::scene("login", &log_));
    director.drawFrame();
    auto* login = dynamic_cast<TestScreen*>(GameController::getScreen());
    ASSERT_NE(login, nullptr);
    // Weak pointers, since a shared one held by the test would itself keep the views alive and
    // hide whether the screen let them go.
    const std::weak_ptr<platform::ui::View> loginPanel = login->panel;
    const std::weak_ptr<platform::ui::View> loginDialog = login->dialog;
    EXPECT_EQ(login->dialog->superview(), nullptr) << "kept, not laid";
    // The test lays the kept dialog itself, so the screen must also remove a view that it did not
    // lay.
    platform::ui::Window::shared().engineView().addSubview(login->dialog);  // the dialog shows
    const platform::ui::LifeGuard loginLife(*login);
    GameController::setSocialScreen(login);
    EXPECT_EQ(login->panel->superview(), &platform::ui::Window::shared().engineView());

    // The log checked below holds a single "release chat", so this refused call did not release
    // the chat window either.
    EXPECT_FALSE(GameController::openScreen(ScreenScenes::Kind::SocialScreen)) << "no maker: nothing changes";
    EXPECT_TRUE(GameController::openScreen(ScreenScenes::Kind::MainScreen));
    // The way leads through the empty scene, so two frames are drawn before the result is checked.
    director.drawFrame();
    director.drawFrame();
    EXPECT_EQ(log_, (std::vector<std::string>{"release chat", "login leaves, current main"}));
    auto* main = dynamic_cast<TestScreen*>(GameController::getScreen());
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main, login);
    EXPECT_EQ(GameController::getSocialScreen(), nullptr) << "the old screen emptied every slot naming it";
    EXPECT_TRUE(loginPanel.expired()) << "its view left the game view with it";
    EXPECT_TRUE(loginDialog.expired()) << "and its dialog";
    EXPECT_FALSE(loginLife.alive());
    EXPECT_EQ(platform::ui::Window::shared().engineView().subviews().size(), 1u) << "only the main screen's view";

    director.reset();  // the main screen's scene goes: no slot may keep naming it
    EXPECT_EQ(GameController::getScreen(), nullptr);
    EXPECT_TRUE(platform::ui::Window::shared().engineView().subviews().empty());
    platform::ui::Window::shared().reset();
}

}  // namespace
}  // namespace tavix
