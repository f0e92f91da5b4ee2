/*
 * Puts up a plain page with the room's name, a line of text and a Back button, and gives two ways
 * off it. A finished battle starts a timer that leads to the waiting screen; Back stops that
 * timer, leaves the board and goes to the room screen. Each way sets the winner-screen flag in
 * GameController before the screen changes.
 */
#include "rooms/BattleStandIn.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "handlers/LoginLoadingView.h"
#include "net/GlobalService.h"
#include "platform/engine/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

#include <string>

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {
constexpr const char* kBackKey = "back-to-table";
}

std::shared_ptr<Scene> BattleStandIn::scene() { return ScreenLayer::scene<BattleStandIn>(); }

BattleStandIn::BattleStandIn() {
    addChild(LayerColor::create({24, 40, 56, 255}));
    addView(views::gameLabel(Rect(40, 118, 400, 40), GameController::getRoomName().value_or(std::string()), 26, views::kGold));
    addView(views::gameLabel(Rect(40, 166, 400, 24), GameResources::textOf("BATTLE_UNDER_WAY"), 15, views::kTitleGold));
    back_ = make<Button>();
    GameResources::setButtonPropertiesWithResource("BACK_BUTTON_UIKIT", GameResources::kMainTable, *this,
                                                   [this](Control&) { leaveBattle(); }, *back_);
    addView(back_);
    // The loading overlay may not exist; if it does, it goes once the page is built.
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

void BattleStandIn::onFinishGame() {
    GameController::setShowWinnerScreen(true);
    scheduleOnce(kBackKey, [](float) { GameController::backToWaitingScreen(); }, kBackSeconds);
}

void BattleStandIn::leaveBattle() {
    // Without this, a finish just before Back could still pull the player to the waiting screen
    // after he has left the board.
    unschedule(kBackKey);
    GlobalService::getInstance().leaveBoardWithRoomId(GameController::getRoomID(), GameController::getBoardID());
    ObjectRegistry::getInstance().playerList().clear();
    ObjectRegistry::getInstance().playerAvataList().clear();
    GameController::setShowWinnerScreen(false);
    GameController::setGoToRoomByScreen(1);
    GameController::backToRoomScreen();  // this screen goes with its scene
}

}  // namespace tavix::rooms
