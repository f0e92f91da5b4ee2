#pragma once
// The battle layer: one battle (one stage of a boss battle) as the player watches it. It holds
// the terrain unit, the fighters, the bullets, the speech bubbles and the battle's effects, and
// it is the current screen while the battle runs, so the server's battle messages reach it
// through the callbacks below. It does not apply a message when it arrives: each callback
// queues one event (ActionObject) on the battle's timeline (BattleTimeline), which the layer
// drives once a frame and which says when each event plays: one at a time in arrival order, the
// head until it reports that it is done. A shot's bullets therefore finish flying, and a walk
// finishes walking, before the next turn's positions, hit points and wind are applied, however
// early the server sends them; a game over's result board comes after the last shot, however
// early the server sends the end.
//
// The timeline holds the queue and its head's state, the catch-up of what is past (what came while
// nothing was played, and the backlog that would leave the player too little of his own turn on a
// machine behind, a gap making it so: applied at once, without its looks, sounds or camera; a
// battle over meanwhile goes straight to its result), the turn's time and the start's phase; the
// layer tells it when the player's shot goes out. BattleTimeline.h tells their rules. It reads the
// time from one clock (TurnClock: the machine's steady clock in a window, the frames' clock in a
// headless run, a test's own), set for every battle with setTurnClock. The layer plays what the
// timeline says (it is the timeline's stage): it runs, waits and ends each event's handler,
// answering the head's state after each step, tells each event's pace, shows the turn's time on
// the HUD and offers the own turn's controls. An event whose fighter is missing (or that
// comes before the fighters are placed) ends without effect and is logged, so the queue never
// stops. Once the game over has come, nothing more is sent for the battle: a charge under way ends
// without a shot, as it does at every turn change.
//
// The camera shows the turn's fighter whole when his turn starts (a slide, which no finger still
// down since the last shot holds off) and while he walks or falls (easing); it follows the
// first bullet of a shot, never so high that no ground shows between the HUD's rows, and the
// next turn's slide brings it back.
//
// The scene (scene()) holds, from the bottom: the still backdrop (BackGroundLayer), this layer,
// and the heads-up display (HUDLayer), which this layer drives but does not own. The camera
// (CameraView) moves this layer: its position is where the map's bottom-left corner is drawn,
// its scale the zoom. A battle ends by game over (back to the table 2 s later), by the own
// leave (to the room list, or from the boss channel to the town), by the next boss stage (a
// new battle scene that takes over the events still queued) or by a lost connection (torn
// down at once). Teardown cancels every pending delayed call of the layer and closes the
// timeline, so nothing of a battle runs after it.
//
// The own turn's controls build on this layer: the HUD's poll, the aiming dial around the own
// character (made in initShooterList, driven first in update, read by the fire action), the
// battle field's touches and zoom (which set isTouched, cancelCamera and
// firstTouchOnMainCharacter), and the HUD's leave action (exitGame).
//
// The client log tells of finished stages, each line once the camera has stopped and every
// fighter stands at rest after it: "BATTLE READY" (the fighters placed and landed), "EVENT DONE
// walk", "EVENT DONE fire" and "EVENT DONE next turn" (those events played), and "OWN WALK DONE"
// (the own walk on the HUD's buttons over); and "STORY SHOWN" and "STORY CLOSED" as the boss
// stage's story opens and closes. Main thread.
//
// The server starts the first turn's clock when every player at the table has said that he has
// loaded (the done-loading request). In the boss channel the stage's story shows with the game
// info, over the battlefield: the request then waits until the player has closed it, or for
// GlobalService::kLongestStoryReading seconds at most, so that reading keeps none of the first
// turn's time and one reader cannot hold the table for ever.

#include "battle/BattleTimeline.h"
#include "core/ScreenLayer.h"
#include "core/model/Battle.h"
#include "core/social/ChatController.h"
#include "handlers/BattleCallbacks.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/RoomCallbacks.h"
#include "handlers/SocialCallbacks.h"
#include "handlers/SystemCallbacks.h"
#include "physics/BitVector.h"
#include "physics/Vector2.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace tavix {
class Map;
class UnitBullet;
class UnitCharacter;
class UnitMap;
}  // namespace tavix
namespace tavix::platform {
class Scene;
}

namespace tavix::battle {

class AngleLayer;
class ChangeGateBossDialog;
class ChargeEffect;
class ScreenShake;
class ChatText;
class HUDLayer;

class BatleScreen final : public ScreenLayer,
                          public QuietForWorldChat,
                          public OnStartGame,
                          public InitPhysicMapAndShooter,
                          public OnBatleWithGameInfo,
                          public OnNextTurnHandler,
                          public OnMoveHandler,
                          public OnFireHandler,
                          public OnFinishGame,
                          public OnItemUseOnBattle,
                          public OnBonusWithType,
                          public OnTranformationWithUser,
                          public OnPushWithUserID,
                          public OnPlayerInfoBattle,
                          public OnDoneLoading,
                          public OnChat,
                          public OnChatVoice,
                          public OnSOLeaveBoard,
                          public OnIngameReceiveChat,
                          public OnShowStoryContent,
                          public FinishGameByDisconnect,
                          public ShowErrorMessage,
                          private BattleTimeline::Stage {
public:
    static constexpr float MAX_ZOOM = 2.0f;
    static constexpr float MIN_ZOOM = 0.75f;
    static constexpr float kEnemyReadySeconds = 0.5f;   // another player's ready pose before his shot
    static constexpr float kSpellFrameSeconds = 0.1f;
    static constexpr float kSpellUseSeconds = 9 * kSpellFrameSeconds;  // the spell-use circle, its nine frames
    static constexpr float kFinishSeconds = 2.0f;       // from game over to the way back
    static constexpr float kLeaveToTownSeconds = 0.016f;
    static constexpr int kFirstBulletDelay = 31;        // frames
    static constexpr int kBulletInterval = 60;          // frames between two bullets of a shot
    static constexpr int kInvisibilitySpell = 2;
    static constexpr int kGateBoss = 7;
    // While a shot is followed, the highest ground under the middle of the view stays this high on
    // the screen, and the highest of the whole view at least kShotGroundLowest: above the HUD's
    // bottom row (points).
    static constexpr float kShotGroundShownAt = 100;
    static constexpr float kShotGroundLowest = 90;
    // A bound on the frames of an event applied at once by a catch-up: a walk's or push's steps
    // and falls, a shot's bullet delays and flights (each flight ends by 60 s) come far below it.
    static constexpr int kMostCatchUpFrames = 60 * 60 * 10;
    static constexpr const char* kStartBubbleText = "Game On !!!";  // never shown
    static constexpr const char* kStoryReadingKey = "storyReading";  // the story's longest reading
    static constexpr const char* kHideUseItemKey = "hideUseItem";    // the spell-use circle's end

    // Background, battle layer, HUD.
    static std::shared_ptr<platform::Scene> scene();
    // initWithHud: registers as the current screen, reads the map and the explosion mask, takes
    // the events carried over from the last boss stage, and starts the per-frame update.
    explicit BatleScreen(const std::shared_ptr<HUDLayer>& hud);
    ~BatleScreen() override;

    // ---- the server's events (each queues one event; see the header comment)
    void onStartGame() override;                                   // the next boss stage
    void initPhysicMapAndShooter() override;
    void onBatleWithGameInfo(const GamePlayInfo& gameInfo) override;
    void onNextTurnHandler(std::shared_ptr<NextturnData> nextTurn) override;  // also resets the countdown at once
    void onMoveHandler(std::shared_ptr<CharacterMoveData> move) override;
    void onFireHandler(std::shared_ptr<BulletFireData> fire) override;
    void onFinishGame() override;
    void onItemUseOnBattle(std::shared_ptr<ItemInfo> item, bool isSuccess) override;  // a refusal queues nothing
    void onBonusWithType(int kind, int amount, int userId) override;
    void onTranformationWithUser(int userId, float x, float y, float centerX, float centerY) override;
    void onPushWithUserID(int userId, float x, float y, int direction, int total) override;
    void onPlayerInfoBattle(std::shared_ptr<BatleUserInfo> info) override;
    void onDoneLoading() override;
    void onSOLeaveBoard(int playerId) override;
    void onShowStoryContent() override;
    void exitGame();  // the HUD's leave action, once the player has confirmed
    // ---- not queued
    void onChat(int userId, const std::string& text) override;     // a bubble over the speaker
    void onIngameReceiveChat(const std::string& text) override;    // to the HUD
    void onChatVoice(const std::vector<std::uint8_t>& sound, int userId, const std::string& fileType) override;  // played
    void showErrorMessage(const std::string& text) override;       // a toast for 4 s
    void finishGameByDisconnect() override;                        // torn down at once
    // The window's close while the battle runs: the back button's leave question (the spell list
    // closed first); the application goes on. Once the battle is over it quits at once.
    bool askBeforeClosingIfNeeded() override;

    // ---- the frame
    void update(float dt) override;
    void handleAction(float dt);  // one step of the timeline's queue

    // ---- camera
    void setCameraTo(platform::Point point, bool realTime);  // map point; (0, 0) and a cancelled camera do nothing
    void checkCamera();                                      // keeps the map on the screen
    void moveCameraWithPlayer(UnitCharacter& character);

    // ---- bubbles
    void checkChatPos(ChatText& bubble);
    void checkStackChatText();
    // Where the bubble goes for `at` (its lower-left corner, map points): there, or the nearest
    // place where all of it shows between the HUD's bands.
    platform::Point keptInView(const ChatText& bubble, platform::Point at) const;

    // ---- the own turn: the shot, the battle field's touches and zoom
    void doFire();  // the HUD's fire action: the dial's angle and the HUD's power to the server
    bool touchesOnMainCharacter(platform::Point point);  // on the own dial: it may aim with this touch
    void touchesBegan(const platform::TouchSet& touches) override;
    void touchesMoved(const platform::TouchSet& touches) override;
    void touchesEnded(const platform::TouchSet& touches) override;
    void touchesCancelled(const platform::TouchSet& touches) override;
    // A pinch without fingers (Ctrl+wheel, a trackpad): 10 % a notch about the pointer, within the
    // pinch's limits; during a followed shot it stops the camera following, as a pinch does. The
    // client log gets "BATTLE ZOOM <scale>" after each.
    bool zoomBy(platform::Point centre, int steps) override;
    // The fighters are the layer's children and zoom with it: there is no scale of theirs to reset.
    void resetPlayerScaleRatio() {}

    // ---- read by the HUD and by tests
    UnitCharacter* findCharacter(int playerId) const;  // the first with that id, or null
    static int myPlayerId();                           // the signed-in player's id; -1 without one
    HUDLayer* hud() const;                             // null once the scene has gone

    // ---- the own turn's controls and the touches set these
    bool isTouched = false;                  // a one-finger touch is down on the battle field
    bool firstTouchOnMainCharacter = false;  // that touch began on the own character's dial
    bool cancelCamera = false;               // a touch during a followed shot: no camera request until it ends or the turn changes
    bool isFiring = false;                   // the camera follows a bullet
    bool cameraWillFollowBullet = true;      // the camera may follow the first bullet of a shot

private:
    using Values = BattleTimeline::Values;
    using Status = BattleActionStatus;
    void queue(BattleActionType kind, Values values = {});  // a message's event, with its arrival
    // ---- the timeline's stage: the events played, each handler answering the head's state
    void eventTaken(ActionObject& event, int kind) override;
    double secondsAtPace(const ActionObject& event, int kind) const override;
    bool isOwnTurn(const ActionObject& event) const override;
    Status runEvent(ActionObject& event, int kind, bool atOnce, bool offered) override;
    Status waitEvent(ActionObject& event, int kind, float dt) override;
    void eventDone(int kind) override;  // its settled line
    void resultAtOnce() override;       // game over, straight to the result
    void endSending();                  // the game is over: the HUD sends nothing more, a charge ends

    // ---- set-up (construction)
    void initMap();
    void initExplosion();
    void initParticleBullet();
    void initSpriteSheet();
    void initElementSpriteSheet();
    void initFireElement();   // one element's sheets each
    void initEarthElement();
    void initWaterElement();
    void initPoisonElement();
    void initWindElement();
    void initUseItemEffect();
    void initBackgroundMusic();
    void removeAllTexture();

    // ---- start, loading, turns
    Status handle_init_map_and_shooter();  // running until the terrain's pictures have come
    void initShooterList();
    void initGate(UnitCharacter& gate);
    void handle_onBatle(const GamePlayInfo& info);
    void handle_done_loading();
    void doneLoadingAction();
    void takeStartStep(StartStep step);  // the loaded report, or the battle's beginning, when due
    void killLeavers();
    // offered: the own turn shows its controls and banner (a turn caught up after a pause may not).
    void switchTurn(const NextturnData& turn, bool offered = true);
    void setStatus(const std::vector<CharacterStatus>& codes, UnitCharacter& character);
    void resetWind();
    void checkEnemyFire();
    // A next turn's message came: the present turn's number goes from the HUD (the timeline counts
    // the next turn's time from the message's arrival and shows it once the turn is applied).
    void resetCountDown();
    // Every frame: the seconds left of the turn, shown when they change (or `shownAnew`). At 0
    // nothing happens: the server ends the turn.
    void countDownTime(bool shownAnew = false);
    void refuseBattle();  // the terrain could not be built: leave the table

    // ---- shots
    Status handle_fire(ActionObject& action);  // the bullets made: waiting; no shooter: done
    Status handle_animation_fire(ActionObject& action, float dt);
    void allowEnemyFire();
    // One frame of the bullets; done once none is left. Not `shown` (a catch-up): without the
    // camera, the explosion's sound and shake, the hiding and the charge sparks, and every ended
    // bullet goes in the frame.
    Status fireBullet(float dt, std::vector<std::shared_ptr<UnitBullet>>& bullets, bool shown = true);
    void endShot(std::vector<std::shared_ptr<UnitBullet>>& bullets);
    double shotSeconds(const BulletFireData& fire) const;  // the replay's charge, ready pose, flights and explosions
    // One easing step of the camera toward a followed bullet, no higher than keeps ground in view.
    void followShot(platform::Point at);
    // The top of the highest ground (map points) in the columns within `halfWidth` of `x`; none
    // when they hold no ground.
    std::optional<float> highestGroundAround(float x, float halfWidth) const;
    Status fireAtOnce(ActionObject& action);  // the shot's frames back to back, quiet
    // A bullet's damage pairs on the fighters; `shown`: the gate flashes when hit.
    void hitFighters(const UnitBullet& bullet, bool shown);
    void hit_gate_animation();

    // ---- the client log's lines for finished stages
    void writeSettledLines();  // the waiting lines, once the camera and every fighter stand still

    // ---- moves, pushes, teleports
    Status handle_move(ActionObject& action, bool atOnce = false);  // atOnce: every step now (a catch-up)
    // One step of a walk; `followed`: the camera eases toward the walker. Done once no step is left.
    Status moveUnit(UnitCharacter& character, std::vector<MoveItem>& steps, bool followed = true);
    Status pushAtOnce(ActionObject& action);
    // A walk's or push's frames back to back: the fighter's update, then the event's `step`, until
    // the event is done. Without a fighter, `step` alone takes one frame (it logs and ends the event).
    Status framesAtOnce(UnitCharacter* character, const std::function<Status()>& step);
    void handle_tranform(const ActionObject& action);
    Status handle_push(const ActionObject& action);

    // ---- spells, bonuses, hit points, story
    // `shown`: with its sound and circle, which the event waits for (its end ends the event).
    Status handle_buff(ActionObject& action, bool shown = true);
    void buffAtOnce(ActionObject& action);  // the spell's effect on the fighters, without its circle
    void showUseItem(UnitCharacter& character);
    void hideUseItem();
    void handle_showBonus(const ActionObject& action);
    void handle_playerInfo(const ActionObject& action);
    void handle_show_story();
    bool showStoryContent();  // whether the story shows
    // ---- the done-loading request, which starts the table's clock: sent once the terrain is
    // built, after the boss stage's story has been read (closed, or read its longest)
    bool tellsStory() const;  // the game info shows the story: the boss channel, with pages
    void storyRead();         // the story closed, or its longest reading is over

    // ---- leaving and finishing
    void handle_next_stage();
    void handle_leave_game(const ActionObject& action);
    void handle_exit_game();
    void handle_finishGame();  // the head waits until the way back replaces the scene
    void finishGame();
    void checkLeaveGameOnBoss();
    void moveToMainScreen();
    void tearDownScene();  // what every teardown shares: timers, children, music, physics, textures

    std::weak_ptr<HUDLayer> hud_;
    std::vector<std::shared_ptr<UnitMap>> unitMap_;
    std::vector<std::shared_ptr<UnitCharacter>> characterList_;
    // The event queue (actionList, its head's status and kind), the turn's time (turnTime,
    // isShowTime, the time in turn) and the start's phase (isDoneLoading, isDoneLoadPhysic).
    BattleTimeline timeline_;
    GamePlayInfo gameInfo_;  // the shooter, the wind, the most turns; the time in turn is the timeline's
    bool enemyFired_ = false;
    bool gameEnd_ = false;
    bool lastTurnIsMine_ = false;
    bool canFire_ = false;
    bool nextStage_ = false;
    bool mapCanExplose_ = false;
    int oldWind_ = 0;
    int totalPush_ = 0;
    int myTeamID_ = 0;
    std::unique_ptr<ChargeEffect> charge_;  // the charge at a bullet's launch point
    std::unique_ptr<ScreenShake> shake_;    // the screen's shake at an explosion
    float mapWidth_ = 0;
    float mapHeight_ = 0;
    std::shared_ptr<Map> nowMap_;
    bool mapRefused_ = false;
    bool terrainBuilt_ = false;  // its collision maps placed; its downloaded pictures may still be on their way
    std::shared_ptr<ChangeGateBossDialog> changeGateDialog_;
    std::vector<int> leaveGame_;
    platform::Sprite::Ptr boss_gate_;
    BitData exData_;
    std::string ingameSound_;
    Vector2 windVec_;
    platform::Sprite::Ptr useItemSprite_;
    std::vector<platform::SpriteFramePtr> useItemFrames_;
    std::vector<std::shared_ptr<ChatText>> chatTextArray_;
    // Lines for the client log of stages that are over (the fighters placed, an event played,
    // the own walk), written once the scene has come to rest after them.
    std::vector<std::string> settledLines_;
    bool ownWalking_ = false;  // the own fighter walked on the HUD's buttons in a recent frame
    std::shared_ptr<AngleLayer> angleLayer_;

public:
    // The part of this class's interface that only the tests use.
    const std::vector<ActionObject>& actionList() const { return timeline_.events(); }
    BattleActionStatus actionStatus() const { return timeline_.status(); }
    int actionNow() const { return timeline_.kind(); }
    const GamePlayInfo& gameInfo() const { return gameInfo_; }
    const std::vector<std::shared_ptr<UnitCharacter>>& characterList() const { return characterList_; }
    const std::vector<std::shared_ptr<UnitMap>>& unitMap() const { return unitMap_; }
    const std::vector<std::shared_ptr<ChatText>>& chatTextArray() const { return chatTextArray_; }
    int turnTime() const { return timeline_.turnTime(); }
    bool isShowTime() const { return timeline_.isShowTime(); }
    bool lastTurnIsMine() const { return lastTurnIsMine_; }
    bool enemyFired() const { return enemyFired_; }
    bool canFire() const { return canFire_; }
    bool gameEnd() const { return gameEnd_; }
    bool isDoneLoading() const;     // every player has loaded
    bool isDoneLoadPhysic() const;  // the game info is applied
    bool isTornDown() const { return timeline_.isClosed(); }
    const Vector2& windVec() const { return windVec_; }
    const std::vector<int>& leaveGame() const { return leaveGame_; }
    ChangeGateBossDialog* changeGateDialog() const { return changeGateDialog_.get(); }
    const platform::Sprite::Ptr& useItemSprite() const { return useItemSprite_; }
    const platform::ParticleSystem::Ptr& particleEnergy() const;
    bool isShaking() const;
    platform::Point lastPosition() const;
    // The story shows within its longest reading, the loaded report waiting for it.
    bool isStoryReading() const { return timeline_.startPhase() == StartPhase::StoryRead; }
    // The clock of every battle made from now on; none puts the standard one back.
    static void setTurnClock(std::optional<TurnClock> clock);
    // scale:scaleCenter: zooms to `newScale` (kept within MIN_ZOOM and MAX_ZOOM) about a map point:
    // the camera moves the view (moveCamera) so that the point stays where it showed, as far as the
    // map's edges allow.
    void scale(float newScale, platform::Point scaleCenter);
    // A screen point less the layer's position.
    platform::Point convertWithCamera(platform::Point point) const;
    // isTouched: whether the touch lies in the layer's rectangle (its position and size) moved by
    // the camera's offset. Named apart from the isTouched field above.
    bool isTouchedBy(const platform::Touch& touch) const;

    // ---- the own turn: the shot, the battle field's touches and zoom
    AngleLayer* angleLayer() const { return angleLayer_.get(); }

    // The rest of this class's interface, which the game does not use.
    bool nextStage() const { return nextStage_; }
    bool mapCanExplose() const { return mapCanExplose_; }
    bool isMapRefused() const { return mapRefused_; }
    int myTeamID() const { return myTeamID_; }
    int oldWind() const { return oldWind_; }
    float mapWidth() const { return mapWidth_; }
    float mapHeight() const { return mapHeight_; }
    const std::string& ingameSound() const { return ingameSound_; }
    const platform::Sprite::Ptr& bossGate() const { return boss_gate_; }
    const platform::ParticleSystem::Ptr& particleCenter() const;
    int energyRadius() const;             // the charge effect's ring, in points
    float particleTimePerform() const;    // seconds the charge effect has run
    float shakeScreenTimePerform() const; // seconds the screen's shake has run
    // Places every fighter on the map as loading does: on the map, the camera one easing step
    // toward the shooter, the turn arrow on his side only, each fighter at depth 1. A fighter
    // already on the layer is not placed again.
    void addPlayerToGame();
    void restoreWindow() {}                   // the layer never carries a grid effect here
    void addAllImageOfWaitingScene();         // does nothing here, as GameResources::addSpriteForWaitingScr
    void removeDebugSprite();                 // the child tagged kDebugSpriteTag
    static constexpr int kDebugSpriteTag = 555;
};

}  // namespace tavix::battle
