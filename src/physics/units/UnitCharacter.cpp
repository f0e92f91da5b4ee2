// The fighter's body, picture, moves, falls and server snaps.

#include "physics/units/UnitCharacter.h"

#include "core/ObjectRegistry.h"
#include "core/model/ServerBounds.h"
#include "handlers/BattleUnits.h"
#include "physics/PhysicsWorld.h"
#include "physics/SkarnelPhysicSystem.h"
#include "platform/engine/Action.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>

namespace tavix {
namespace {

// Keeps the physics body, the foot point positionVec_ and the node's screen position in step while
// a fighter walks, is pushed, falls or is placed by the server. The flag isDroping_ steers most of
// it: while it is up, steps are refused, update() follows the orbit and resetPos() places the node
// directly; once it is down, steps count and the node glides after the body. A new fighter goes
// through initShooter() before addPlayerToMap(), because the bar and name are placed from the
// picture's spot. Boss type, element, HP and strength must be set before those two calls, which
// read them.
UnitCharacter::RingMaker& ringMaker() {
    static UnitCharacter::RingMaker maker;
    return maker;
}

// The idle bob: up 2, down 2, down 2, up 2, 2 s each. Made anew for each picture that runs it.
}  // namespace

// Reaches only fighters whose initShooter() runs later; rings already made stay as they are. An
// empty maker means no ring.
void UnitCharacter::setRingMaker(RingMaker maker) { ringMaker() = std::move(maker); }

UnitCharacter::Ptr UnitCharacter::initwithPlayerID(int playerID, const Vector2& foot, float radiusR1, float radiusR2,
                                                   bool gravityEffect) {
    return std::make_shared<UnitCharacter>(playerID, foot, radiusR1, radiusR2, gravityEffect);
}

UnitCharacter::UnitCharacter(int playerID, const Vector2& foot, float radiusR1, float radiusR2, bool gravityEffect)
    : playerID_(playerID), positionVec_(foot), world_(physicsWorld()) {
    player_ = std::make_unique<GamePlayer>(positionVec_, radiusR1, radiusR2, kClimbLimit, gravityEffect);
    player_->setFootPosition(foot);
    player_->refreshPositionCenter();  // no slope yet: the centre starts on the foot
    faceDir_ = 1;
    // addPlayerToMap() prepares the orbit but does not raise this flag, so the first fall depends
    // on it starting true.
    isDroping_ = true;
    // The first entry with this id wins. With no match the side stays 0 and the name empty until a
    // setter fills them.
    for (const auto& listed : ObjectRegistry::getInstance().playerList()) {
        if (listed != nullptr && listed->IDDB() == playerID) {
            teamID_ = listed->team();
            playerName_ = listed->username();
            break;
        }
    }
    // Made once, hidden, so showNumber() and hideDamage() can use the label without a null check.
    lbDamage_ = platform::LabelTTF::create("", "Windsor", 15);
    lbDamage_->setVisible(false);
    addChild(lbDamage_, 5);
}

UnitCharacter::~UnitCharacter() { platform::consoleDebug(" -= Dealloced: UnitCharacter " + std::to_string(playerID_) + " =-"); }

// The anchor for the ring, bar, name, ice and smoke; without a picture it is the node's origin.
platform::Point UnitCharacter::pictureSpot() const {
    return shooter_ != nullptr ? shooter_->nowSprite()->getPosition() : platform::Point{};
}

// ---- set-up

void UnitCharacter::initMovingEffect() {
    using platform::MoveBy;
    // The offsets run +2, 0, -2, 0, so each eight-second round ends where it began and the picture
    // does not drift.
    movingEffect_ = platform::RepeatForever::create(platform::Sequence::create(
        {MoveBy::create(2.0f, {0, 2}), MoveBy::create(2.0f, {0, -2}), MoveBy::create(2.0f, {0, -2}),
         MoveBy::create(2.0f, {0, 2})}));
}

void UnitCharacter::standingAnimation() {
    // The engine's actions run on one node each and are not copied: the picture runs the bob itself.
    if (movingEffect_ != nullptr && shooter_ != nullptr) shooter_->nowSprite()->runAction(movingEffect_);
}

void UnitCharacter::initShooter(const std::string& avatar) {
    // Must come before initBackground(), which starts the bob only if movingEffect_ already
    // exists.
    initMovingEffect();
    shooter_ = Shooter::initWithAvata(avatar, bossType_);
    // The size has to be known before detailPosition_ and resetPos(), since both work from half of
    // it.
    setContentSize(shooter_->boxSize());
    detailPosition_ = {getContentSize().width / 2, getContentSize().height / 2};
    resetPos();
    initBackground();
    if (shooter_->isWing() && shooter_->wingSprite() != nullptr) addChild(shooter_->wingSprite(), 2);
}

void UnitCharacter::initBackground() {
    initBackGroundImage();
    if (shooter_ == nullptr) return;
    addChild(shooter_->nowSprite(), 2);
    if (shooter_->deadSprite() != nullptr) addChild(shooter_->deadSprite(), 2);
}

void UnitCharacter::initBackGroundImage() {
    // Bosses do not bob.
    if (shooter_ != nullptr && !shooter_->isBoss()) standingAnimation();
    if (const RingMaker& make = ringMaker()) {
        background_ = make(elementType_, {50, 50});
        if (background_ != nullptr) {
            background_->setPosition(pictureSpot());
            addChild(background_, 1);
        }
    }
}

// Starts the orbit at the body's current foot. It leaves isDroping_ alone, so a caller that begins
// a new fall must raise the flag itself, as resetOrbir(), processMove() and processHeal() do.
void UnitCharacter::setUpFall() {
    if (world_ != nullptr) world_->setupOrbit(player_->orbit(), player_->mFootPosition(), unitVec_, 0);
}

void UnitCharacter::addPlayerToMap() {
    // The slope is taken before the centre, because the centre is worked out from the foot and the
    // slope.
    if (world_ != nullptr) world_->setUpdirection(*player_);
    player_->refreshPositionCenter();
    setUpFall();
    if (world_ != nullptr) world_->addPlayer(*player_);
    // The strength and HP the body holds at this moment become the turn limit and the full bar, so
    // they must be set before this call.
    limitMove_ = player_->strength();
    maxHeal_ = player_->heal();
    initHealAndName();
}

void UnitCharacter::resetOrbir() {
    setUpFall();
    isDroping_ = true;
}

// ---- walking and pushes

void UnitCharacter::moveLeft() {
    // Turning comes before the strength check, so a fighter with no strength left can still change
    // its facing.
    flipToLeft();
    if (player_->strength() < 1) return;
    step(-1.0f, false);
}

void UnitCharacter::moveRight() {
    flipToRight();
    if (player_->strength() < 1) return;
    step(1.0f, false);
}

// A push neither turns the fighter nor asks for strength, yet processMove() still takes one
// strength for each push that moves it or makes it fall.
void UnitCharacter::pushLeft() { step(-1.0f, true); }

void UnitCharacter::pushRight() { step(1.0f, true); }

// A step taken while falling is ignored whole: the fall owns the body until it lands.
void UnitCharacter::step(float velocity, bool push) {
    if (isDroping_) return;
    if (shooter_ != nullptr) shooter_->setAnimation_type(push ? ANIM_DAMAGED : ANIM_MOVE);
    // Without a world the result is 0, which processMove() treats as a blocked step: nothing is
    // spent or moved.
    const int result = world_ != nullptr ? world_->move(*player_, velocity) : 0;
    processMove(result);
}

void UnitCharacter::processMove(int result) {
    if (isDroping_) return;
    // The step left the fighter without footing: the fall starts from the foot and still costs one
    // strength. From strength 5 and move count 2 it leaves 4 and 3. The subtraction is done in 64
    // bits so it cannot overflow before withinInt() brings it back to int range. A result of 0
    // changes nothing.
    if (result == -1) {
        setUpFall();
        player_->setStrength(bounds::withinInt(std::int64_t{player_->strength()} - 1));
        moveCount_ += 1;
        isDroping_ = true;
    } else if (result == 1) {
        player_->setStrength(bounds::withinInt(std::int64_t{player_->strength()} - 1));
        moveCount_ += 1;
        // The foot has moved, so the slope, then the centre, then the screen position are renewed
        // in that order.
        if (world_ != nullptr) world_->setUpdirection(*player_);
        player_->refreshPositionCenter();
        resetPos();
    }
}

bool UnitCharacter::pushTo(const Vector2& end, int direction, int stepsLeft) {
    // The caller counts the steps down: calls with 3, 2 and 1 each push once and return false, and
    // the call with 0 settles on the end point and returns true. A direction other than 1 or 2
    // uses up its frame without a push.
    if (stepsLeft > 0) {
        if (direction == 1) pushLeft();
        else if (direction == 2) pushRight();
        return false;
    }
    positionVec_.set(end);
    player_->mPosition().set(end);  // the foot and the collision sphere stay where they were
    moveCount_ = 0;
    return true;
}

// Goes straight to the body, so no floating strength number appears. A limit of 50 gives 49.
void UnitCharacter::resetStrength() { player_->setStrength(limitMove_ - 1); }

// ---- frames and positions

void UnitCharacter::update(float seconds) {
    if (isDroping_ && world_ != nullptr) {
        // True means the orbit gave another point, written into positionVec_; false is taken as
        // landing.
        if (world_->getNextPos(player_->orbit(), &positionVec_, seconds)) {
            player_->setFootPosition(positionVec_);
            player_->refreshDirection();
            player_->refreshPositionCenter();
            if (shooter_ != nullptr) shooter_->setAnimation_type(ANIM_FALL_DOWN);
        } else {
            // On landing the body is set to the slope and its centre renewed before the flag drops
            // and steps are accepted again.
            world_->setUpdirection(*player_);
            player_->refreshPositionCenter();
            isDroping_ = false;
            // While damage is still draining from the bar, the current pose is kept instead of
            // being cut short by standing.
            if (damaged_ == 0 && shooter_ != nullptr) shooter_->setAnimation_type(ANIM_STAND);
        }
    }
    if (shooter_ != nullptr) shooter_->updateAnimation();
    // Runs last, so the node follows the centre worked out in this same frame.
    resetPos();
}

float UnitCharacter::smoothXToY(float current, float target, float smooth) {
    const float next = current + (target - current) * smooth;
    // Stops an overshoot: from 100 to 200, a smooth of 0.1 gives 110, while 1.5 would give 250 and
    // is held at 200.
    return current < target ? std::min(next, target) : std::max(next, target);
}

float UnitCharacter::smoothXToY(float current, float target) {
    // Moving a tenth of the gap only approaches the target, so the last 0.01 is closed here. From
    // 10 to 20 the next value is 11; from 19.995 it is 20.
    if (std::fabs(current - target) <= 0.01f) return target;
    return current + 0.1f * (target - current);
}

void UnitCharacter::resetPos() {
    const platform::Size size = getContentSize();
    const Vector2& centre = player_->mPosition();
    // The node is placed so that the middle of its box lies on the body's centre: a 40 by 60 box
    // around (100, 80) goes to (80, 50).
    const float x = centre.x() - size.width / 2;
    const float y = centre.y() - size.height / 2;
    if (isDroping_) {
        setPosition(x, y);
        return;
    }
    // A tenth of the way across and a twentieth of the way up each frame, so the one-row bob of
    // walking on level ground is softened.
    const platform::Point now = getPosition();
    setPosition(smoothXToY(now.x, x, 0.1f), smoothXToY(now.y, y, 0.05f));
}

void UnitCharacter::resetPlayerPosition(const Vector2& foot, const Vector2& center) {
    positionVec_.set(foot);
    centerVec_.set(center);
    player_->setFootPosition(foot);
    player_->mPosition().set(center);
    if (world_ != nullptr) world_->setUpdirection(*player_);
    player_->refreshPositionCenter();  // the centre follows from the foot and the new slope
    const platform::Size size = getContentSize();
    const Vector2& centre = player_->mPosition();
    // The node glides to the new place in a quarter of a second, while the body is already there.
    runAction(platform::MoveTo::create(0.25f, {centre.x() - size.width / 2, centre.y() - size.height / 2}));
}

void UnitCharacter::transformToPosX(float footX, float footY, float centerX, float centerY) {
    positionVec_.setYValue(footX, footY);
    centerVec_.setYValue(centerX, centerY);
    player_->setFootPosition(positionVec_);
    if (world_ != nullptr) world_->setUpdirection(*player_);
    player_->refreshPositionCenter();
    // Written after the refresh so that the given centre replaces the computed one, unlike in
    // resetPlayerPosition().
    player_->mPosition().setYValue(centerX, centerY);
    const platform::Size size = getContentSize();
    setPosition(centerX - size.width / 2, centerY - size.height / 2);
}

void UnitCharacter::resetPositionFromServerWithPoint(const Vector2& foot) {
    positionVec_.set(foot);
    player_->setFootPosition(foot);
    if (world_ != nullptr) world_->setUpdirection(*player_);
    player_->refreshPositionCenter();
    resetPos();
}

void UnitCharacter::resetPositionFromServer() { resetPositionFromServerWithPoint(posCheck_); }

void UnitCharacter::flipToLeft() { face(0); }

void UnitCharacter::flipToRight() { face(1); }

// Turns the picture (and the wings) to face left (0) or right (1) when it faces the other way.
void UnitCharacter::face(int direction) {
    // Relies on faceDir_ starting at 1, which matches an unflipped picture.
    if (faceDir_ == direction) return;
    if (shooter_ != nullptr) {
        shooter_->nowSprite()->setFlipX(direction == 0);
        if (shooter_->isWing() && shooter_->wingSprite() != nullptr) shooter_->wingSprite()->setFlipX(direction == 0);
    }
    faceDir_ = direction;
}

void UnitCharacter::scalePlayer(float factor) {
    if (shooter_ == nullptr) return;
    const float sw = shooter_->scaleWidth();
    const float sh = shooter_->scaleHeight();
    // The scale is worked from the shooter's own figures, not the sprite's current scale, so
    // repeated calls do not add up. A factor of 1 gives 1.2 times, 1.3 stays 1.3, and 2 gives 1.5.
    shooter_->nowSprite()->setScaleX(std::clamp(sw * factor, 1.2f * sw, 1.5f * sw));
    shooter_->nowSprite()->setScaleY(std::clamp(sh * factor, 1.2f * sh, 1.5f * sh));
}

// ---- touches, states and children

bool UnitCharacter::isTouched(const platform::TouchSet& touches) const {
    const platform::Rect box(getPosition(), getContentSize());
    // Null touches are skipped, and an empty set gives false.
    return std::any_of(touches.begin(), touches.end(),
                       [&box](const platform::TouchPtr& touch) { return touch != nullptr && box.contains(touch->location()); });
}

void UnitCharacter::beginMoving() {
    _status = 1;
    platform::consoleDebug("BEGIN MOVE");
}

void UnitCharacter::endMoving() {
    _status = 3;
    // Stops actions run on this node, such as the glide of resetPlayerPosition(); the idle bob
    // runs on the picture and goes on.
    stopAllActions();
    platform::consoleDebug("END MOVE");
}

void UnitCharacter::finishAnimation() { _status = 0; }

void UnitCharacter::checkHoldAnimation() {
    if (shooter_ != nullptr) shooter_->setAnimation_type(ANIM_STAND);
}

void UnitCharacter::act_release(platform::Node& node) { removeChild(&node, true); }

// ---- the maker the start message's handler uses

void installBattleUnits() {
    BattleUnits::setCharacterMaker([](const FighterSetup& fighter) -> std::shared_ptr<UnitCharacter> {
        auto character = UnitCharacter::initwithPlayerID(fighter.playerId, Vector2(fighter.x, fighter.y),
                                                         fighter.radiusR1, fighter.radiusR2, fighter.gravityEffect != 0);
        // HP and strength are written straight to the body, as there is no bar yet;
        // addPlayerToMap() later reads them as the maximum and the turn limit.
        character->player().setHeal(fighter.hp);
        character->player().setStrength(fighter.strength);
        character->player().setArmor(fighter.armor);
        character->setElementType(fighter.elementType);
        character->setPosCheck(Vector2(fighter.checkX, fighter.checkY));
        character->setBossType(fighter.bossType);
        // A boss gets its name, picture and side from the message; other fighters keep what the
        // constructor found in the player list.
        if (fighter.isBoss) {
            character->setBossName(fighter.bossName);
            character->setBossAvatar(fighter.bossAvatar);
            character->setTeamID(fighter.teamID);
        }
        return character;
    });
}

// The rest of this class's interface, which the game does not use.

void UnitCharacter::setPlayer(std::unique_ptr<GamePlayer> body) {
    // player() and the move methods dereference the body unchecked, so a null must never replace
    // it.
    if (body != nullptr) player_ = std::move(body);
}

}  // namespace tavix
