/*
 * Each fake screen overrides the callback interfaces it answers, and each call appends one line to
 * a journal shared by all screens. The stage owns the screens, registers makers for three of them
 * and makes each screen it shows the current one in GameController. Openings and callbacks land in
 * the same vector in call order, so a test can check a whole sequence with one comparison. Notices
 * and friends store resets are recorded apart from it, in public members of their own fakes.
 */
#pragma once
// Fakes for the login and system handler tests: screens that write every callback they get
// into one journal, the scene makers of the screens the handlers open, recorded notices and a
// recorded friends store. Main thread.

#include "core/GameController.h"
#include "core/Screen.h"
#include "core/ScreenScenes.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/Notices.h"
#include "handlers/SystemCallbacks.h"
#include "platform/engine/Layer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::testing::session {

using Journal = std::vector<std::string>;

// Gives a fake its name and its one way to write to the journal. The fakes inherit this
// constructor, so FakeStage::show can build each of them from the same two arguments.
class JournalScreen : public Screen {
public:
    JournalScreen(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    const std::string& name() const { return name_; }

protected:
    // The entry is the name, a dot and the text, as in "MainScreen.onGameConfig". Tests compare
    // whole strings, so a change of format breaks their expectations.
    void note(const std::string& what) { journal_.push_back(name_ + "." + what); }

private:
    std::string name_;
    // Not owned: the journal must outlive every screen that writes to it.
    Journal& journal_;
};

// A screen that answers no callback at all.
class SilentScreen : public JournalScreen {
public:
    using JournalScreen::JournalScreen;
};

// An argument follows the callback name after one space, so an empty notice still leaves a
// trailing space in the entry.
class FakeLoginScreen : public JournalScreen,
                        public OnLoginFail,
                        public OnRegisterInfoFail,
                        public OnRegisterInfoSuccessWithJson,
                        public HideMainView,
                        public ShowErrorMessage {
public:
    using JournalScreen::JournalScreen;
    void onLoginFail() override { note("onLoginFail"); }
    void onRegisterInfoFail(const std::string& notice) override { note("onRegisterInfoFail " + notice); }
    void onRegisterInfoSuccessWithJson(const std::string& json) override {
        note("onRegisterInfoSuccessWithJson " + json);
    }
    void hideMainView() override { note("hideMainView"); }
    void showErrorMessage(const std::string& text) override { note("showErrorMessage " + text); }
};

class FakeCreateCharacterScreen : public JournalScreen,
                                  public OnCreateCharacterSuccess,
                                  public OnChoseMagicSuccess,
                                  public ShowErrorMessage {
public:
    using JournalScreen::JournalScreen;
    void onCreateCharacterSuccess() override { note("onCreateCharacterSuccess"); }
    // Both arguments are kept, success first: (0, "already chosen") becomes "onChoseMagicSuccess 0
    // already chosen".
    void onChoseMagicSuccess(int success, const std::string& reason) override {
        note("onChoseMagicSuccess " + std::to_string(success) + " " + reason);
    }
    void showErrorMessage(const std::string& text) override { note("showErrorMessage " + text); }
};

class FakeMainScreen : public JournalScreen,
                       public OnGameConfig,
                       public InitMainScreenLayout,
                       public ShowErrorMessage,
                       public OnChangePassSuccess {
public:
    using JournalScreen::JournalScreen;
    void onChangePassSuccess() override { note("onChangePassSuccess"); }
    std::function<void()> whenGameConfig;  // the next step of the load chain, if any
    void onGameConfig() override {
        note("onGameConfig");
        // The callback is noted before the hook runs, so whatever the hook causes is listed after
        // it. The check is needed because calling an empty std::function throws.
        if (whenGameConfig) whenGameConfig();
    }
    void initMainScreenLayout() override { note("initMainScreenLayout"); }
    void showErrorMessage(const std::string& text) override { note("showErrorMessage " + text); }
};

class FakeRoomList : public JournalScreen, public OnDisconnectOnRoomWithMessage, public ShowErrorMessage {
public:
    using JournalScreen::JournalScreen;
    void onDisconnectOnRoomWithMessage(const std::string& text) override { note("onDisconnectOnRoomWithMessage " + text); }
    void showErrorMessage(const std::string& text) override { note("showErrorMessage " + text); }
};

// An object of this class passes a dynamic_cast to each interface it lists and to no other, so the
// base list decides which callbacks it can be found for.
class FakeBattle : public JournalScreen, public FinishGameByDisconnect, public OnShowStoryContent, public ShowErrorMessage {
public:
    using JournalScreen::JournalScreen;
    void finishGameByDisconnect() override { note("finishGameByDisconnect"); }
    void onShowStoryContent() override { note("onShowStoryContent"); }
    void showErrorMessage(const std::string& text) override { note("showErrorMessage " + text); }
};

class FakeSocial : public JournalScreen, public SocialShowErrorJoinRoom, public ShowErrorMessage {
public:
    using JournalScreen::JournalScreen;
    void socialShowErrorJoinRoom(const std::string& text) override { note("socialShowErrorJoinRoom " + text); }
    void showErrorMessage(const std::string& text) override { note("showErrorMessage " + text); }
};

class FakeWorkshop : public JournalScreen, public ShowErrorMessage {
public:
    using JournalScreen::JournalScreen;
    void showErrorMessage(const std::string& text) override { note("showErrorMessage " + text); }
};

class FakeShop : public JournalScreen, public OnSysPlayerInfo {
public:
    using JournalScreen::JournalScreen;
    void onSysPlayerInfo() override { note("onSysPlayerInfo"); }
};

class FakeTutorial : public JournalScreen, public OnFinishTutorial {
public:
    using JournalScreen::JournalScreen;
    void onFinishTutorial(const std::string& text) override { note("onFinishTutorial " + text); }
};

// Owns the fake screens; its makers open the login screen, the main menu and character
// creation as the real ones would: the new screen becomes current while its scene is built.
class FakeStage {
public:
    explicit FakeStage(Journal& journal) : journal_(journal) {
        using Kind = ScreenScenes::Kind;
        // The makers capture this, so they must not be called once the stage is gone; the
        // destructor resets ScreenScenes.
        ScreenScenes::install(Kind::LoginScreen, [this] { return open<FakeLoginScreen>("LoginScreen"); });
        ScreenScenes::install(Kind::MainScreen, [this] { return open<FakeMainScreen>("MainScreen"); });
        ScreenScenes::install(Kind::CreateCharacterScreen,
                              [this] { return open<FakeCreateCharacterScreen>("CreateCharacterScreen"); });
        // The replacer ignores the scene it gets. The fake screen is already current by then,
        // because open() calls show() before it returns a scene.
        GameController::setSceneReplacer([](std::shared_ptr<platform::Scene>) {});
    }
    // The body runs before the members are destroyed, so GameController lets go of the current
    // screen while that screen still exists.
    ~FakeStage() {
        ScreenScenes::reset();
        GameController::setScreen(nullptr);
    }
    // The makers hold the address of this one stage, so they would go on opening screens in it and
    // not in a copy.
    FakeStage(const FakeStage&) = delete;
    FakeStage& operator=(const FakeStage&) = delete;

    // A screen made by the test, current at once.
    template <class T>
    T& show(const std::string& name) {
        auto screen = std::make_unique<T>(name, journal_);
        // The reference is taken before the pointer is moved. The screen itself stays at its
        // address, also when the vector grows, so the result stays valid until the stage is
        // destroyed, even after another screen becomes current.
        T& made = *screen;
        screens_.push_back(std::move(screen));
        GameController::setScreen(&made);
        return made;
    }
    template <class T>
    T* current() const {
        // Gives null when there is no current screen or when it is not a T, so a test can also use
        // it to check which kind of screen is open.
        return dynamic_cast<T*>(GameController::getScreen());
    }
    std::function<void(FakeMainScreen&)> onMainScreenOpened;  // the main menu starts its load chain here

private:
    template <class T>
    std::shared_ptr<platform::Scene> open(const std::string& name) {
        // Noted before the screen becomes current and before the hook, so "MainScreen opened"
        // comes ahead of the entries the load chain adds.
        journal_.push_back(name + " opened");
        T& screen = show<T>(name);
        // A plain if would not compile for the other screens, as the hook takes a FakeMainScreen&.
        if constexpr (std::is_same_v<T, FakeMainScreen>) {
            if (onMainScreenOpened) onMainScreenOpened(screen);
        }
        // The scene is not given the screen, which stays owned by screens_.
        return platform::Scene::create();
    }

    Journal& journal_;
    std::vector<std::unique_ptr<Screen>> screens_;
};

// Alerts are kept whole, with their button callback, so a test can press a button later by calling
// onButton on the recorded alert.
class RecordingNotices : public Notices {
public:
    void makeText(const std::string& text, int seconds) override {
        // "Saved" shown for 2 seconds is kept as "Saved (2 s)", so one comparison checks both the
        // text and the duration.
        toasts.push_back(text + " (" + std::to_string(seconds) + " s)");
    }
    void showAlert(Alert alert) override { alerts.push_back(std::move(alert)); }
    std::vector<std::string> toasts;
    std::vector<Alert> alerts;
};

// Counts the calls and clears nothing, so a test can tell no reset, one reset and repeated resets
// apart.
class RecordingFriendStore : public FriendStoreReset {
public:
    void resetForNewLogin() override { ++resets; }
    int resets = 0;
};

}  // namespace tavix::testing::session
