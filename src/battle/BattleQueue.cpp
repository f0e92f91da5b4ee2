// The battle's event queue: the entry points that queue the server's events, the per-frame
// update and the head's state machine.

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
#include "physics/units/UnitCharacter.h"
#include "platform/foundation/Log.h"

#include <any>
#include <optional>


namespace tavix::battle {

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

// Kinds a catch-up applies at once: the battle's events of the turns that went by, and the
// start's, each of which takes effect in one step. The next boss stage and the own leave wait
// for their turn in the queue; game over ends the run (it goes straight to the result then).
bool appliesAtOnce(int kind) {
    switch (kind) {
        case ACTION_FINISH_GAME:
        case ACTION_NEXT_STAGE:
        case ACTION_EXIT_GAME: return false;
        default: return true;
    }
}

// A turn change's or game over's mark: when its message reached the machine, on the turns' clock.
struct CameAt {
    double seconds = 0;
};

std::optional<double> cameAt(const ActionObject& action) {
    for (const auto& value : action.values())
        if (const auto* mark = std::any_cast<CameAt>(&value)) return mark->seconds;
    return std::nullopt;
}

}  // namespace

void BatleScreen::queue(BattleActionType kind, Values values) {
    if (tornDown_) return;  // a battle torn down plays nothing more
    actionList_.emplace_back(kind, std::move(values));
}

// ---- entry points

void BatleScreen::onStartGame() { queue(ACTION_NEXT_STAGE); }
void BatleScreen::initPhysicMapAndShooter() { queue(ACTION_INIT_MAP_AND_SHOOTER); }
void BatleScreen::onBatleWithGameInfo(const GamePlayInfo& gameInfo) {
    queue(ACTION_GAME_INFO, {std::make_shared<GamePlayInfo>(gameInfo)});
}

void BatleScreen::onNextTurnHandler(std::shared_ptr<NextturnData> nextTurn) {
    queue(ACTION_SWITCH_TURN, {std::move(nextTurn), CameAt{messageCameAt()}});
    // The next turn's count starts now; its number shows again when the turn is applied.
    isShowTime_ = false;
    resetCountDown();
}

void BatleScreen::onMoveHandler(std::shared_ptr<CharacterMoveData> move) { queue(ACTION_MOVE, {std::move(move)}); }
void BatleScreen::onFireHandler(std::shared_ptr<BulletFireData> fire) { queue(ACTION_FIRE, {std::move(fire)}); }
void BatleScreen::onFinishGame() { queue(ACTION_FINISH_GAME, {CameAt{messageCameAt()}}); }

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
void BatleScreen::onDoneLoading() {
    queue(ACTION_DONE_LOADING);
    turnStartedAt_ = messageCameAt();  // the first turn's time runs from here
}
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
    const double now = turnClockNow();
    if (lastFrameAt_ && now - *lastFrameAt_ > kPausedAfterSeconds) unplayed_ = {{*lastFrameAt_, now}};
    lastFrameAt_ = now;
    catchUp();
    if (tornDown_) return;  // a battle that ended meanwhile went straight to its result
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
    if (tornDown_) return;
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

void BatleScreen::handleAction(float dt) {
    switch (actionStatus_) {
        case ACTION_IDLE:
            if (!actionList_.empty()) startHead();
            return;
        case ACTION_RUNNING: runHead(); return;
        case ACTION_WAITING:
            if (actionNow_ == ACTION_FIRE && !actionList_.empty()) handle_animation_fire(actionList_.front(), dt);
            return;
        case ACTION_DONE: finishHead(); return;
        default: actionStatus_ = ACTION_IDLE; return;
    }
}

void BatleScreen::startHead() {
    actionNow_ = actionList_.front().getActionType();
    if (actionNow_ == ACTION_PUSH) totalPush_ = valueAt<int>(actionList_.front(), 4);
    actionStatus_ = ACTION_RUNNING;
}

void BatleScreen::runHead(bool atOnce, bool offerTurn) {
    ActionObject& head = actionList_.front();
    switch (actionNow_) {
        case ACTION_MOVE: handle_move(head, atOnce); break;
        case ACTION_FIRE: atOnce ? fireAtOnce(head) : handle_fire(head); break;
        case ACTION_ITEM_USE: atOnce ? buffAtOnce(head) : handle_buff(head); break;
        case ACTION_SWITCH_TURN:
            if (const auto turn = valueAt<std::shared_ptr<NextturnData>>(head, 0)) switchTurn(*turn, offerTurn);
            actionStatus_ = ACTION_DONE;
            break;
        case ACTION_FINISH_GAME: handle_finishGame(); break;
        case ACTION_TRANSFORM: handle_tranform(head); break;
        case ACTION_SHOW_BONUS: handle_showBonus(head); break;
        case ACTION_NEXT_STAGE: handle_next_stage(); break;
        case ACTION_LEAVE_GAME: handle_leave_game(head); break;
        case ACTION_PUSH: atOnce ? pushAtOnce(head) : handle_push(head); break;
        case ACTION_PLAYER_INFO: handle_playerInfo(head); break;
        case ACTION_GAME_INFO:
            if (const auto info = valueAt<std::shared_ptr<GamePlayInfo>>(head, 0)) handle_onBatle(*info);
            actionStatus_ = ACTION_DONE;
            break;
        case ACTION_SHOW_STORY: handle_show_story(); break;
        case ACTION_DONE_LOADING: handle_done_loading(); break;
        case ACTION_INIT_MAP_AND_SHOOTER: handle_init_map_and_shooter(); break;
        case ACTION_EXIT_GAME: handle_exit_game(); break;
        default: actionStatus_ = ACTION_DONE; break;  // a kind nobody knows goes without effect
    }
}

void BatleScreen::finishHead() {
    if (const char* line = doneLine(actionNow_)) settledLines_.emplace_back(line);
    if (!actionList_.empty()) actionList_.erase(actionList_.begin());
    actionStatus_ = ACTION_IDLE;
}

// ---- catching up

void BatleScreen::catchUp() {
    // A turn change (or the game's end) queued behind another turn change shows that what comes
    // before it is past: the server has moved on while nothing was played, or faster than this
    // machine played. So does one whose message came while no frame was played (a pause, a stop:
    // a stopped program reads it only later, but its arrival tells). The present turn's events
    // before the next turn change play as usual, however early the server sent that change.
    std::optional<std::size_t> last;  // the last turn change or game over of the run
    bool past = false;
    for (std::size_t i = 0; i < actionList_.size(); ++i) {
        const int kind = actionList_[i].getActionType();
        if (kind == ACTION_SWITCH_TURN || kind == ACTION_FINISH_GAME) {
            const auto came = cameAt(actionList_[i]);
            const bool cameUnplayed = unplayed_ && came && *came > unplayed_->first && *came <= unplayed_->second;
            past = past || last.has_value() || cameUnplayed;
            last = i;
            if (kind == ACTION_FINISH_GAME) break;
            continue;
        }
        if (!appliesAtOnce(kind)) break;
    }
    if (!last || !past) return;
    // Every event up to the present turn's change at once, that change included; the present turn
    // is offered only while its time lasts.
    const bool finished = actionList_[*last].getActionType() == ACTION_FINISH_GAME;
    const std::size_t count = *last + (finished ? 0 : 1);
    platform::consoleDebug("Battle: " + std::to_string(count) + " events caught up");
    for (std::size_t n = count; n > 0 && !tornDown_ && !actionList_.empty(); --n) {
        if (actionStatus_ != ACTION_DONE) {
            if (actionStatus_ != ACTION_RUNNING && actionStatus_ != ACTION_WAITING) startHead();
            runHead(true, !finished && n == 1 && turnTimeLeft() > 0);
            if (actionStatus_ != ACTION_DONE) break;  // it could not: the queue goes on at its pace
        }
        finishHead();
    }
    if (tornDown_ || !finished || actionList_.empty() || actionList_.front().getActionType() != ACTION_FINISH_GAME)
        return;
    // A battle that ended while nothing was played goes straight to its result.
    startHead();
    gameEnd_ = true;
    finishGame();
}

}  // namespace tavix::battle
