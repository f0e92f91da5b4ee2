// The battle's events as the layer plays them: the entry points that queue the server's events
// on the timeline, the per-frame update that drives it, and the layer's side of the timeline
// (its stage): each event's handler run, waited and ended.

#include "battle/ActionValues.h"
#include "battle/AngleLayer.h"
#include "battle/BatleScreen.h"
#include "battle/CameraView.h"
#include "battle/ChatText.h"
#include "battle/FighterRest.h"
#include "battle/HUDLayer.h"
#include "battle/ShotEffects.h"
#include "core/GameController.h"
#include "core/model/Player.h"
#include "handlers/Notices.h"
#include "net/MessageArrival.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Geometry.h"

#include <algorithm>

namespace tavix::battle {

using enum BattleActionStatus;

namespace {

// The client log's line for a finished event of a kind, or none.
const char* doneLine(int kind) {
    switch (kind) {
        case ACTION_MOVE: return "EVENT DONE walk";
        case ACTION_FIRE: return "EVENT DONE fire";
        case ACTION_SWITCH_TURN: return "EVENT DONE next turn";
        default: return nullptr;
    }
}

}  // namespace

void BatleScreen::queue(BattleActionType kind, Values values) {
    timeline_.queue(kind, std::move(values), MessageArrival::current());
}

// ---- entry points

void BatleScreen::onStartGame() { queue(ACTION_NEXT_STAGE); }
void BatleScreen::initPhysicMapAndShooter() { queue(ACTION_INIT_MAP_AND_SHOOTER); }
void BatleScreen::onBatleWithGameInfo(const GamePlayInfo& gameInfo) {
    queue(ACTION_GAME_INFO, {std::make_shared<GamePlayInfo>(gameInfo)});
}

void BatleScreen::onNextTurnHandler(std::shared_ptr<NextturnData> nextTurn) {
    // The server has ended the present turn: its controls send nothing more from now on, though
    // they show until the change is played.
    if (auto* display = hud()) display->turnEnded();
    queue(ACTION_SWITCH_TURN, {std::move(nextTurn)});  // its count starts, unseen until it is applied
    resetCountDown();
}

void BatleScreen::onMoveHandler(std::shared_ptr<CharacterMoveData> move) { queue(ACTION_MOVE, {std::move(move)}); }
void BatleScreen::onFireHandler(std::shared_ptr<BulletFireData> fire) { queue(ACTION_FIRE, {std::move(fire)}); }
void BatleScreen::onFinishGame() {
    queue(ACTION_FINISH_GAME);
    endSending();  // the battle is over on the server: nothing more goes out for it
}

void BatleScreen::onItemUseOnBattle(std::shared_ptr<ItemInfo> item, bool isSuccess) {
    if (isSuccess) queue(ACTION_ITEM_USE, {std::move(item)});
}

void BatleScreen::onBonusWithType(int kind, int amount, int userId) { queue(ACTION_SHOW_BONUS, {userId, kind, amount}); }

void BatleScreen::onTranformationWithUser(int userId, float x, float y, float centerX, float centerY) {
    queue(ACTION_TRANSFORM, {userId, x, y, centerX, centerY});
}

void BatleScreen::onPushWithUserID(int userId, float x, float y, int direction, int total) {
    queue(ACTION_PUSH, {userId, x, y, direction, total});
}

void BatleScreen::onPlayerInfoBattle(std::shared_ptr<BatleUserInfo> info) { queue(ACTION_PLAYER_INFO, {std::move(info)}); }
void BatleScreen::onDoneLoading() { queue(ACTION_DONE_LOADING); }  // the first turn's time runs from here
void BatleScreen::onSOLeaveBoard(int playerId) { queue(ACTION_LEAVE_GAME, {playerId}); }
void BatleScreen::onShowStoryContent() { queue(ACTION_SHOW_STORY); }
void BatleScreen::exitGame() { queue(ACTION_EXIT_GAME); }

void BatleScreen::onIngameReceiveChat(const std::string& text) {
    if (auto* display = hud()) display->onIngameReceiveChat(text);
}

void BatleScreen::showErrorMessage(const std::string& text) {
    if (auto notices = Notices::installed()) notices->makeText(text, 4);
}

// ---- the frame

void BatleScreen::update(float dt) {
    // Turns that went by while nothing was played (a paused or stopped game, a slow machine)
    // are caught up before anything else moves.
    timeline_.frameBegins();
    if (timeline_.isClosed()) return;  // a battle that ended meanwhile went straight to its result
    if (angleLayer_ != nullptr && !angleLayer_->isDead()) angleLayer_->update(dt);
    // While the camera slides, no fighter and no control moves.
    if (CameraView::isFinish()) {
        const int myId = myPlayerId();
        bool walking = false;    // the own fighter on the HUD's walk buttons this frame
        bool ownMoving = false;  // the HUD moves the own fighter on his turn (walking, falling)
        // A copy: a fighter's update never changes the list, but a handler it reaches might.
        const auto characters = characterList_;
        for (const auto& character : characters) {
            character->update(dt);
            if (character->playerID() != gameInfo_.whoFire() || character->playerID() != myId) continue;
            if (auto* display = hud()) {
                display->getHudStatus(*character, *this);
                const int status = display->hudStatus();
                ownMoving = status != HUDLayer::kIdle && status != HUDLayer::kCharging && status != HUDLayer::kLimit;
                walking = walking || status == HUDLayer::kWalkingLeft || status == HUDLayer::kWalkingRight;
            }
        }
        // The turn's fighter stays in view while he walks and while he falls, whoever walks him.
        UnitCharacter* turnFighter = findCharacter(gameInfo_.whoFire());
        if (turnFighter != nullptr && (ownMoving || turnFighter->isDroping())) moveCameraWithPlayer(*turnFighter);
        if (ownWalking_ && !walking) settledLines_.emplace_back("OWN WALK DONE");
        ownWalking_ = walking;
    }
    for (const auto& bubble : chatTextArray_)
        if (bubble->isVisible()) checkChatPos(*bubble);
    handleAction(dt);
    if (timeline_.isClosed()) return;
    countDownTime();
    if (!settledLines_.empty()) writeSettledLines();
}

void BatleScreen::writeSettledLines() {
    if (!CameraView::isFinish() || ownWalking_ || (shake_ != nullptr && shake_->isShaking())) return;
    for (const auto& character : characterList_)
        if (!fighterAtRest(*character)) return;
    for (const auto& line : settledLines_) GameController::writeCLog(line);
    settledLines_.clear();
}

void BatleScreen::handleAction(float dt) { timeline_.step(dt); }

// ---- the timeline's stage

void BatleScreen::eventTaken(ActionObject& event, int kind) {
    if (kind == ACTION_PUSH) totalPush_ = valueAt<int>(event, 4);
}

double BatleScreen::secondsAtPace(const ActionObject& event, int kind) const {
    constexpr double frame = platform::kFrameStep;
    switch (kind) {
        case ACTION_MOVE: {
            // A step a frame, and a frame for each stretch it uses up (its falls are not foreseen).
            const auto move = valueAt<std::shared_ptr<CharacterMoveData>>(event, 0);
            if (move == nullptr) return 0;
            double frames = 0;
            for (const MoveItem& stretch : move->moveArray()) frames += 1 + std::max(stretch.time(), 0);
            return frame * frames;
        }
        case ACTION_FIRE: {
            const auto fire = valueAt<std::shared_ptr<BulletFireData>>(event, 0);
            return fire != nullptr ? shotSeconds(*fire) : 0;
        }
        case ACTION_ITEM_USE: return kSpellUseSeconds;
        case ACTION_PUSH: return frame * std::max(valueAt<int>(event, 4), 0);
        case ACTION_FINISH_GAME: return kFinishSeconds;
        default: return 0;  // the rest take effect in one step
    }
}

bool BatleScreen::isOwnTurn(const ActionObject& event) const {
    const auto turn = valueAt<std::shared_ptr<NextturnData>>(event, 0);
    return turn != nullptr && turn->whoMove() == myPlayerId();
}

BattleActionStatus BatleScreen::runEvent(ActionObject& event, int kind, bool atOnce, bool offered) {
    switch (kind) {
        case ACTION_MOVE: return handle_move(event, atOnce);
        case ACTION_FIRE: return atOnce ? fireAtOnce(event) : handle_fire(event);
        case ACTION_ITEM_USE:
            if (!atOnce) return handle_buff(event);
            buffAtOnce(event);
            return ACTION_DONE;
        case ACTION_SWITCH_TURN:
            // A change without its record changes nothing, but it came (the timeline counts it).
            if (const auto turn = valueAt<std::shared_ptr<NextturnData>>(event, 0)) switchTurn(*turn, offered);
            return ACTION_DONE;
        case ACTION_FINISH_GAME: handle_finishGame(); return ACTION_WAITING;
        case ACTION_TRANSFORM: handle_tranform(event); return ACTION_DONE;
        case ACTION_SHOW_BONUS: handle_showBonus(event); return ACTION_DONE;
        case ACTION_NEXT_STAGE: handle_next_stage(); return ACTION_DONE;
        case ACTION_LEAVE_GAME: handle_leave_game(event); return ACTION_DONE;
        case ACTION_PUSH: return atOnce ? pushAtOnce(event) : handle_push(event);
        case ACTION_PLAYER_INFO: handle_playerInfo(event); return ACTION_DONE;
        case ACTION_GAME_INFO:
            if (const auto info = valueAt<std::shared_ptr<GamePlayInfo>>(event, 0)) handle_onBatle(*info);
            return ACTION_DONE;
        case ACTION_SHOW_STORY: handle_show_story(); return ACTION_DONE;
        case ACTION_DONE_LOADING: handle_done_loading(); return ACTION_DONE;
        case ACTION_INIT_MAP_AND_SHOOTER: return handle_init_map_and_shooter();
        case ACTION_EXIT_GAME: handle_exit_game(); return ACTION_DONE;
        default: return ACTION_DONE;  // a kind nobody knows goes without effect
    }
}

BattleActionStatus BatleScreen::waitEvent(ActionObject& event, int kind, float dt) {
    switch (kind) {
        case ACTION_FIRE: return handle_animation_fire(event, dt);
        case ACTION_ITEM_USE: return isScheduled(kHideUseItemKey) ? ACTION_WAITING : ACTION_DONE;  // the circle's end
        default: return ACTION_WAITING;  // game over waits for the way back
    }
}

void BatleScreen::eventDone(int kind) {
    if (const char* line = doneLine(kind)) settledLines_.emplace_back(line);
}

void BatleScreen::resultAtOnce() {
    gameEnd_ = true;
    finishGame();
}

void BatleScreen::endSending() {
    if (auto* display = hud()) display->finishGame();
}

}  // namespace tavix::battle
