// The battle's start, loading and turn switch: building the terrain and placing the fighters,
// the done-loading request (after the boss stage's story has been read), the start message's
// game info, every player loaded, and the next-turn snap with hit points, strength, statuses and
// wind; the wind and the turn countdown.

#include "battle/AngleLayer.h"
#include "battle/BatleScreen.h"
#include "battle/ChangeGateBossDialog.h"
#include "battle/ChatText.h"
#include "battle/HUDLayer.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/model/Player.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "net/GlobalService.h"
#include "physics/PhysicsWorld.h"
#include "physics/UnitMap.h"
#include "physics/Wind.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Action.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>

namespace tavix::battle {

namespace {

constexpr const char* kMusicKey = "initBackgroundMusic";

platform::Point physicsPoint(const UnitCharacter& character) {
    const Vector2& at = character.player().mPosition();
    return {at.x(), at.y()};
}

}  // namespace

// ---- building the battle (kind 15)

BattleActionStatus BatleScreen::handle_init_map_and_shooter() {
    // The terrain is built once; its downloaded pictures are read off the main thread, and the
    // event runs on, frame after frame, until they have all come: the battle is reported loaded
    // (and so begins) only on a terrain that shows its picture.
    if (!terrainBuilt_) {
        terrainBuilt_ = true;
        bool built = !mapRefused_;
        for (const auto& terrain : unitMap_) built = terrain->initPhysicMap() && built;
        if (!built) {
            refuseBattle();
            return ACTION_DONE;
        }
    }
    for (const auto& terrain : unitMap_)
        if (!terrain->isPictureRead()) return ACTION_RUNNING;
    initShooterList();
    takeStartStep(timeline_.terrainBuilt(tellsStory()));  // the report at once when no story may come
    return ACTION_DONE;
}

bool BatleScreen::tellsStory() const {
    return GameController::getRoomID() == GameController::getBossChannelId() &&
           !ObjectRegistry::getInstance().storyContentList().empty();
}

void BatleScreen::storyRead() {
    unschedule(kStoryReadingKey);
    takeStartStep(timeline_.storyRead());
}

void BatleScreen::takeStartStep(StartStep step) {
    switch (step) {
        case StartStep::ReportLoaded: {
            auto& service = GlobalService::getInstance();
            service.doneLoadingWithRoomId(GameController::getRoomID(), GameController::getBoardID());
            return;
        }
        case StartStep::Begin: doneLoadingAction(); return;
        case StartStep::Wait: return;
    }
}

void BatleScreen::refuseBattle() {
    // A map that cannot be read is no battle: the player leaves the table as by his own leave.
    platform::consoleWarning("Battle refused: its map could not be read");
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();  // the waiting room's
    if (auto notices = Notices::installed()) notices->makeText(GameResources::textOf("BATTLE_MAP_REFUSED"), 2);
    handle_exit_game();
}

void BatleScreen::initShooterList() {
    const int me = myPlayerId();
    const auto& shooters = ObjectRegistry::getInstance().shooterList();
    myTeamID_ = 0;
    for (const auto& character : shooters)
        if (character->playerID() == me) myTeamID_ = character->teamID();
    const auto& players = ObjectRegistry::getInstance().playerList();
    for (const auto& character : shooters) {
        if (character->bossType() == kGateBoss) {
            initGate(*character);
        } else if (character->bossType() != 0) {
            character->initShooter(character->bossAvatar());
        } else {
            const auto player = std::find_if(players.begin(), players.end(),
                                             [&](const auto& p) { return p->IDDB() == character->playerID(); });
            if (player != players.end()) character->initShooter((*player)->avatar());  // else left undressed
        }
        character->addPlayerToMap();
        character->setWhiteName(character->teamID() == myTeamID_);
        if (character->playerID() == me) {
            // The own character's aiming dial, drawn under it.
            angleLayer_ = std::make_shared<AngleLayer>(platform::Size{40, 40}, physicsPoint(*character), character);
            addChild(angleLayer_, 0);
        }
        addChild(character, 0);
    }
}

void BatleScreen::initGate(UnitCharacter& gate) {
    using platform::ScaleTo;
    const Vector2& at = gate.player().mPosition();
    boss_gate_ = platform::Sprite::create("boss_gate.png");
    boss_gate_->setPosition(at.x() + 70, at.y());
    // It breathes vertically, 1.5 s a step.
    boss_gate_->runAction(platform::RepeatForever::create(platform::Sequence::create(
        {ScaleTo::create(1.5f, 1.0f, 0.95f), ScaleTo::create(1.5f, 1.0f, 1.0f), ScaleTo::create(1.5f, 1.0f, 1.05f),
         ScaleTo::create(1.5f, 1.0f, 1.0f)})));
    addChild(boss_gate_);
}

// ---- the start message's game info (kind 12)

void BatleScreen::handle_onBatle(const GamePlayInfo& info) {
    const bool storyShows = showStoryContent();
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
    gameInfo_.setInfoWithWhoFire(info.whoFire(), info.windForce(), info.windAngle());
    timeline_.setTimeInTurn(info.timeInTurn());
    gameInfo_.setMaxTimes(info.maxTimes());
    mapCanExplose_ = info.explosionAllow();
    const bool mine = info.whoFire() == myPlayerId();
    if (mine) lastTurnIsMine_ = true;
    resetWind();
    if (auto* display = hud()) {
        display->showHud(false);
        if (mine) display->showHud(true);
    }
    // The loaded report when it waited for no story, or the beginning when every player has loaded.
    takeStartStep(timeline_.gameInfoApplied(storyShows));
}

// ---- every player has loaded (kind 14)

void BatleScreen::handle_done_loading() {
    platform::consoleDebug("handle done loading");
    const StartStep step = timeline_.everyoneLoaded();
    if (changeGateDialog_ != nullptr) changeGateDialog_->showWarning(true);
    takeStartStep(step);
    checkEnemyFire();
}

void BatleScreen::doneLoadingAction() {
    // The battle has begun (the timeline counts the first turn): a story still open (read past
    // its longest reading) closes, and a loaded report still held back has nothing left to tell.
    unschedule(kStoryReadingKey);
    if (changeGateDialog_ != nullptr && changeGateDialog_->isShow()) changeGateDialog_->closeDialog();
    characterList_ = ObjectRegistry::getInstance().shooterList();
    chatTextArray_.clear();
    for (const auto& character : characterList_) {
        if (character->playerID() == gameInfo_.whoFire()) {
            setCameraTo(physicsPoint(*character), false);
            checkCamera();
            character->isPLayerTurn();
        } else {
            character->isPLayerNotTurn();
        }
        character->resetOrbir();
        auto bubble = ChatText::initWithString(kStartBubbleText, {100, 80}, "Arial", 11, character->playerID());
        addChild(bubble, 0);
        chatTextArray_.push_back(std::move(bubble));
    }
    scheduleOnce(kMusicKey, [this](float) { initBackgroundMusic(); }, 0.005);
    initElementSpriteSheet();
    initSpriteSheet();
    countDownTime(true);  // the turn's time shows from its first frame
    killLeavers();
    resetPlayerScaleRatio();  // does nothing here: the fighters zoom with the layer
    settledLines_.emplace_back("BATTLE READY");
}

void BatleScreen::killLeavers() {
    // Players who left while the battle loaded are shown dead once it has loaded.
    for (const int id : leaveGame_)
        if (auto* character = findCharacter(id)) character->handleDie();
}

// ---- the next turn (kind 4)

void BatleScreen::switchTurn(const NextturnData& turn, bool offered) {
    gameInfo_.setInfoWithWhoFire(turn.whoMove(), turn.windForce(), turn.windAngle());
    HUDLayer* display = hud();
    if (lastTurnIsMine_ && display != nullptr) display->countDownSpellList();
    lastTurnIsMine_ = false;
    if (display != nullptr) display->showHud(false);
    resetWind();
    for (const auto& state : turn.playerNextTurn()) {
        UnitCharacter* character = findCharacter(state.pID());
        if (character == nullptr) continue;
        character->resetPlayerPosition(Vector2(state.footX(), state.fooxY()), Vector2(state.centerX(), state.centerY()));
        setStatus(state.statusCodes(), *character);
        // A drop is shown as poison damage, a rise as healing.
        if (character->player().heal() >= state.pHP()) {
            character->setPoison(state.pHP());
        } else {
            character->setHeal(state.pHP());
        }
        character->setStrength(state.pStrength());
        if (display != nullptr) display->handleMana(*character);
    }
    // The last shot is over: a finger that stopped the camera following it (and may still be
    // down, as the click that brings the window back to the front is) holds off no request of
    // the new turn, so the slide shows the turn's fighter at every start.
    cancelCamera = false;
    const int me = myPlayerId();
    for (const auto& character : characterList_) {
        if (const auto& picture = character->shooter()) picture->setAnimation_type(ANIM_STAND);
        if (character->playerID() != gameInfo_.whoFire()) {
            character->isPLayerNotTurn();
            continue;
        }
        setCameraTo(physicsPoint(*character), false);
        character->isPLayerTurn();
        if (character->playerID() == me) {
            if (display != nullptr && offered) {
                display->showHud(true);
                display->showMyTurn();
            }
            lastTurnIsMine_ = true;  // its spells' cooldowns count down at its end, offered or not
        }
    }
    canFire_ = false;
    checkEnemyFire();
    cameraWillFollowBullet = true;
    isFiring = false;
    isTouched = false;
    countDownTime(true);  // the turn's time shows from its first frame, never the last turn's number
}

// Each state is switched on as often as the text names it, in the text's order, with its own
// steps each time: a freezing ends an invisibility named before it ("1;2" shows the fighter
// frozen), an invisibility named after it stays ("2;1" hides him, bullets and chat too). Then
// every state the text does not name is switched off.
void BatleScreen::setStatus(const std::vector<CharacterStatus>& codes, UnitCharacter& character) {
    const auto turn = [&character](CharacterStatus code, bool on) {
        switch (code) {
        case STATUS_INVISIBLE: character.setAnThan(on); break;
        case STATUS_FROZEN: character.setDongBang(on); break;
        case STATUS_IMMORTAL:
            if (const auto& picture = character.shooter()) picture->setIsImortal(on);
            break;
        case STATUS_POISONED: character.setTrungDoc(on); break;
        }
    };
    for (const CharacterStatus code : codes) turn(code, true);
    for (const CharacterStatus code : {STATUS_INVISIBLE, STATUS_FROZEN, STATUS_IMMORTAL, STATUS_POISONED})
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) turn(code, false);
}

void BatleScreen::resetWind() {
    const int force = gameInfo_.windForce();
    const int angle = gameInfo_.windAngle();
    windVec_ = windVector(force, angle);
    if (auto world = physicsWorld()) world->setWind(windVec_);
    if (auto* display = hud()) display->resetWind(force, angle);
    if (force != oldWind_) {
        oldWind_ = force;
        GameController::playSound("sound_wind.mp3");
    }
}

void BatleScreen::checkEnemyFire() { enemyFired_ = gameInfo_.whoFire() != myPlayerId(); }

void BatleScreen::resetCountDown() {
    if (auto* display = hud()) display->resetTime(-1);
}

void BatleScreen::countDownTime(bool shownAnew) {
    const bool changed = timeline_.countDown();
    if (!timeline_.isShowTime()) return;
    if (HUDLayer* display = hud(); display != nullptr && (changed || shownAnew)) display->resetTime(timeline_.turnTime());
}

}  // namespace tavix::battle
