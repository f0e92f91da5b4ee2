#pragma once
// The entry tests' fixture: the screens without a window, with a recording connection, busy
// overlay and notices, and scene makers that record what opens next.

#include "core/CoreTestSupport.h"
#include "support/Pump.h"

#include "core/ConfigController.h"
#include "core/GameController.h"
#include "core/social/FriendController.h"
#include "handlers/EventController.h"
#include "core/ScreenScenes.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/MoneyWaits.h"
#include "handlers/Notices.h"
#include "entry/LoginPaperView.h"
#include "net/GlobalService.h"
#include "net/IMobileClient.h"
#include "net/Message.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scheduler.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/Timers.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavix::testing {

using entry::LoginPaperView;

class RecordingClient final : public IMobileClient {
public:
    bool isConnected() const override { return connected; }
    void setHandler(IMessageListener*) override {}
    // Returning true means the attempt has started, not that it succeeded: connected stays false
    // until the test sets it and calls the connect handler, or reports a failure.
    bool connectToHost(const std::string& host, std::uint16_t port) override {
        calls.push_back("connect " + host + ":" + std::to_string(port));
        return true;
    }
    void sendMessage(Message message) override { sent.push_back(std::move(message)); }
    void close() override { calls.push_back("close"); }
    // Unlike close(), this also clears connected, so a form that drops a leftover connection then
    // sees none.
    void manualDisconnect() override {
        calls.push_back("manual disconnect");
        connected = false;
    }
    // The counter goes up before it is used, so the first wait is number 1, the next 2, and 0 is
    // never handed out at the start. Numbers are not reused after a wait ends.
    std::uint64_t beginPlayerWait(PlayerWait kind) override {
        playerWaits[++lastWait] = kind;
        return lastWait;
    }
    void endPlayerWait(std::uint64_t wait) override { playerWaits.erase(wait); }
    bool connected = false;
    std::vector<std::string> calls;
    std::vector<Message> sent;
    std::map<std::uint64_t, PlayerWait> playerWaits;  // the player's open waits
    std::uint64_t lastWait = 0;                        // the number of the last one begun
};

struct RecordingOverlay final : LoginLoadingView {
    // Counts each call, even when the overlay is already shown, so repeated shows can be told from
    // one.
    void showLoading() override { shown = true, ++shows; }
    void hideLoading() override { shown = false; }
    void changeText(std::string text) override { captions.push_back(std::move(text)); }
    bool shown = false;
    int shows = 0;
    std::vector<std::string> captions;
};

struct RecordingNotices final : Notices {
    // Text and duration share one string: "refused" for 2 seconds is recorded as "refused/2".
    void makeText(const std::string& text, int seconds) override { toasts.push_back(text + "/" + std::to_string(seconds)); }
    void showAlert(Alert alert) override { alerts.push_back(alert.message); }
    std::vector<std::string> toasts, alerts;
};

// The language request the form sends goes out on the game connection, as in the executable.
struct ConnectionRequests final : ServerRequests {
    void setLanguageForApp(std::string_view code) override { GlobalService::getInstance().setLanguageForApp(code); }
    void getCharacter(int playerId) override { GlobalService::getInstance().getCharacter(playerId); }
    std::string version() const override { return GlobalService::VERSION(); }
};

class EntryFixture : public testing::CoreFixture {
protected:
    // The base fixture is set up first, and the resets come before the installs, which they could
    // otherwise undo.
    void SetUp() override {
        CoreFixture::SetUp();
        platform::MainQueue::reset();
        platform::Scheduler::instance().reset();
        platform::ui::Window::shared().reset();
        platform::ui::Animator::reset();
        platform::Timers::reset();
        ConfigController::reset();
        EventController::reset();
        FriendController::reset();
        CoreServices::setServerRequests(std::make_shared<ConnectionRequests>());
        // Requests made through GlobalService now end in client_.sent, including those
        // ConnectionRequests forwards.
        GlobalService::getInstance().setSession(&client_);
        MoneyWaits::endAll();  // none of an earlier test's
        // Set anew for every test, since a finished resource update changes them, for example to
        // port 4100.
        GlobalService::getInstance().setHostName("127.0.0.1");
        GlobalService::getInstance().setHostPort(4000);
        LoginLoadingView::install(overlay_);
        Notices::install(notices_);
        ScreenScenes::reset();
        for (auto kind : {ScreenScenes::Kind::InformationScreen, ScreenScenes::Kind::LoginScreen,
                          ScreenScenes::Kind::MainScreen, ScreenScenes::Kind::CreateCharacterScreen,
                          ScreenScenes::Kind::RoomScreen, ScreenScenes::Kind::RoomBossScreen,
                          ScreenScenes::Kind::TutorialScreen, ScreenScenes::Kind::MarketScreen,
                          ScreenScenes::Kind::UpgradeMenuScreen, ScreenScenes::Kind::FlaeMarketScreen,
                          ScreenScenes::Kind::SocialScreen})
            ScreenScenes::install(kind, [this, kind] {
                opened_.push_back(kind);
                return platform::Scene::create();
            });
        // Drops the next scene, so no screen change really happens; a test that needs the scene
        // installs its own replacer.
        GameController::setSceneReplacer([](std::shared_ptr<platform::Scene>) {});
        // The .invalid domain is reserved and never resolves, so an update cannot reach a real
        // host. Update tests overwrite both settings with a local one.
        platform::Settings::setString("RESOURCE_HOST_EN", "http://resources.invalid");
        platform::Settings::setString("RESOURCE_HOST_VN", "http://resources.invalid");
    }
    void TearDown() override {
        // The form goes first, while the connection, overlay and notices it used are still
        // installed.
        form_.reset();
        // Typed names outlive the form that failed to connect, so without this they would show up
        // in the next test's form.
        LoginPaperView::forgetFailedAttempt();
        platform::Reachability::setOverride(std::nullopt);
        GlobalService::getInstance().setConnectOKListener(nullptr);
        GlobalService::getInstance().setConnectFailListener(nullptr);
        MoneyWaits::endAll();
        // GlobalService holds a plain pointer to client_, which dies with the fixture.
        GlobalService::getInstance().setSession(nullptr);
        GameController::setSceneReplacer({});
        ScreenScenes::reset();
        LoginLoadingView::install(nullptr);
        Notices::install(nullptr);
        platform::ui::Animator::reset();
        platform::ui::Window::shared().reset();
        platform::Timers::reset();
        platform::Scheduler::instance().reset();
        platform::MainQueue::reset();
        CoreFixture::TearDown();
    }

    // Built on first use, so a test can save a login or choose a language beforehand. After
    // form_.reset() the next call builds a new form, and references to the old one are no longer
    // valid.
    LoginPaperView& form() {
        if (!form_) form_ = std::make_shared<LoginPaperView>();
        return *form_;
    }
    // The commands and text fields of every request sent so far.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        // Each message is copied because reading consumes its fields; the recorded one stays whole
        // for the next call.
        for (Message message : client_.sent) {
            // Every field is read as text, so this suits requests made of strings alone. Command
            // 102 with "beta8", "new" and an empty field gives "102 beta8 new ", the trailing
            // space marking the empty one.
            std::string line = std::to_string(message.commandId());
            while (message.available()) line += " " + message.readUTF();
            out.push_back(line);
        }
        return out;
    }
    void runAnimations() {
        // 120 frames of 1/60 second make two seconds, longer than the form's one-second entrance,
        // and small steps leave frames for animations started when another ends.
        for (int i = 0; i < 120; ++i) platform::ui::Animator::update(1.0 / 60);
    }

    RecordingClient client_;
    std::shared_ptr<RecordingOverlay> overlay_ = std::make_shared<RecordingOverlay>();
    std::shared_ptr<RecordingNotices> notices_ = std::make_shared<RecordingNotices>();
    // Grows in opening order until the test clears it.
    std::vector<ScreenScenes::Kind> opened_;
    std::shared_ptr<LoginPaperView> form_;
};

}  // namespace tavix::testing
