// Leaving and finishing a battle: the next boss stage (the queue handed over to a new battle
// scene), another player leaving, the own leave, the window's close, game over, the common
// teardown with its ways out, and the teardown after a lost connection.

#include "battle/ActionValues.h"
#include "battle/BatleScreen.h"
#include "battle/HUDLayer.h"
#include "core/AvatarCharacter.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/model/Player.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "net/GlobalService.h"
#include "physics/PhysicsWorld.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Director.h"

#include <algorithm>

namespace tavix::battle {

namespace {

constexpr const char* kFinishKey = "finishGame";
constexpr const char* kMainScreenKey = "moveToMainScreen";

}  // namespace

// ---- the next boss stage (kind 8)

void BatleScreen::handle_next_stage() {
    nextStage_ = true;
    auto& carried = ObjectRegistry::getInstance().nextStageMessages();
    for (auto& event : timeline_.handOver()) carried.push_back(std::move(event));
    finishGame();
}

// ---- another player left (kind 9)

void BatleScreen::handle_leave_game(const ActionObject& action) {
    const int leaver = valueAt<int>(action, 0);
    UnitCharacter* character = findCharacter(leaver);
    if (character != nullptr && leaver != myPlayerId()) {
        if (auto notices = Notices::installed())
            notices->makeText(character->playerName() + " " + GameResources::textOf("BATLE_SOME_ONE_LEAVE"), 2);
    }
    auto& avatars = ObjectRegistry::getInstance().playerAvataList();
    const auto avatar = std::find_if(avatars.begin(), avatars.end(),
                                     [leaver](const auto& a) { return a != nullptr && a->playerID() == leaver; });
    if (avatar != avatars.end()) {
        if (auto* node = dynamic_cast<platform::Node*>(avatar->get())) node->removeFromParent(true);
        avatars.erase(avatar);
    }
    leaveGame_.push_back(leaver);
    if (character != nullptr) character->handleDie();
}

// ---- the own leave (kind 16)

void BatleScreen::handle_exit_game() {
    GlobalService::getInstance().leaveBoardWithRoomId(GameController::getRoomID(), GameController::getBoardID());
    ObjectRegistry::getInstance().playerList().clear();
    ObjectRegistry::getInstance().playerAvataList().clear();
    unscheduleAllSelectors();
    unscheduleUpdate();
    finishGame();
}

// ---- the window's close

bool BatleScreen::askBeforeClosingIfNeeded() {
    HUDLayer* display = hud();
    // Over (its game over has come, though its last shot may still play): it quits at once.
    if (display == nullptr || gameEnd_ || timeline_.isClosed() || display->isFinishGame()) return false;
    display->hideSpells();  // the open spell list would keep the question away
    display->quit();
    return true;
}

// ---- game over (kind 5)

void BatleScreen::handle_finishGame() {
    gameEnd_ = true;
    endSending();  // a game over carried over from the last boss stage came before this HUD
    scheduleOnce(kFinishKey, [this](float) { finishGame(); }, kFinishSeconds);
}

// ---- teardown

void BatleScreen::tearDownScene() {
    timeline_.close();
    // Every pending delayed call of the battle goes with its timers.
    unscheduleAllSelectors();
    unscheduleUpdate();
    removeAllChildren(true);
    GameController::stopBackgroundMusic();
    unitMap_.clear();
    characterList_.clear();
    chatTextArray_.clear();
    if (auto world = physicsWorld()) {
        world->reset();
        world->cleanRegistry();
    }
    GameController::setShowWinnerScreen(true);
    removeAllTexture();
}

void BatleScreen::finishGame() {
    if (auto* display = hud()) {
        display->showHud(false);
        display->finishGame();
    }
    tearDownScene();
    GameController::stopBackgroundMusic();
    if (nextStage_) {
        // The new stage's fighters are in the store already.
        GameController::setScreen(nullptr);
        GameController::changeScreen(scene());
    } else {
        ObjectRegistry::getInstance().shooterList().clear();
        if (gameEnd_) {
            const int room = GameController::getRoomID();
            if (room == GameController::getBossChannelId() || room == GameController::getGameChannelId()) {
                GameController::backToWaitingScreen();
            } else {
                checkLeaveGameOnBoss();  // a table of neither channel has no waiting room to go back to
            }
        } else {
            checkLeaveGameOnBoss();
        }
    }
}

void BatleScreen::checkLeaveGameOnBoss() {
    if (GameController::getRoomID() == GameController::getGameChannelId()) {
        GameController::backToRoomScreen();
        return;
    }
    // The boss channel, and any other: to the town. The busy overlay shows one frame first.
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
    scheduleOnce(kMainScreenKey, [this](float) { moveToMainScreen(); }, kLeaveToTownSeconds);
}

void BatleScreen::moveToMainScreen() {
    unschedule(kMainScreenKey);
    GlobalService::getInstance().leaveLobby();
    GameController::openScreen(ScreenScenes::Kind::MainScreen);
}

// ---- a lost connection

void BatleScreen::finishGameByDisconnect() {
    timeline_.clear();
    if (timeline_.isClosed()) {
        // Torn down already (the own leave on its way to the town): only what is still pending
        // goes, so the login screen the caller opens is the last screen change.
        unscheduleAllSelectors();
        return;
    }
    if (auto* display = hud()) display->finishGame();
    tearDownScene();
    GameController::playMusic("nhacnen.mp3");
}

}  // namespace tavix::battle
