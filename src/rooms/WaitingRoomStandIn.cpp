/*
 * Builds a plain table screen from what GameController holds at that moment. The constructor reads
 * the name and number once, so later changes do not reach the labels. Its button runs leaveBoard,
 * which tells the server, empties the player lists shared through ObjectRegistry and then picks
 * the screen to return to.
 */
#include "rooms/WaitingRoomStandIn.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/ScreenScenes.h"
#include "handlers/LoginLoadingView.h"
#include "net/GlobalService.h"
#include "platform/engine/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "rooms/RoomView.h"
#include "views/Widgets.h"

#include <string>

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

std::shared_ptr<Scene> WaitingRoomStandIn::scene() { return ScreenLayer::scene<WaitingRoomStandIn>(); }

WaitingRoomStandIn::WaitingRoomStandIn() {
    addView(std::make_shared<RoomView>());
    auto name = views::gameLabel(Rect(40, 120, 400, 40), GameController::getRoomName().value_or(std::string()), 26,
                                 views::kGold);
    addView(name);
    auto number = views::gameLabel(Rect(40, 166, 400, 24),
                                   GameResources::textOf("ROOM") + ": " + std::to_string(GameController::getBoardID()),
                                   15, views::kTitleGold);
    addView(number);
    back_ = make<Button>();
    GameResources::setButtonPropertiesWithResource("BACK_BUTTON_UIKIT", GameResources::kMainTable, *this,
                                                   [this](Control&) { leaveBoard(); }, *back_);
    addView(back_);
    // Comes last, so the busy overlay goes once the labels and button are in place; the test
    // covers a null instance.
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

void WaitingRoomStandIn::leaveBoard() {
    GlobalService::getInstance().leaveBoardWithRoomId(GameController::getRoomID(), GameController::getBoardID());
    auto& registry = ObjectRegistry::getInstance();
    // Both lists are emptied ahead of the branch below, so neither way out leaves this table's
    // players behind for the next screen.
    registry.playerList().clear();
    registry.playerAvataList().clear();
    if (GameController::getBackTypeInWaiting() == 1) {  // joined from the social screen: back there
        GameController::openScreen(ScreenScenes::Kind::SocialScreen);
        return;
    }
    GameController::setGoToRoomByScreen(1);
    GameController::backToRoomScreen();  // this screen goes with its scene
}

}  // namespace tavix::rooms
