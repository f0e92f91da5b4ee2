// Login and connection handlers: the client information's answer, login success and failure,
// registration, character creation with the game-type exchange, the element choice, the
// password change, the server's error text and the end of a connection.

#include "handlers/LoginHandlers.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/ScreenScenes.h"
#include "core/SettingsKeys.h"
#include "core/model/Player.h"
#include "handlers/HandlerFrame.h"
#include "handlers/InAppPurchaseHelper.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/MoneyWaits.h"
#include "handlers/SessionMessages.h"
#include "net/GlobalService.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/ui/Window.h"

#include <mutex>
#include <optional>

namespace tavix {
namespace {

using platform::consoleDebug;
using platform::consoleWarning;

// Runs on the main thread: at once when already there, else queued without waiting.
void onMainThread(std::function<void()> work) {
    if (platform::MainQueue::isMainThread())
        work();
    else
        HandlerFrame::handOver(std::move(work));
}

std::shared_ptr<Player> ownPlayer() {
    if (!UIController::myInfo()) UIController::setMyInfo(nullptr);  // creates the empty record
    return UIController::myInfo();
}

// The login answer read by saveUserInfoWithMessage, until onLoginSuccess hands it over.
// Both run on the reader thread, one right after the other.
struct PendingLoginAnswer {
    std::mutex mutex;
    std::optional<LoginSuccessData> data;
};

PendingLoginAnswer& pendingLoginAnswer() {
    static PendingLoginAnswer instance;
    return instance;
}

std::mutex friendStoreMutex;
std::shared_ptr<FriendStoreReset> friendStore;

}  // namespace

// ---- companions (main thread)

void LoginHandlers::loginSuccess(const LoginSuccessData& answer) {
    auto player = ownPlayer();
    player->setIDDB(answer.playerId);
    player->setUsername(answer.userName);
    UIController::setSessionKey(answer.sessionKey);
    // The password this login was sent with; it stays in memory with the player record.
    player->userProfile().setPassOld(SessionRequests::loginPassword());
    SessionRequests::forgetLoginPassword();

    // Now that the server has accepted it, the login is remembered: the name in the settings,
    // the password only in a real secret store.
    GameController::saveLogin(GameController::getUserName(), GameController::getPassword(), true);

    if (auto store = FriendStoreReset::installed()) store->resetForNewLogin();
    ObjectRegistry::getInstance().sellingItemList().clear();
    MoneyWaits::endAll();  // a request of an earlier connection (one closed without a word) waits no more
    GameController::setHaveJustLogin(true);
    // A new session: a disconnect text kept from an earlier one must not decide how the next
    // connection loss is shown.
    GameController::setError(std::nullopt);
    InAppPurchaseHelper::sharedHelper().onLoginSucceeded();  // receipts held for a login go now
}

void LoginHandlers::loginFail() {
    consoleDebug("login fail");
    SessionRequests::forgetLoginPassword();  // a refused password is kept nowhere
    GameController::openScreen(ScreenScenes::Kind::LoginScreen);
    if (auto* screen = HandlerFrame::screenAnswering<OnLoginFail>()) screen->onLoginFail();
}

void LoginHandlers::registerInfoSuccess(const RegisterInfoData& answer) {
    HandlerFrame::toast(answer.notice);
    if (auto* screen = HandlerFrame::screenAnswering<OnRegisterInfoSuccessWithJson>())
        screen->onRegisterInfoSuccessWithJson(answer.activationData);
}

void LoginHandlers::registerInfoFail(const std::string& notice) {
    if (auto* screen = HandlerFrame::screenAnswering<OnRegisterInfoFail>()) screen->onRegisterInfoFail(notice);
}

void LoginHandlers::showErrorController(const std::string& text) {
    MoneyWaits::serverError();  // the refusal of what has no answer of its own
    try {
        GameController::writeCLog(text);  // the client log escapes what could break a line
        Screen* target = GameController::getUpgradeScreen();
        if (target == nullptr) {
            if (Screen* social = GameController::getSocialScreen()) {
                if (auto* screen = HandlerFrame::answering<SocialShowErrorJoinRoom>(social))
                    screen->socialShowErrorJoinRoom(text);
                target = social;
            } else {
                target = GameController::getScreen();
            }
        }
        if (auto* screen = HandlerFrame::answering<ShowErrorMessage>(target)) screen->showErrorMessage(text);
    } catch (const std::exception&) {
        consoleWarning("Error: showErrorController");
    }
}

void LoginHandlers::CreateCharacter() { GameController::openScreen(ScreenScenes::Kind::CreateCharacterScreen); }

void LoginHandlers::CreateCharacterSuccess() { GlobalService::getInstance().setGameType(17); }

void LoginHandlers::CreateCharacter(const std::string& reason) {
    if (auto* screen = HandlerFrame::screenAnswering<ShowErrorMessage>()) screen->showErrorMessage(reason);
}

void LoginHandlers::onChoseMagicController(const ChoseMagicData& answer) {
    if (auto* screen = HandlerFrame::screenAnswering<OnChoseMagicSuccess>())
        screen->onChoseMagicSuccess(answer.success, answer.reason);
}

void LoginHandlers::onChangePassController(const ChangePassData& answer) {
    if (answer.result == 1) {
        // Accepted: the new password replaces the remembered one (only in a real secret store).
        GameController::saveCredential(settings_keys::PASSWORD, GameController::getNewPassword());
        GameController::setNewPassword("");
    }
    HandlerFrame::showAlertViewWithMessage(answer.text);
    if (answer.result == 1)
        if (auto* screen = HandlerFrame::screenAnswering<OnChangePassSuccess>()) screen->onChangePassSuccess();
}

void LoginHandlers::onSetGameTypeController(const GameTypeData& answer) {
    answer.applyTo(*ownPlayer());
    if (auto* screen = HandlerFrame::screenAnswering<OnCreateCharacterSuccess>()) {
        screen->onCreateCharacterSuccess();  // character creation goes on to the element choice
        return;
    }
    if (auto* screen = HandlerFrame::screenAnswering<HideMainView>()) screen->hideMainView();
    GameController::openScreen(ScreenScenes::Kind::MainScreen);
}

std::string LoginHandlers::getDisconnectMessage() {
    consoleDebug("getDisconnectMessage");  // the stored text comes from the server and is not logged
    return disconnectMessageFor(GameController::getError(),
                                GameResources::textOf("DISCONNECT_MESSAGE"));
}

void LoginHandlers::onDisconnectController() {
    InAppPurchaseHelper::sharedHelper().onConnectionEnded();
    MoneyWaits::endAll();  // nothing more is answered on this connection
    // Nor is what the busy overlay waits for: it goes, so that the notice below takes the touch.
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
    if (auto player = UIController::myInfo()) player->resetPlayer();
    GameController::setHaveJustDisconnect(true);

    const auto error = GameController::getError();
    if (error && error->empty()) {
        // The player signed out or changed the password: back to the login without a word.
        GameController::openScreen(ScreenScenes::Kind::LoginScreen);
    } else {
        const std::string text = getDisconnectMessage();
        if (auto* screen = HandlerFrame::screenAnswering<OnDisconnectOnRoomWithMessage>()) {
            screen->onDisconnectOnRoomWithMessage(text);
        } else {
            if (platform::ui::Window::isIgnoringInteractionEvents())
                platform::ui::Window::endIgnoringInteractionEvents();  // a busy overlay's block ends here
            consoleDebug("show dialog disconnected");
            HandlerFrame::showDialog(text);
            consoleDebug("end show dialog disconnected");
        }
    }
    // This disconnect has been handled: a later connection loss is shown on its own terms.
    GameController::setError(std::nullopt);
    consoleDebug("log done on disconnect done");
}

std::shared_ptr<FriendStoreReset> FriendStoreReset::installed() {
    std::lock_guard guard(friendStoreMutex);
    return friendStore;
}

void FriendStoreReset::install(std::shared_ptr<FriendStoreReset> store) {
    std::lock_guard guard(friendStoreMutex);
    friendStore = std::move(store);
}

// ---- network halves

void LoginHandlers::onSetClientInfoOK() {
    HandlerFrame::handOver([] {
        if (const auto action = GlobalService::connectOKAction()) action();  // nothing in the client sets one
        onConnectOK();
    });
}

// Each registration serves one attempt: it is cleared before its object is told (which may
// register again). Registrations are made and told on the main thread only.
void LoginHandlers::onConnectOK() {
    auto& service = GlobalService::getInstance();
    ConnectOKListener* listener = service.getConnectOKListener();
    if (listener == nullptr) return;
    service.setConnectOKListener(nullptr);
    listener->onConnectOK();
}

void LoginHandlers::onConnectFail() {
    onMainThread([] {
        GameController::writeCLog("CONNECT FAIL");  // the game server could not be reached, or stopped answering
        auto& service = GlobalService::getInstance();
        ConnectFailListener* listener = service.getConnectFailListener();
        if (listener == nullptr) return;
        service.setConnectFailListener(nullptr);
        listener->onConnectFail();
    });
}

void LoginHandlers::saveUserInfoWithMessage(Message& message) {
    auto answer = LoginSuccessData::read(message);
    auto& pending = pendingLoginAnswer();
    std::lock_guard guard(pending.mutex);
    pending.data = std::move(answer);
}

void LoginHandlers::onLoginSuccess() {
    std::optional<LoginSuccessData> answer;
    {
        auto& pending = pendingLoginAnswer();
        std::lock_guard guard(pending.mutex);
        answer.swap(pending.data);
    }
    if (!answer) return;
    consoleDebug("SC_LOGIN_SUCCESS");
    HandlerFrame::handOverAndWait([answer = std::move(*answer)] { loginSuccess(answer); });
}

void LoginHandlers::onLoginFail() { HandlerFrame::handOverAndWait([] { loginFail(); }); }

void LoginHandlers::onRegisterInfo(Message& message) {
    auto answer = RegisterInfoData::read(message);
    if (answer.status == RegisterInfoData::kAccepted) {
        HandlerFrame::handOverAndWait([answer = std::move(answer)] { registerInfoSuccess(answer); });
    } else if (answer.status == 0 || answer.status == -1) {
        HandlerFrame::handOverAndWait([notice = std::move(answer.notice)] { registerInfoFail(notice); });
    }
}

void LoginHandlers::onCreateCharacter(Message& message) {
    auto answer = CreateCharacterData::read(message);
    switch (answer.result) {
        case CreateCharacterData::kNoCharacter:
            HandlerFrame::handOverAndWait([] { CreateCharacter(); });
            break;
        case CreateCharacterData::kCharacterExists:
            HandlerFrame::handOverAndWait(CreateCharacterSuccess);
            break;
        case CreateCharacterData::kRefused:
            HandlerFrame::handOverAndWait([reason = std::move(answer.reason)] { CreateCharacter(reason); });
            break;
        default:
            break;
    }
}

void LoginHandlers::onSetGameType(Message& message) {
    auto answer = GameTypeData::read(message);
    HandlerFrame::handOver([answer = std::move(answer)] { onSetGameTypeController(answer); });
}

void LoginHandlers::onChoseMagic(Message& message) {
    auto answer = ChoseMagicData::read(message);
    HandlerFrame::handOver([answer = std::move(answer)] { onChoseMagicController(answer); });
}

void LoginHandlers::onChangePass(Message& message) {
    auto answer = ChangePassData::read(message);
    HandlerFrame::handOver([answer = std::move(answer)] { onChangePassController(answer); });
}

void LoginHandlers::showError(Message& message) {
    std::string text = message.readUTF();
    GameController::setError(text);  // decides how a later disconnect is shown
    HandlerFrame::handOverAndWait([text = std::move(text)] { showErrorController(text); });
}

void LoginHandlers::onDisconnect() { onMainThread(onDisconnectController); }

void LoginHandlers::onDisconnectAlertButton() {
    if (auto* battle = HandlerFrame::screenAnswering<FinishGameByDisconnect>()) battle->finishGameByDisconnect();
    GameController::removeTransactionScreen();       // an open trade
    GameController::removeInviteTransactionPopup();  // a pending trade invitation
    GameController::openScreen(ScreenScenes::Kind::LoginScreen);
}

}  // namespace tavix
