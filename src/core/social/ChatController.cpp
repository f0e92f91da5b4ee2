/*
 * Answers chat events from one main-thread object and routes them to a visible window or, for
 * world lines, to the banner. A world line goes through addChat, which stores it, and then
 * onGlobalChat, which announces the last stored one, so the two must run in that order. Private
 * events are passed on only while the window is shown and are otherwise dropped here. The show
 * methods build the window on demand, while hideChat and the event handlers never create one.
 */
#include "core/social/ChatController.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/SettingsKeys.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Settings.h"

#include <cassert>
#include <mutex>

namespace tavix {
namespace {

using platform::Settings;

// The static object is the holder, not the service, so reset() can destroy the service and the
// next getInstance() builds another. References obtained before a reset dangle.
std::unique_ptr<ChatController>& heldChatController() {
    static std::unique_ptr<ChatController> holder;
    return holder;
}

std::mutex bannerMutex;
std::shared_ptr<WorldChatBanner> banner;

// Returns a shared copy taken under the lock, so the banner stays alive while the caller uses it
// unlocked, even if setBanner replaces it meanwhile.
std::shared_ptr<WorldChatBanner> installedBanner() {
    std::lock_guard guard(bannerMutex);
    return banner;
}

ChatController::WindowMaker& windowMaker() {
    static ChatController::WindowMaker maker;
    return maker;
}

constexpr const char* kDefaultDateFormat = "dd/MM/yyyy HH:mm";

}  // namespace

ChatController& ChatController::getInstance() {
    assert(platform::MainQueue::isMainThread());
    auto& holder = heldChatController();
    if (!holder) holder = std::make_unique<ChatController>();
    return *holder;
}

void ChatController::setBanner(std::shared_ptr<WorldChatBanner> newBanner) {
    std::lock_guard guard(bannerMutex);
    banner = std::move(newBanner);
}

void ChatController::setWindowMaker(WindowMaker maker) { windowMaker() = std::move(maker); }

// The date pattern is looked up once here, so a later change of that text does not reach this
// object. getGlobalMessState() is called to fill the field, and it also writes the setting when
// that is absent.
ChatController::ChatController()
    : dateFormat_(GameResources::getText(kDateFormatKey).value_or(kDefaultDateFormat)) {
    getGlobalMessState();
}

ChatWindowView* ChatController::window() {
    if (!chatView_) {
        if (const auto& make = windowMaker()) chatView_ = make();
    }
    return chatView_.get();
}

void ChatController::showView() {
    auto* view = window();
    if (view == nullptr) return;
    view->addToGLView();
    view->showGlobalChat();
    // The room's tab stays as it was only over the waiting room that fills it.
    if (dynamic_cast<RoomChatScreen*>(GameController::getScreen()) == nullptr) view->hideNowChat();
}

void ChatController::showNowChat() {
    auto* view = window();
    if (view == nullptr) return;
    view->addToGLView();
    view->showNowChat();
}

void ChatController::showWithFriendId(std::int32_t playerId, const std::string& name) {
    auto* view = window();
    if (view == nullptr) return;
    // A window that is already shown is not added again; only its conversation changes.
    if (!view->isShown()) view->addToGLView();
    view->showWithFriendId(playerId, name);
    view->hideNowChat();
}

void ChatController::hideChat() {
    if (chatView_) chatView_->closeDialog();
}

std::string ChatController::formatTime(std::int64_t millisecondsSince1970) const {
    return GameResources::getDateWithDateFormat(dateFormat_, millisecondsSince1970);
}

bool ChatController::getGlobalMessState() {
    if (Settings::has(settings_keys::GLOBALMESS)) {
        globalMessState_ = Settings::getBool(settings_keys::GLOBALMESS);
    } else {
        Settings::setBool(settings_keys::GLOBALMESS, true);
        Settings::synchronize();
        globalMessState_ = true;
    }
    return globalMessState_;
}

void ChatController::setGlobalMessState(bool state) {
    Settings::setBool(settings_keys::GLOBALMESS, state);
    Settings::synchronize();
    globalMessState_ = state;
}

bool ChatController::canUseSpeaker() const {
    const auto me = UIController::myInfo();
    if (!me) return false;
    for (const auto& item : me->itemList())
        if (item->itemId() == kSpeakerItemId && item->count() > 0) return true;
    return false;
}

void ChatController::addChat(std::shared_ptr<ChatMessage> line) {
    const auto me = UIController::myInfo();
    // Worked out before the push, because the move leaves `line` empty. While there is no player
    // info, no line counts as mine.
    const bool mine = me && line->fromId() == me->IDDB();
    chatList_.push_back(std::move(line));
    if (!mine) return;
    // The server's echo of my own line is what spends the speaker; sending does not.
    for (const auto& item : me->itemList()) {
        // Takes one from the first stack that still holds any and stops: counts 0, 3 and 5 become
        // 0, 2 and 5.
        if (item->itemId() == kSpeakerItemId && item->count() > 0) {
            item->setCount(item->count() - 1);
            return;
        }
    }
}

void ChatController::onGlobalChat() {
    if (auto* view = shownView()) {
        view->onGlobalChat();
        return;
    }
    // The setting silences only the banner; a shown window has already been told above.
    if (!globalMessState_ || chatList_.empty()) return;
    Screen* screen = GameController::getScreen();
    if (screen == nullptr || dynamic_cast<QuietForWorldChat*>(screen) != nullptr) return;
    // Each world line is added and announced in the same main-thread step: the newest is its own.
    const auto& line = *chatList_.back();
    if (auto shown = installedBanner()) shown->makeGlobalMessText(line.fromName() + ": " + line.text());
}

void ChatController::onRecieveMessage(const std::shared_ptr<const ChatMessage>& line) {
    if (auto* view = shownView()) view->onReceiveMessage(line);
}

void ChatController::responseGetHistorySuccessWithFriendId(std::int32_t partnerId) {
    if (auto* view = shownView()) view->onGetMsgHistoryOfFriendId(partnerId);
}

void ChatController::resetFriendChat() {
    if (auto* view = shownView()) view->resetChat();
}

void ChatController::onDeleteChat() {
    if (auto* view = shownView()) view->onDeleteChat();
}

// A window that exists but is hidden counts as none here, so it receives no events until it is
// shown again.
ChatWindowView* ChatController::shownView() const {
    return chatView_ && chatView_->isShown() ? chatView_.get() : nullptr;
}

// The part of this class's interface that only the tests use.

void ChatController::reset() { heldChatController().reset(); }

}  // namespace tavix
