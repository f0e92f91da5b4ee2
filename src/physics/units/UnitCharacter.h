#pragma once
// One fighter on the battle map: a scene node that owns the fighter's physics body and its
// picture (Shooter), turns walking steps, falls, server positions and hits into body moves,
// animations and screen positions, and shows around the picture an HP bar that shrinks and
// turns from green through yellow to red, the name in its side's colour, a bobbing arrow on
// its turn, floating damage and strength numbers, and the invisible, frozen and poisoned
// looks. The battle makes one per fighter of the start message (on the main thread, through
// the BattleUnits maker), calls update() every frame and applies the server's moves, snaps,
// statuses and damage through the operations below. Main thread only.

#include "physics/GamePlayer.h"
#include "physics/UnitMap.h"
#include "physics/Vector2.h"
#include "physics/units/Shooter.h"
#include "platform/engine/Action.h"
#include "platform/engine/Label.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Touch.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix {

class SkarnelPhysicSystem;

class UnitCharacter : public UnitObject {
public:
    using Ptr = std::shared_ptr<UnitCharacter>;
    static constexpr float kClimbLimit = 60;      // degrees; handed to the body, which keeps none
    static constexpr float kBarScale = 0.5f;      // the HP bar frame is drawn at twice its size
    static constexpr int kNameLength = 8;         // characters of a name that show; a longer one ends in "..."

    // The element ring drawn under each fighter (the battle scene installs its maker); without
    // one a fighter stands on no ring.
    using RingMaker = std::function<platform::Node::Ptr(int element, platform::Size size)>;
    static void setRingMaker(RingMaker maker);

    // initwithPlayerID:at:radius_R1:radius_R2:gravityEffect:. Takes its side and user name from
    // the table's player list, and the physics world from the app-wide store.
    static Ptr initwithPlayerID(int playerID, const Vector2& foot, float radiusR1, float radiusR2, bool gravityEffect);
    UnitCharacter(int playerID, const Vector2& foot, float radiusR1, float radiusR2, bool gravityEffect);
    ~UnitCharacter() override;

    // ---- set-up
    void initShooter(const std::string& avatar);  // the picture, the idle bob and the ring
    void addPlayerToMap();                        // into the world; the first fall; the bar and name
    void resetOrbir();                            // starts a fall from the foot

    // ---- walking and pushes
    void moveLeft();
    void moveRight();
    void pushLeft();
    void pushRight();
    bool pushTo(const Vector2& end, int direction, int stepsLeft);  // one frame of a server push; true at the end
    void processMove(int result);                                   // a step's result: 1 moved, 0 blocked, -1 falls
    void resetStrength();                                           // strength back to the turn's limit less one

    // ---- frames and positions
    void update(float seconds) override;
    void resetPos();
    static float smoothXToY(float current, float target, float smooth);
    void resetPlayerPosition(const Vector2& foot, const Vector2& center);  // the turn switch's snap
    void transformToPosX(float footX, float footY, float centerX, float centerY);  // a teleport
    void flipToLeft();
    void flipToRight();
    void scalePlayer(float factor);  // the tutorial's zoom

    // ---- bar, name, numbers
    void initHealAndName();
    void setHeal(int heal);
    void damdage(int amount, bool isPoison);
    void setPoison(int newHeal);  // a lower HP shows as poison damage
    void processHeal();           // one step of the bar's shrinking
    void hideDamage();
    void checkHealColor();
    void setHealColorWithRed(float red, float green, float blue);
    void setStrength(int strength);
    int teamByID() const;         // the side of this player in the table's list; -1 when not there
    void setWhiteName(bool white);
    void setName(const std::string& name);

    // ---- turn and statuses
    void isPLayerTurn();
    void isPLayerNotTurn();
    void setNowTurnVisible(bool visible);
    void setAnThan(bool invisible);
    void setDongBang(bool frozen);
    void setFrozenVisible(bool visible);
    void setTrungDoc(bool poisoned);
    void setPoisonEffectVisible(bool visible);
    void handleDie();
    void handleReborn();

    // ---- fields
    int playerID() const { return playerID_; }
    int faceDir() const { return faceDir_; }
    int limitMove() const { return limitMove_; }
    int moveCount() const { return moveCount_; }
    void setMoveCount(int count) { moveCount_ = count; }
    int elementType() const { return elementType_; }
    void setElementType(int element) { elementType_ = element; }
    void setPosCheck(const Vector2& point) { posCheck_.set(point); }
    bool isDroping() const { return isDroping_; }
    bool isAnThan() const { return isAnThan_; }
    int bossType() const { return bossType_; }
    void setBossType(int type) { bossType_ = type; }
    void setBossName(std::string name) { bossName_ = std::move(name); }
    const std::string& bossAvatar() const { return bossAvatar_; }
    void setBossAvatar(std::string avatar) { bossAvatar_ = std::move(avatar); }
    int teamID() const { return teamID_; }
    void setTeamID(int team) { teamID_ = team; }
    const std::string& playerName() const { return playerName_; }
    GamePlayer& player() { return *player_; }
    const GamePlayer& player() const { return *player_; }
    const std::shared_ptr<Shooter>& shooter() const { return shooter_; }
    const platform::Node::Ptr& background() const { return background_; }

    // ---- looks (read by the battle and by tests)
    float healFrameWidth() const;                            // the frame's width in points

private:
    void initMovingEffect();
    void standingAnimation();
    void initBackground();
    void initBackGroundImage();
    void initNowTurn();
    void step(float velocity, bool push);
    void face(int direction);
    void showLife(int animation, bool alive);
    void setUpFall();
    void placeFill();
    void showNumber(int value, platform::Color3B colour);
    int safeMaxHeal() const { return maxHeal_ > 0 ? maxHeal_ : 1; }
    platform::Point pictureSpot() const;  // where nowSprite stands in the node

    int playerID_;
    int faceDir_ = 1;
    int limitMove_ = 0;
    int moveCount_ = 0;
    int elementType_ = 0;
    int currentStrength_ = 0;
    Vector2 posCheck_;
    platform::Point detailPosition_;
    bool isDroping_ = true;
    bool isAnThan_ = false;
    bool isDongBang_ = false;
    bool isPoison_ = false;
    platform::Sprite::Ptr healFrame_;
    platform::Sprite::Ptr healNow_;
    float healWidth_ = 0;
    int maxHeal_ = 0;
    int damaged_ = 0;
    platform::LabelBMFont::Ptr playerNameStroke_;
    platform::Sprite::Ptr nowPlayer_;
    platform::Sprite::Ptr frozen_;
    std::shared_ptr<platform::RepeatForever> movingEffect_;  // the idle bob, made by initMovingEffect
    platform::ParticleSystem::Ptr poisonMode_;
    Vector2 unitVec_;
    Vector2 positionVec_;
    Vector2 centerVec_;
    std::shared_ptr<SkarnelPhysicSystem> world_;
    platform::LabelTTF::Ptr lbDamage_;
    std::shared_ptr<Shooter> shooter_;
    platform::Node::Ptr background_;
    std::unique_ptr<GamePlayer> player_;
    int bossType_ = 0;
    std::string bossName_;
    std::string bossAvatar_;
    int teamID_ = 0;
    std::string playerName_;

public:
    // The part of this class's interface that only the tests use.
    const platform::Sprite::Ptr& healFrame() const { return healFrame_; }
    const platform::Sprite::Ptr& healNow() const { return healNow_; }
    float healWidth() const { return healWidth_; }           // the fill's width in points
    const platform::LabelBMFont::Ptr& playerNameStroke() const { return playerNameStroke_; }
    const platform::LabelTTF::Ptr& lbDamage() const { return lbDamage_; }
    const platform::Sprite::Ptr& nowPlayer() const { return nowPlayer_; }
    const platform::Sprite::Ptr& frozen() const { return frozen_; }
    const platform::ParticleSystem::Ptr& poisonMode() const { return poisonMode_; }
    // The name to show, cut to kNameLength characters with "..." after the cut: a boss's own,
    // else the user name the table's list gives this player (the name it had when made, when the
    // list no longer has it).
    std::string pNameByID() const;

    // ---- fields
    void setLimitMove(int limit) { limitMove_ = limit; }
    int currentStrength() const { return currentStrength_; }
    const Vector2& posCheck() const { return posCheck_; }
    bool isDongBang() const { return isDongBang_; }
    bool isPoison() const { return isPoison_; }
    int maxHeal() const { return maxHeal_; }
    int damaged() const { return damaged_; }
    const std::string& bossName() const { return bossName_; }

    // The rest of this class's interface, which the game does not use.
    // The fields alone: the node's children and the physics world are left as they are (the
    // picture and the ring are added by initShooter, the body by addPlayerToMap).
    void setShooter(std::shared_ptr<Shooter> shooter) { shooter_ = std::move(shooter); }
    void setBackground(platform::Node::Ptr ring) { background_ = std::move(ring); }
    void setPlayer(std::unique_ptr<GamePlayer> body);  // a body is always there: none is refused
    // A tenth of the way to the target, or the target itself once within 0.01 of it.
    static float smoothXToY(float current, float target);
    // A snap of the foot that the screen position follows smoothly (resetPos).
    void resetPositionFromServerWithPoint(const Vector2& foot);
    void resetPositionFromServer();  // to posCheck
    // Whether a touch of the set lies in the node's box (its position and size), engine points.
    bool isTouched(const platform::TouchSet& touches) const;
    void beginMoving();        // state 1, with a console line
    void endMoving();          // state 3, the node's actions stopped, with a console line
    void finishAnimation();    // state 0
    void checkHoldAnimation(); // the picture stands
    void act_release(platform::Node& node);  // takes that child away, with its actions and timers

    // ---- fields
    void setPlayerID(int id) { playerID_ = id; }
    void setFaceDir(int dir) { faceDir_ = dir; }
    platform::Point detailPosition() const { return detailPosition_; }
    void setIsDroping(bool falling) { isDroping_ = falling; }
    void setIsAnThan(bool invisible) { isAnThan_ = invisible; }
    void setIsDongBang(bool frozen) { isDongBang_ = frozen; }
    void setPlayerName(std::string name) { playerName_ = std::move(name); }
};

// Installs the BattleUnits maker: a character per fighter of the start message.
void installBattleUnits();

}  // namespace tavix
