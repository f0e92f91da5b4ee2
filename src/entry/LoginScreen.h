#pragma once
// The login screen: draws nothing itself; it lays the login form over the game view, runs the
// resource update (off the main thread, polled every 2.0 s) unless a game-server connection is
// open or the player has signed out, hands over to the form once the update has ended with its
// index read and every file the host answered with whole (files the host does not have fall
// back; an update that broke off shows its failure with Retry), and passes the login handlers'
// callbacks on to the form. With the servers out of reach the first-run screen replaces it on
// the next frame. No world-chat banner shows over it. Main thread.

#include "core/ScreenLayer.h"
#include "core/social/ChatController.h"
#include "handlers/LoginCallbacks.h"

#include <memory>

namespace tavix {
class ResourceUpdate;
struct ResourceUpdateResult;
namespace platform {
class Scene;
}
}  // namespace tavix

namespace tavix::entry {

class LoginPaperView;

class LoginScreen final : public ScreenLayer,
                          public OnLoginFail,
                          public OnRegisterInfoFail,
                          public OnRegisterInfoSuccessWithJson,
                          public ShowErrorMessage,
                          public HideMainView,
                          public QuietForWorldChat {  // no world-chat banner over the login
public:
    static constexpr double kProgressInterval = 2.0;
    static constexpr const char* kThemeMusic = "nhacnen.mp3";

    LoginScreen();
    ~LoginScreen() override;
    static std::shared_ptr<platform::Scene> scene();

    void showWelCome();
    void closeWelcome();
    void closePopup();
    void onConnectFail();
    void connectServerAndInitResource();
    void updatePercent();

    // Login handler callbacks.
    void onLoginFail() override;
    void onRegisterInfoFail(const std::string& notice) override;
    void onRegisterInfoSuccessWithJson(const std::string& activationData) override;
    void showErrorMessage(const std::string& text) override;
    void hideMainView() override;

    void onExit() override;

private:
    void initView();
    void onUpdateFinished(const ResourceUpdateResult& result);
    void stopUpdate();

    std::shared_ptr<LoginPaperView> loginView_;
    std::shared_ptr<ResourceUpdate> update_;
    bool loadResourceCompleted_ = false;

public:
    // The part of this class's interface that only the tests use.
    LoginPaperView* loginView() const { return loginView_.get(); }
    bool loadResourceCompleted() const { return loadResourceCompleted_; }
    bool updateRunning() const { return update_ != nullptr; }

    // The rest of this class's interface, which the game does not use.
    // A fresh game-server connection through the login form, which listens for its outcome.
    void connectToServer();
};

}  // namespace tavix::entry
