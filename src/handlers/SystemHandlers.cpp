// System and configuration handlers: server notices, the new-version notice, the player
// information after a purchase, the game configuration, the lobby list with the game and boss
// channels, the feedback answer, the tutorial flags and the boss-gate story. No companion of
// these is waited for.

#include "handlers/SystemHandlers.h"

#include "core/ConfigController.h"
#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/model/Player.h"
#include "handlers/HandlerFrame.h"
#include "handlers/SessionMessages.h"
#include "handlers/SystemCallbacks.h"

namespace tavix {

// ---- companions (main thread)

void SystemHandlers::onServerMEssageControllerTypeInforOrPopup(const std::string& text) {
    // Information and popup notices share this one alert, so their kind is not passed on.
    HandlerFrame::showAlertViewWithMessage(text);
}

// The link alert: its OK opens the link, and only a web link, through the desktop's opener.
void SystemHandlers::onServerMEssageControllerTypeWap(const std::string& text, const std::string& link) {
    HandlerFrame::showLinkAlert(text, link);
}

// The new-version notice has its own reader but the same record type, so it can reuse the link
// alert of the server notices.
void SystemHandlers::onMessageClientInfoController(const ServerNoticeData& notice) {
    onServerMEssageControllerTypeWap(notice.text, notice.link.value_or(""));
}

void SystemHandlers::onSysPlayerInfoController(const SysPlayerInfoData& info) {
    // Without an own player the values have nowhere to go and are skipped, but the screen is still
    // called.
    if (auto player = UIController::myInfo()) info.applyTo(*player);
    if (auto* screen = HandlerFrame::screenAnswering<OnSysPlayerInfo>()) screen->onSysPlayerInfo();
}

void SystemHandlers::onGameConfigController(const GameConfigData& config) {
    // The configuration is applied before the callback because the main menu goes on with its load
    // chain from there, and the next steps may read it.
    config.applyTo(ConfigController::getInstance());
    if (auto* screen = HandlerFrame::screenAnswering<OnGameConfig>()) screen->onGameConfig();
}

void SystemHandlers::onLoadLobbyList(const LobbyListData& list) {
    // Both the channel ids and the lobby list are taken over before the screen is called. The
    // callback has no parameters and ends the load chain, so everything it shows must be in place
    // by then.
    list.takeChannelIds();
    GameController::setLobbyList(list.lobbies);
    if (auto* screen = HandlerFrame::screenAnswering<InitMainScreenLayout>()) screen->initMainScreenLayout();
}

void SystemHandlers::onFeedbackcontroller(const std::string& text) { HandlerFrame::toast(text); }

void SystemHandlers::onDoneTutorialController(const std::string& text) {
    // The text is not stored anywhere. If the current screen does not answer the callback, it is
    // dropped.
    if (auto* screen = HandlerFrame::screenAnswering<OnFinishTutorial>()) screen->onFinishTutorial(text);
}

void SystemHandlers::onGetStoryContentController(const StoryContentData& story) {
    // The pages go into the registry first, since the callback carries no data and the screen
    // reads them from there.
    ObjectRegistry::getInstance().setStoryContentList(story.pages);
    if (auto* screen = HandlerFrame::screenAnswering<OnShowStoryContent>()) screen->onShowStoryContent();
}

// ---- network halves

void SystemHandlers::onServerMessage(Message& message) {
    auto notice = ServerNoticeData::read(message);
    // The link kind is tested first because it needs a different alert. Of the other kinds only
    // those that shown() accepts reach the player; the rest end here without a handover.
    if (notice.kind == ServerNoticeData::kLink) {
        // The companion takes a plain string, so the optional link is resolved here while the
        // capture is built. Text and link come from different members, so moving the one does not
        // disturb the other.
        HandlerFrame::handOver([text = std::move(notice.text), link = notice.link.value_or("")] {
            onServerMEssageControllerTypeWap(text, link);
        });
    } else if (notice.shown()) {
        HandlerFrame::handOver([text = std::move(notice.text)] { onServerMEssageControllerTypeInforOrPopup(text); });
    }
}

void SystemHandlers::onMessageClientInfo(Message& message) {
    auto notice = ServerNoticeData::readClientVersion(message);
    HandlerFrame::handOver([notice = std::move(notice)] { onMessageClientInfoController(notice); });
}

void SystemHandlers::onSysPlayerInfo(Message& message) {
    auto info = SysPlayerInfoData::read(message);
    // The value is captured by copy and the lambda holds no reference to the message, so it does
    // not matter when the main thread runs it.
    HandlerFrame::handOver([info] { onSysPlayerInfoController(info); });
}

void SystemHandlers::onGameConfig(Message& message) {
    auto config = GameConfigData::read(message);
    HandlerFrame::handOver([config = std::move(config)] { onGameConfigController(config); });
}

void SystemHandlers::onGetLobbyList(Message& message) {
    auto list = LobbyListData::read(message);
    HandlerFrame::handOver([list = std::move(list)] { onLoadLobbyList(list); });
}

void SystemHandlers::onFeedback(Message& message) {
    // The text is read here and not in the lambda, because the message's cursor belongs to the
    // reader thread.
    std::string text = message.readUTF();
    HandlerFrame::handOver([text = std::move(text)] { onFeedbackcontroller(text); });
}

// The one handler here without a companion: it sets the flag at once and calls no screen, so code
// on the main thread gets no signal that it changed. Only a byte above 0 sets the flag; 0 clears
// it.
void SystemHandlers::onTutorial(Message& message) { GameController::setDoTutorial(message.readByte() > 0); }

void SystemHandlers::onDoneTutorial(Message& message) {
    std::string text = message.readUTF();
    // The flag set by onTutorial is not changed here; finishing only passes the server's text to
    // the screen.
    HandlerFrame::handOver([text = std::move(text)] { onDoneTutorialController(text); });
}

void SystemHandlers::onGetStoryContent(Message& message) {
    auto story = StoryContentData::read(message);
    // The pages are moved into the lambda, which owns them until the companion has put them in the
    // registry.
    HandlerFrame::handOver([story = std::move(story)] { onGetStoryContentController(story); });
}

}  // namespace tavix
