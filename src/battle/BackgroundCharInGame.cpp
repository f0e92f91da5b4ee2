/*
 * Rotates a scale sprite and a needle sprite from ground slopes and touches, and swaps a turning
 * circle for an element's aura. A slope becomes a rotation of the scale, and the needle follows at
 * the offset degreeDis_, which a touch resets. nowFlip_ decides on which side that offset is
 * measured, while lastFlip_ tells the needle to jump once after a flip instead of turning. Turns
 * pass through two queues, one for each sprite, and only once the constructor has set queuesMade_.
 * Without a dial the dial's sprites are null and its movements do nothing.
 */
#include "battle/BackgroundCharInGame.h"

#include "battle/BackgroundCharacter.h"
#include "core/GameResources.h"
#include "physics/units/ExplosionNodes.h"

#include <cmath>
#include <string>

namespace tavix::battle {

using platform::ParticleSystem;
using platform::Point;

namespace {

constexpr Point kNumberAt{-20, -20}, kNumberMirroredAt{20, -20};

platform::Sprite::Ptr layoutSprite(const char* key, float scale) {
    auto sprite = GameResources::createSpriteWithoutPosition(key);
    sprite->setScale(scale);
    return sprite;
}

}  // namespace

BackgroundCharInGame::BackgroundCharInGame(bool withDial) {
    background_ = layoutSprite("BATTLE_CHARACTER_CIRCLE", 0.25f);
    background_->runAction(platform::RepeatForever::create(platform::RotateBy::create(kCircleTurnSeconds, 360)));
    addChild(background_, 0);
    if (withDial) {
        backgroundDegree_ = layoutSprite("BATTLE_CHARACTER_CIRCLE_DEGREE", 0.25f);
        backgroundDegree_->setAnchorPoint({0.5f, 0.5f});
        backgroundDegree_->setPosition(0, 0);
        angleSprite_ = layoutSprite("BATTLE_CHARACTER_ANGLE", 0.23f);
        angleSprite_->setAnchorPoint({-0.5f, 0.5f});  // the picture starts half its width right of the pivot
        angleSprite_->setPosition(0, 0);
        angleNumber_ = platform::LabelTTF::create("0", "Arial", 14);
        angleNumber_->setPosition(kNumberAt);
        angleNumberBackground_ = layoutSprite("BATTLE_CHARACTER_NUMBER", 0.35f);
        angleNumberBackground_->setPosition(kNumberAt);
        addChild(backgroundDegree_, 0);
        addChild(angleSprite_, 2);
        addChild(angleNumberBackground_);
        addChild(angleNumber_);
        // Run before queuesMade_ is set, so this records the facing and writes the number but
        // leaves both sprites at rotation 0.
        moveBackgroundWithDegree(0, 1);
        degreeDis_ = 0;
        // With the needle and the offset both at 0 the angle against the scale is -30, inside the
        // range: the needle gets rotation -30, degreeDis_ becomes -30 and the number reads 30.
        moveAngleWithDegreeByTouch(30);
    }
    queuesMade_ = true;  // the turns asked for above are neither queued nor run
    lastFlip_ = false;
}

bool BackgroundCharInGame::scaleMirrored() const { return backgroundDegree_ != nullptr && backgroundDegree_->isFlipX(); }

// ---- the needle

bool BackgroundCharInGame::moveAngleWithDegreeByTouch(float degrees) {
    if (angleSprite_ == nullptr) return false;
    const float rotation = angleSprite_->getRotation();
    float against;
    if (nowFlip_) {
        // When mirrored, the needle rests at the scale's opposite direction minus the offset. On
        // level ground with an offset of -30 it stands at rotation -150; a touch at 140 gives -150
        // + 140 - 30 = -40, which is accepted and shown as 40.
        against = rotation + degrees + degreeDis_;
        if (against > 180) against -= 360;
        if (against < -180) against += 360;
    } else {
        // The needle's rotation less degreeDis_ is the scale's rotation, so this is the wanted
        // rotation measured from the scale. From rotation -30 and offset -30, a touch at 45 gives
        // -45.
        against = -degrees - rotation + degreeDis_;
    }
    // Both ends are excluded. The new offset is stored together with the rotation, because the
    // next slope change rebuilds the needle's angle from it.
    if (against > -60 && against < 0) {
        angleSprite_->setRotation(-degrees);
        degreeDis_ = against;
        setAngleNumber(getDegree());
        return true;
    }
    setAngleNumber(getDegree());
    // Reached when the needle stayed put. On a level, unmirrored scale a touch at 70 (against -70)
    // still counts, while one at 95 (against -95) does not.
    return !(against < -90 || against > 30);
}

void BackgroundCharInGame::setAngleNumber(float degrees) {
    if (angleNumber_ == nullptr) return;
    // The fraction is cut towards zero, then angles past the vertical are folded back: 150 shows
    // as 30, and -100 as -80.
    int n = int(std::trunc(degrees));
    if (n > 90) n = 180 - n;
    if (n < -90) n = -180 - n;
    angleNumber_->setString(std::to_string(n));
}

// The number shows the target at once, even while the needle is still turning towards it.
void BackgroundCharInGame::moveAngleWithDegree(float degrees) {
    setAngleNumber(degrees);
    if (angleSprite_ == nullptr) return;
    if (lastFlip_ == scaleMirrored()) {
        if (!queuesMade_) return;
        currentMovesOfAngle_.push_back(platform::RotateTo::create(kTurnSeconds, -degrees));
        runAnimationsOfAngle();
        return;
    }
    // First turn after the scale's mirroring has changed: the needle jumps, since turning would
    // sweep it across the dial. Earlier turns are dropped because they aim at the other side, and
    // lastFlip_ is brought up to date so that later calls turn again.
    angleSprite_->stopAllActions();
    currentMovesOfAngle_.clear();
    angleSprite_->setRotation(-degrees);
    lastFlip_ = scaleMirrored();
}

float BackgroundCharInGame::getDegree() const { return angleSprite_ != nullptr ? -angleSprite_->getRotation() : 0; }

// ---- the scale

void BackgroundCharInGame::moveBackgroundWithDegree(float slope, int faceDir) {
    if (backgroundDegree_ == nullptr) return;
    // Slopes near 180 either way come out nearly level: 170 gives -10. A slope of exactly 0 stays
    // 0.
    double s = slope;
    if (s != 0) s -= 180.0 * (s > 0 ? 1 : -1);  // a slope of 10 gives -170, -10 gives 170
    // Only stored; the side used below comes from nowFlip_.
    faceDir_ = faceDir;
    if (queuesMade_ && backgroundDegree_->getRotation() != float(s)) {
        currentMoves_.push_back(platform::RotateTo::create(kTurnSeconds, float(s)));
        runAnimations();
    }
    if (!nowFlip_) {
        // With a scale rotation of -10 and an offset of -30 the needle is asked for 40 degrees,
        // which is rotation -40.
        moveAngleWithDegree(-(float(s) + degreeDis_));
        return;
    }
    // The scale's opposite direction, so that the needle points to the mirrored side. For s = -10
    // and an offset of -30: 180 - 10 + 30 = 200, wrapped to -160, so the needle is asked for 160
    // and the number reads 20. The offset is never positive, so only the upper end can need
    // wrapping.
    double b = s == 0 ? -180.0 : 180.0 * (s < 0 ? 1 : -1) + s;
    b -= degreeDis_;
    if (b > 180) b -= 360;
    moveAngleWithDegree(float(-b));
}

void BackgroundCharInGame::flipBackground(bool mirror) {
    if (backgroundDegree_ == nullptr) return;
    // Read before the flip takes effect: the sprite changes on a later step, and the difference
    // from this value is what makes the needle jump then.
    lastFlip_ = scaleMirrored();
    nowFlip_ = !lastFlip_;
    backgroundDegree_->runAction(platform::FlipX::create(mirror));  // on the next engine step
    const Point at = mirror ? kNumberMirroredAt : kNumberAt;
    angleNumber_->setPosition(at);
    angleNumberBackground_->setPosition(at);
}

// nowFlip_ set means the scale was last mirrored, so this asks for the plain picture, and the
// other way round.
void BackgroundCharInGame::revertFlip() { flipBackground(!nowFlip_); }

// ---- the turn queues

std::shared_ptr<platform::RotateTo> BackgroundCharInGame::getNextAnimation() {
    if (currentMoves_.empty()) return nullptr;
    auto next = currentMoves_.front();
    currentMoves_.pop_front();
    return next;
}

std::shared_ptr<platform::RotateTo> BackgroundCharInGame::getNextAnimationOfAngle() {
    if (currentMovesOfAngle_.empty()) return nullptr;
    auto next = currentMovesOfAngle_.front();
    currentMovesOfAngle_.pop_front();
    return next;
}

void BackgroundCharInGame::runAnimations() {
    // The turn leaves the queue when it starts, so the queue counts only turns not yet begun. The
    // callback holds a bare `this`, so the turn must not outlive this node.
    if (auto turn = getNextAnimation())
        backgroundDegree_->runAction(
            platform::Sequence::create({turn, platform::CallFunc::create([this] { runAnimations(); })}));
}

void BackgroundCharInGame::runAnimationsOfAngle() {
    if (auto turn = getNextAnimationOfAngle())
        angleSprite_->runAction(
            platform::Sequence::create({turn, platform::CallFunc::create([this] { runAnimationsOfAngle(); })}));
}

// ---- the element's aura

void BackgroundCharInGame::setElement(int code) {
    // The circle is hidden, not removed, so an unknown code can bring it back. The old aura goes
    // first, or two would be drawn together.
    background_->setVisible(false);
    if (aura_ != nullptr) aura_->removeFromParent(true);
    aura_ = nullptr;
    switch (code) {
        case 101: {
            fire_particle_ = ParticleSystem::createFire(40);
            auto& p = *fire_particle_;
            p.startSize = 40, p.startSizeVar = 10, p.endSize = 15, p.endSizeVar = 1;
            p.speed = 25, p.speedVar = 5, p.life = 1.0f, p.lifeVar = 0.1f, p.angle = 90, p.angleVar = 30;
            p.posVar = {0, 0};
            p.gravity = {0, 15};
            p.positionType = ParticleSystem::PositionType::Relative;
            p.setPosition(0, -5);
            aura_ = fire_particle_;
            break;
        }
        case 102: {
            auto water = WaterElementNode::create();
            water->setPosition(0, -water->getContentSize().height / 2);
            aura_ = water;
            break;
        }
        case 103: {
            poison_particle_ = ParticleSystem::createSun(40);
            auto& p = *poison_particle_;
            p.startSize = 30, p.startSizeVar = 10, p.endSize = 20, p.endSizeVar = 1;
            p.speed = 5, p.speedVar = 1, p.life = 2.0f, p.lifeVar = 0.5f;
            // Replaces the preset's own colours, so it has to follow createSun.
            BackgroundCharacter::poisonColours(p);
            p.positionType = ParticleSystem::PositionType::Relative;
            p.setPosition(0, 0);
            aura_ = poison_particle_;
            break;
        }
        case 104: {
            auto circle = platform::Sprite::create("EarthCircle.png");
            circle->setScale(0.5f);
            circle->runAction(platform::RepeatForever::create(platform::RotateBy::create(4.0f, 360)));
            aura_ = circle;
            break;
        }
        case 105: {
            wind_particle_ = BackgroundCharacter::windSmoke();
            wind_particle_->setPosition(0, -20);
            aura_ = wind_particle_;
            break;
        }
        // No aura was made, so this returns before the addChild below would be given null.
        default: background_->setVisible(true); return;
    }
    addChild(aura_, 1);
}

void BackgroundCharInGame::replaceChild(platform::Sprite::Ptr& field, platform::Sprite::Ptr sprite, int z) {
    // Putting the same sprite in again would otherwise remove it and stop its actions.
    if (sprite == nullptr || sprite == field) return;
    if (field != nullptr) {
        // The old sprite's depth wins; the z passed in serves only when the field was empty, as
        // for a needle on a ring made without a dial.
        z = field->getZOrder();
        if (field->getParent() == this) removeChild(field, true);
    }
    field = std::move(sprite);
    // A sprite that already has a parent is kept in the field but not moved here.
    if (field != nullptr && field->getParent() == nullptr) addChild(field, z);
}

// The rest of this class's interface, which the game does not use.

void BackgroundCharInGame::setBackground(platform::Sprite::Ptr circle) { replaceChild(background_, std::move(circle), 0); }

void BackgroundCharInGame::setBackgroundDegree(platform::Sprite::Ptr scale) {
    replaceChild(backgroundDegree_, std::move(scale), 0);
}

void BackgroundCharInGame::setAngleSprite(platform::Sprite::Ptr needle) { replaceChild(angleSprite_, std::move(needle), 2); }

}  // namespace tavix::battle
