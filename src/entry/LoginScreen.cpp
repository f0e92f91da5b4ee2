/*
 * Brings the player from start-up to a usable login form. The constructor builds the form, then
 * either starts the resource update or, with no server in reach, schedules the move to another
 * screen. Two signals drive a running update: a timed poll and the update's own finish callback.
 * Both end in updatePercent, and loadResourceCompleted_ lets the hand-over to the form happen once
 * only. The login callbacks at the end pass results on to the form, which must therefore exist
 * before anything else runs.
 */
#include "entry/LoginScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ScreenScenes.h"
#include "core/resources/ResourceCache.h"
#include "core/resources/ResourceUpdate.h"
#include "entry/EntryNetwork.h"
#include "entry/LoginPaperView.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "net/GlobalService.h"
#include "platform/engine/Layer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace tavix::entry {

using namespace platform;

namespace {
constexpr const char* kProgressKey = "resource-progress";
constexpr const char* kConnectFailKey = "connect-fail";
constexpr const char* kClosePopupKey = "close-popup";
}  // namespace

std::shared_ptr<Scene> LoginScreen::scene() { return ScreenLayer::scene<LoginScreen>(); }

LoginScreen::LoginScreen() {
    // The form comes first: showWelCome and the update's callbacks use loginView_ without a null
    // check.
    initView();
    showWelCome();
    if (serversReachable()) {
        if (!GameController::getGameLogout()) connectServerAndInitResource();
    } else {
        // The other screen is opened from a scheduled call, so this one is fully built before it
        // is replaced.
        schedule(kConnectFailKey, [this](float) { onConnectFail(); });
    }
    GameController::removeInviteTransactionPopup();
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

// Stops the update also for a screen that goes without onExit; a second stop finds nothing left to
// do.
LoginScreen::~LoginScreen() { stopUpdate(); }

void LoginScreen::onExit() {
    stopUpdate();
    ScreenLayer::onExit();
}

void LoginScreen::initView() {
    loginView_ = std::make_shared<LoginPaperView>();
    loginView_->setRetryAction([this] { connectServerAndInitResource(); });
    addView(loginView_);
}

void LoginScreen::showWelCome() {
    if (GameController::getAlreadyShowWelcome() != 0)
        loginView_->showInput();
    else
        loginView_->showLoading();
}

void LoginScreen::connectServerAndInitResource() {
    // With a connection open no update starts, so loadResourceCompleted_ stays false and the form
    // stays as showWelCome left it.
    if (GlobalService::isConnected()) return;
    // Retry comes through here too: the earlier update and its poll must be gone before new ones
    // take their places.
    stopUpdate();
    ResourceUpdate::Listener listener;
    listener.onServerAddress = [](const std::optional<ServerAddress>& address) {
        // Only a strictly read address is used; without one the login fails on the
        // connection-failure road instead of trying some earlier or half-read address.
        auto& service = GlobalService::getInstance();
        service.setHostName(address ? address->host : std::string());
        service.setHostPort(address ? address->port : 0);
    };
    // The update can finish after this screen is gone, so the guard is asked before the captured
    // pointer is used.
    listener.onFinished = [this, self = ui::LifeGuard(*this)](const ResourceUpdateResult& result) {
        if (self.alive()) onUpdateFinished(result);
    };
    update_ = ResourceUpdate::start(std::move(listener));
    schedule(kProgressKey, [this](float) { updatePercent(); }, kProgressInterval);
}

// May be called at any time and repeatedly. The listener is silenced before the pointer is
// dropped, so an update still at work no longer reports here.
void LoginScreen::stopUpdate() {
    if (update_) update_->stopListening();
    update_.reset();
    unschedule(kProgressKey);
}

void LoginScreen::onUpdateFinished(const ResourceUpdateResult& result) {
    if (loadResourceCompleted_) return;
    // No index to be had, or a file that did not arrive whole (files the host does not have
    // only fall back): the player is told, and Retry fetches what is missing.
    if (!result.succeeded()) {
        stopUpdate();
        GameController::writeCLog("RESOURCES NOT UPDATED");
        loginView_->showUpdateFailed(GameResources::textOf("UPDATE_FAILED"));
        return;
    }
    updatePercent();  // at once, not at the next poll
}

void LoginScreen::updatePercent() {
    if (!update_ || loadResourceCompleted_) return;
    const ResourceUpdate::Progress progress = update_->updatePercent();
    if (!progress.complete) {
        // Nothing is written until the update has started, so the label does not show a percentage
        // without meaning.
        if (!progress.started) return;
        if (auto* label = loginView_->txtPercent())
            label->setText(ResourceUpdate::progressText(GlobalService::VERSION(), progress.percent));
        return;
    }
    // From here the poll is off and the flag turns away any later call, whichever of the two
    // signals came first.
    unschedule(kProgressKey);
    loadResourceCompleted_ = true;
    GameController::writeCLog("RESOURCES UP TO DATE");
    loginView_->showInput();
    // Both branches set the resource folder before checkSaveLogin; the first showing also records
    // the welcome, starts the music and removes the percentage label.
    if (GameController::getAlreadyShowWelcome() == 0) {
        closeWelcome();
    } else {
        ResourceCache::setResourceFolderContents();
        loginView_->checkSaveLogin();
    }
}

void LoginScreen::closeWelcome() {
    // The label goes 0.1 s later, from a scheduled call, while the form is already open for input.
    scheduleOnce(kClosePopupKey, [this](float) { closePopup(); }, 0.1);
    ResourceCache::setResourceFolderContents();
    loginView_->checkSaveLogin();
    loginView_->showInput();
    GameController::setAlreadyShowWelcome(1);
    GameController::playMusic(kThemeMusic);
}

void LoginScreen::closePopup() {
    unschedule(kClosePopupKey);
    if (auto* label = loginView_->txtPercent()) label->removeFromSuperview();
}

void LoginScreen::onConnectFail() {
    // The call was scheduled to repeat, so it is cancelled before the screen changes.
    unschedule(kConnectFailKey);
    GameController::openScreen(ScreenScenes::Kind::InformationScreen);
}

void LoginScreen::onLoginFail() { loginView_->onLoginFail(); }

void LoginScreen::onRegisterInfoFail(const std::string& notice) { showErrorMessage(notice); }

void LoginScreen::onRegisterInfoSuccessWithJson(const std::string& activationData) {
    loginView_->onRegisterInfoSuccessWithJson(activationData);
}

void LoginScreen::showErrorMessage(const std::string& message) {
    if (auto notices = Notices::installed()) notices->makeText(message, 2);
    // The overlay goes even when no notice could be shown, so the form can be used again.
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

void LoginScreen::hideMainView() { loginView_->setHidden(true); }

// The rest of this class's interface, which the game does not use.

void LoginScreen::connectToServer() { loginView_->connectToServer(); }

}  // namespace tavix::entry
