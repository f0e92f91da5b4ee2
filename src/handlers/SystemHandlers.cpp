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
namespace {

// Kinds 0 and 1 in the information alert; kind 2 and the new-version notice in the link
// alert, whose OK opens the link (web links only, through the desktop's opener).
void showNotice(const ServerNoticeData& notice) {
    if (notice.kind == ServerNoticeData::kLink) {
        HandlerFrame::showLinkAlert(notice.text, notice.link.value_or(""));
    } else if (notice.shown()) {
        HandlerFrame::showAlertViewWithMessage(notice.text);
    }
}

}  // namespace

void SystemHandlers::onServerMessage(Message& message) {
    auto notice = ServerNoticeData::read(message);
    if (!notice.shown()) return;
    HandlerFrame::handOver([notice = std::move(notice)] { showNotice(notice); });
}

void SystemHandlers::onMessageClientInfo(Message& message) {
    auto notice = ServerNoticeData::readClientVersion(message);
    HandlerFrame::handOver([notice = std::move(notice)] { showNotice(notice); });
}

void SystemHandlers::onSysPlayerInfo(Message& message) {
    auto info = SysPlayerInfoData::read(message);
    HandlerFrame::handOver([info] {  // onSysPlayerInfoController:
        if (auto player = UIController::myInfo()) info.applyTo(*player);
        if (auto* screen = HandlerFrame::screenAnswering<OnSysPlayerInfo>()) screen->onSysPlayerInfo();
    });
}

void SystemHandlers::onGameConfig(Message& message) {
    auto config = GameConfigData::read(message);
    HandlerFrame::handOver([config = std::move(config)] {  // onGameConfigController
        config.applyTo(ConfigController::getInstance());
        if (auto* screen = HandlerFrame::screenAnswering<OnGameConfig>()) screen->onGameConfig();
    });
}

void SystemHandlers::onGetLobbyList(Message& message) {
    auto list = LobbyListData::read(message);
    HandlerFrame::handOver([list = std::move(list)] {  // onLoadLobbyList:
        list.takeChannelIds();
        GameController::setLobbyList(list.lobbies);
        if (auto* screen = HandlerFrame::screenAnswering<InitMainScreenLayout>()) screen->initMainScreenLayout();
    });
}

void SystemHandlers::onFeedback(Message& message) {
    std::string text = message.readUTF();
    HandlerFrame::handOver([text = std::move(text)] { HandlerFrame::toast(text); });  // onFeedbackcontroller:
}

void SystemHandlers::onTutorial(Message& message) { GameController::setDoTutorial(message.readByte() > 0); }

void SystemHandlers::onDoneTutorial(Message& message) {
    std::string text = message.readUTF();
    HandlerFrame::handOver([text = std::move(text)] {  // onDoneTutorialController:
        if (auto* screen = HandlerFrame::screenAnswering<OnFinishTutorial>()) screen->onFinishTutorial(text);
    });
}

void SystemHandlers::onGetStoryContent(Message& message) {
    auto story = StoryContentData::read(message);
    HandlerFrame::handOver([story = std::move(story)] {  // onGetStoryContentController
        ObjectRegistry::getInstance().setStoryContentList(story.pages);
        if (auto* screen = HandlerFrame::screenAnswering<OnShowStoryContent>()) screen->onShowStoryContent();
    });
}

}  // namespace tavix
