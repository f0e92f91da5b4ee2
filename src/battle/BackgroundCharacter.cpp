/*
 * Builds a node with one animated child chosen by element code, placed around the middle of the
 * node's content box. initWithElement stores that middle in childPos_ before it calls setElement,
 * which reads it for each look. installAsRingMaker passes the same construction to UnitCharacter
 * as a callback, and the static colour and smoke helpers let another ring share the looks without
 * making this node.
 */
#include "battle/BackgroundCharacter.h"

#include "core/GameResources.h"
#include "physics/units/ExplosionNodes.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Action.h"
#include "platform/engine/Sprite.h"

namespace tavix::battle {
namespace {

using platform::Color4F;
using platform::ParticleSystem;

// Channels are given from 0 to 255 and stored as fractions: 200 becomes about 0.78.
Color4F rgba(float r, float g, float b, float a) { return {r / 255, g / 255, b / 255, a / 255}; }

// Turns a full circle every `seconds`, for ever.
void turnForever(platform::Node& node, float seconds) {
    node.runAction(platform::RepeatForever::create(platform::RotateBy::create(seconds, 360)));
}

}  // namespace

// For a box of 80 by 60 the children are placed around (40, 30). The size must be final here:
// childPos_ is not worked out again if the content size changes later.
std::shared_ptr<BackgroundCharacter> BackgroundCharacter::initWithElement(int element, platform::Size size) {
    auto ring = std::make_shared<BackgroundCharacter>();
    ring->childPos_ = {size.width / 2, size.height / 2};
    ring->setAnchorPoint({0.5f, 0.5f});
    ring->setContentSize(size);
    ring->setElement(element);
    return ring;
}

void BackgroundCharacter::installAsRingMaker() {
    // The callback captures nothing, so it depends on no object that could be gone when a fighter
    // asks for its ring.
    UnitCharacter::setRingMaker([](int element, platform::Size size) -> platform::Node::Ptr {
        return BackgroundCharacter::initWithElement(element, size);
    });
}

// The caller sets the position and adds the system to a node. Without a life variance each puff
// lasts 5 seconds, shrinking from about 30 to nothing, at a speed between 0 and 4.
ParticleSystem::Ptr BackgroundCharacter::windSmoke() {
    auto smoke = ParticleSystem::createSmoke(20);
    auto& p = *smoke;
    p.startSize = 30, p.startSizeVar = 5, p.endSize = 0, p.endSizeVar = 0;
    p.startColor = rgba(255, 255, 255, 255), p.startColorVar = rgba(0, 0, 0, 0);
    p.endColor = rgba(255, 255, 255, 100), p.endColorVar = rgba(0, 0, 0, 0);
    p.posVar = {10, 0};
    p.speed = 2, p.speedVar = 2, p.life = 5.0f, p.lifeVar = 0;
    p.positionType = ParticleSystem::PositionType::Relative;
    return smoke;
}

// Touches colours only, so each caller keeps its own sizes and speeds. The variances stay within
// the channel range: the starting green runs from 145 to 255 and the starting alpha from 150 to
// 250.
void BackgroundCharacter::poisonColours(ParticleSystem& p) {
    p.startColor = rgba(40, 200, 40, 200), p.startColorVar = rgba(20, 55, 20, 50);
    p.endColor = rgba(0, 150, 0, 150), p.endColorVar = rgba(0, 10, 0, 50);
}

// Adds a child without removing an earlier one, so a second call would show two looks at once.
// Only the fire, poison and wind cases fill a particle field; for other codes all three stay null.
void BackgroundCharacter::setElement(int element) {
    switch (element) {
        case kFire: {
            fire_particle_ = ParticleSystem::createFire(40);
            auto& p = *fire_particle_;
            p.startSize = 60, p.startSizeVar = 20, p.endSize = 30, p.endSizeVar = 1;
            p.speed = 25, p.speedVar = 5, p.life = 1.0f, p.lifeVar = 0.1f, p.angle = 90, p.angleVar = 75;
            p.posVar = {0, 0};
            p.gravity = {0, 30};
            p.positionType = ParticleSystem::PositionType::Relative;
            // Starts 10 below the middle, and the upward gravity of 30 then carries the flames up
            // through it.
            p.setPosition(childPos_.x, childPos_.y - 10);
            addChild(fire_particle_, 1);
            break;
        }
        case kWater: {
            auto water = WaterElementNode::create();
            water->setAnchorPoint({0, 0.5f});
            water->setPosition(childPos_);
            addChild(water, 1);
            break;
        }
        case kPoison: {
            poison_particle_ = ParticleSystem::createSun(40);
            auto& p = *poison_particle_;
            // Larger than the dial's glow, which starts at 30: these particles begin between 70
            // and 90 and shrink to about 20.
            p.startSize = 80, p.startSizeVar = 10, p.endSize = 20, p.endSizeVar = 1;
            p.speed = 5, p.speedVar = 1, p.life = 2.0f, p.lifeVar = 0.5f;
            poisonColours(p);
            p.positionType = ParticleSystem::PositionType::Relative;
            p.setPosition(childPos_);
            addChild(poison_particle_, 1);
            break;
        }
        case kEarth: {
            auto circle = platform::Sprite::create("EarthCircle.png");
            circle->setScale(0.5f);
            circle->setPosition(childPos_);
            turnForever(*circle, kEarthTurnSeconds);
            addChild(circle, 1);
            break;
        }
        case kWind: {
            wind_particle_ = windSmoke();
            wind_particle_->setPosition(childPos_.x, childPos_.y - 20);
            addChild(wind_particle_, 1);
            break;
        }
        // Any other code, such as 0 or 106, still gets a ring. This one lies at depth 0, the
        // element looks at depth 1.
        default: {
            auto circle = GameResources::createSpriteWithoutPosition("BATTLE_CHARACTER_CIRCLE");
            circle->setScale(0.25f);
            circle->setPosition(childPos_);
            turnForever(*circle, kNeutralTurnSeconds);
            addChild(circle, 0);
            break;
        }
    }
}

}  // namespace tavix::battle
