// The HUD's controls: touches on the walk and fire buttons, the spells icon and the bar; the
// frame poll that walks and charges; the walk reports; the strength and power bars; firing.

#include "battle/HUDLayer.h"

#include "core/GameController.h"
#include "net/GlobalService.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Texture.h"

#include <algorithm>

namespace tavix::battle {

using platform::Point;
using platform::Rect;

Rect HUDLayer::controlRect(const platform::Node& control) {
    const platform::Size size = control.getContentSize();
    const float width = size.width * control.getScaleX(), height = size.height * control.getScaleY();
    const Point at = control.getPosition();
    const Point anchor = control.getAnchorPoint();
    return {at.x - anchor.x * width, at.y - anchor.y * height, width, height};
}

// ---- bars (widths in points; the pictures are drawn at half their pixels)

float HUDLayer::frameWidth() const { return powerRect_->getTextureRect().size.width * powerRect_->getScaleX(); }
float HUDLayer::powerWidth() const { return power_; }

void HUDLayer::setFill(platform::Sprite& fill, float width) {
    const platform::Size full = &fill == mana_.get() ? manaFull_ : powerFireFull_;
    const float pixels = std::clamp(width / fill.getScaleX(), 0.0f, full.width);
    fill.setTextureRect({0, 0, pixels, full.height});
}

void HUDLayer::setPower(float width) {
    power_ = width;
    setFill(*powerFire_, width);  // the fill stays inside its frame; the power may pass it by a step
}

void HUDLayer::handleMana(UnitCharacter& character) {
    strength_ = character.player().strength();
    if (allowTouch_) mana_->setVisible(true);
    // A limit of 0 counts as 1, and the fill stays inside its frame.
    const float limit = float(std::max(character.limitMove(), 1));
    setFill(*mana_, frameWidth() * std::max(float(strength_), 0.0f) / limit);
}

// ---- touches

bool HUDLayer::isTouched(Point point) const {
    return Rect({0, 0}, getContentSize()).contains(point) || spellsRect().contains(point);
}

void HUDLayer::touchesBegan(const platform::TouchSet& touches) {
    if (touches.empty()) return;
    if (isShowChat_) sendTyped();  // a touch anywhere sends what was typed and closes the field
    const Point point = touches.front()->location();
    if (!isTouched(point)) return;
    if (allowTouch_) {
        if (controlRect(*btnLeft_).contains(point)) {
            hudStatus_ = kWalkingLeft;
        } else if (controlRect(*btnRight_).contains(point)) {
            hudStatus_ = kWalkingRight;
        } else if (controlRect(*btnFire_).contains(point)) {
            hudStatus_ = kCharging;
            fireStatus_ = 0;
        } else if (spellsSprite_->isVisible() && spellsRect().contains(point)) {
            showSpells();
        }
    }
    movePowerLimit(point);
}

void HUDLayer::touchesMoved(const platform::TouchSet& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->location();
    if (isTouched(point)) movePowerLimit(point);
}

void HUDLayer::touchesEnded(const platform::TouchSet&) { doFire(); }

void HUDLayer::touchesCancelled(const platform::TouchSet&) { doFire(); }

void HUDLayer::movePowerLimit(Point point) {
    const Point frame = powerRect_->getPosition();
    const float height = powerRect_->getTextureRect().size.height * powerRect_->getScaleY();
    if (point.x > frame.x && point.x < frame.x + frameWidth() - kLimitMargin && point.y < frame.y + height) {
        hudStatus_ = kLimit;
        powerLimit_->setPosition(point.x, powerLimit_->getPosition().y);
    }
}

// ---- the frame poll

void HUDLayer::getHudStatus(UnitCharacter& character, const platform::Node&) {
    if (hudStatus_ != kIdle && allowTouch_ && !isFinishGame_) {
        nowPlayer_ = std::dynamic_pointer_cast<UnitCharacter>(character.shared_from_this());
        if (!beginMove_) {
            beginMove_ = true;
            character.setMoveCount(0);
        }
        if (!character.isDroping()) {
            switch (hudStatus_) {
                case kCharging:
                    if (fireStatus_ == 0 && btnFire_->isVisible()) {
                        btnFire_->setTexture(btnFireTouchText_);
                        fireStatus_ = 1;
                        if (const auto& picture = character.shooter()) picture->setAnimation_type(ANIM_READY_FIRE);
                    } else if (fireStatus_ == 1 && btnFire_->isVisible()) {
                        handlePower();
                    }
                    break;
                case kWalkingRight:
                case kWalkingLeft:
                    if (fireStatus_ != 1) walk(character, hudStatus_ == kWalkingRight);
                    break;
                default: break;
            }
        }
    } else if (allowTouch_) {
        btnFire_->setVisible(!isHideFireBtn_);
    }
    const int steps = character.moveCount();
    const bool unreported = steps != 0 || !moveArray_.empty();
    if ((!beginMove_ && unreported) || (steps != 0 && character.isDroping()) || steps > kStepsPerReport)
        updateMoveWithPlayer(character);
}

void HUDLayer::walk(UnitCharacter& character, bool right) {
    // A turn ends the run of steps before it: they keep their own direction.
    const int facing = right ? 1 : 0;
    if (character.moveCount() != 0 && character.faceDir() != facing) appendMoveRecord(character);
    auto& button = right ? btnRight_ : btnLeft_;
    button->setTexture(btnRightTouchText_);
    button->setFlipX(!right);
    if (right) {
        character.moveRight();
    } else {
        character.moveLeft();
    }
    btnFire_->setVisible(false);
    handleMana(character);
}

void HUDLayer::appendMoveRecord(UnitCharacter& character) {
    moveArray_.emplace_back(character.faceDir() == 1 ? MoveItem::kRight : MoveItem::kLeft, character.moveCount());
    character.setMoveCount(0);
}

void HUDLayer::updateMoveWithPlayer(UnitCharacter& character) {
    if (character.moveCount() != 0) appendMoveRecord(character);
    if (reportsWalks_ && !isFinishGame_) {  // nothing is sent once the battle is over
        const Vector2& foot = character.player().mFootPosition();
        GlobalService::getInstance().requestMoveWithRoomId(GameController::getRoomID(), GameController::getBoardID(),
                                                           character.playerID(), foot.x(), foot.y(), moveArray_);
    }
    character.setMoveCount(0);
    moveArray_.clear();
}

// ---- power and firing

void HUDLayer::handlePower() {
    mana_->setVisible(false);
    btnLeft_->setVisible(false);
    btnRight_->setVisible(false);
    setPower(power_ + kPowerStep);
    if (!stopTime_) particleFire();
    stopTime_ = true;
    if (power_ > frameWidth()) doFire();  // a full bar fires by itself
}

void HUDLayer::initParticleFire() {
    // Made stopped with the HUD, so that hiding the controls or firing can always stop it.
    fire_ = platform::ParticleSystem::createFire(100);
    fire_->stopSystem();
    addChild(fire_);
}

void HUDLayer::particleFire() {
    auto& flame = *fire_;
    flame.startSize = 80, flame.startSizeVar = 10, flame.endSize = 30, flame.endSizeVar = 1;
    flame.speed = 25, flame.speedVar = 5, flame.life = 2.0f, flame.lifeVar = 0.1f;
    flame.angle = 0, flame.angleVar = 360;
    flame.posVar = {0, 0};
    flame.gravity = {0, 15};
    const Rect button = controlRect(*btnFire_);
    flame.setPosition(button.midX(), button.midY());
    flame.resetSystem();
}

void HUDLayer::doFire() {
    if (fireStatus_ == 1) {
        if (const auto player = nowPlayer_.lock(); player != nullptr && player->shooter() != nullptr)
            player->shooter()->setAnimation_type(ANIM_FIRE);
        firePower_ = powerWidth() / frameWidth() * kPowerFactor;
        fire();
        vachLuc_->setPosition(powerRect_->getPosition().x + powerWidth(), vachLuc_->getPosition().y);
        allowTouch_ = false;  // dead for the rest of the turn
        fire_->stopSystem();
    }
    resetControl();
}

void HUDLayer::endControls() {
    // A charge under way ends without a shot, its bar empty again; the walk's steps not yet
    // reported are dropped, so that no report of them goes out in a later turn.
    if (fireStatus_ == 1) setPower(0);
    resetControl();
    moveArray_.clear();
    if (const auto player = nowPlayer_.lock()) player->setMoveCount(0);
}

void HUDLayer::turnEnded() {
    endControls();
    allowTouch_ = false;  // until a turn of the player's shows (showMyTurn)
    fire_->stopSystem();
    hideSpells();
}

void HUDLayer::resetControl() {
    beginMove_ = false;
    btnLeft_->setTexture(btnRightText_);
    btnLeft_->setFlipX(true);
    btnRight_->setTexture(btnRightText_);
    btnRight_->setFlipX(false);
    btnFire_->setTexture(btnFireText_);
    fireStatus_ = 0;
    hudStatus_ = kIdle;
    if (const auto player = nowPlayer_.lock();
        player != nullptr && player->shooter() != nullptr && player->shooter()->animation_type() == ANIM_MOVE)
        player->shooter()->setAnimation_type(ANIM_STAND);
}

// The part of this class's interface that only the tests use.

float HUDLayer::manaWidth() const { return mana_->getTextureRect().size.width * mana_->getScaleX(); }

}  // namespace tavix::battle
