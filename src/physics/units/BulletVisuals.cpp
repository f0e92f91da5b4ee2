// The bullet's looks: the flight sprite by kind, element and special shot, the tail of ten
// fading copies, the trail tinted by element, and the element explosions.

#include "physics/units/UnitBullet.h"

#include "physics/SkarnelPhysicSystem.h"
#include "platform/engine/Action.h"
#include "platform/engine/Random.h"
#include "platform/foundation/Timers.h"

namespace tavix {
namespace {

using platform::Sprite;
using platform::SpriteFramePtr;

constexpr float kFlightFrameDelay = 0.05f;
// Also sets how long an element explosion stays: seven frames last 0.56 s.
constexpr float kHitFrameDelay = 0.08f;
constexpr int kTailCount = 10;

// Frames of the shared cache looping forever, starting on the first.
platform::ActionPtr loopFrames(const char* pattern, int first, int last) {
    std::vector<SpriteFramePtr> frames;
    for (int n = first; n <= last; ++n)
        if (auto frame = numberedFrame(pattern, n)) frames.push_back(std::move(frame));
    // Frames the cache does not have are skipped above; with none left there is nothing to
    // animate, and launchLooks runs no action on null.
    if (frames.empty()) return nullptr;
    return platform::RepeatForever::create(
        platform::Animate::create(platform::Animation::create(std::move(frames), kFlightFrameDelay)));
}

// How one bullet looks in flight. A null action leaves the sprite still, and an empty tail name
// means no fading copies.
struct Flight {
    Sprite::Ptr sprite;
    platform::ActionPtr action;
    std::string tail;
    float scale;
};

// Ice is tested before flying, and both before the element, so those two kinds look the same
// whatever element or special shot they carry.
Flight flightLooks(bool ice, bool flying, int element, bool special) {
    using platform::RepeatForever;
    if (ice) return {Sprite::create("bullet_ice.png"), nullptr, "", 0.15f};
    if (flying) return {Sprite::create("bullet_fly.png"), nullptr, "", 0.2f};
    switch (element) {
        case 101:
            if (special) {
                return {Sprite::create("Fireball_max.png"), RepeatForever::create(platform::RotateBy::create(0.5f, 360)),
                        "Fireball_max.png", 0.2f};
            }
            return {Sprite::createWithSpriteFrameName("Fireball_01.png"), loopFrames("Fireball_0%d.png", 1, 6), "", 0.2f};
        case 102:
            return {Sprite::createWithSpriteFrameName("WaterBall_01.png"), loopFrames("WaterBall_0%d.png", 1, 6), "", 0.2f};
        case 103:
            if (special) {
                // The factors 0.5 and 2.0 multiply to 1, so each one-second pulse ends at the
                // scale it began with and the size does not drift over the laps.
                return {Sprite::create("Poision_max.png"),
                        RepeatForever::create(platform::Sequence::create(
                            {platform::ScaleBy::create(0.5f, 0.5f), platform::ScaleBy::create(0.5f, 2.0f)})),
                        "", 0.2f};
            }
            return {Sprite::createWithSpriteFrameName("PoisonBall_01.png"), loopFrames("PoisonBall_0%d.png", 1, 6), "", 0.2f};
        case 104:
            if (special) {
                // Not wrapped in RepeatForever, unlike the special fireball: the sprite makes one
                // full turn in two seconds and then keeps still.
                return {Sprite::create("earth_bullet_max.png"), platform::RotateBy::create(2.0f, 360),
                        "particle_trailorange.png", 0.2f};
            }
            return {Sprite::create("earth_bullet.png"), nullptr, "", 0.2f};
        case 105:
            return {Sprite::createWithSpriteFrameName("wind_max_1.png"), loopFrames("wind_max_%d.png", 1, 4), "", 0.2f};
        default:
            return {Sprite::create("particle_mainorange.png"), nullptr, "particle_trailorange.png", 0.1f};
    }
}

// One element's hit animation and the shock wave a special shot adds. Frames are numbered from 1
// up to the count, and waveScale is the size the wave starts from.
struct ElementExplosion {
    const char* firstFrame;
    const char* pattern;
    int frames;
    const char* wave;
    float waveScale;
};

// Rows stand in element order, since the index is the element less 101: 103 reads row 2, the
// poison one. A new element needs its row in that place and a wider range check; outside the range
// the result is null.
const ElementExplosion* elementExplosion(int element) {
    static const ElementExplosion kTable[] = {
        {"FireHit_01.png", "FireHit_0%d.png", 6, "Fire_wave.png", 1.0f},
        {"WaterHit_01.png", "WaterHit_0%d.png", 6, "water_ball.png", 1.0f},
        {"PoisonHit_01.png", "PoisonHit_0%d.png", 6, "poision_wave.png", 1.0f},
        {"EarthHit_01.png", "EarthHit_0%d.png", 7, "shock-wave.png", 0.1f},
        {"Wind_max_explode_1.png", "Wind_max_explode_%d.png", 13, "shock-wave.png", 0.1f},
    };
    return element >= 101 && element <= 105 ? &kTable[element - 101] : nullptr;
}

// Total is the length of the hit animation, so the fades end together with it. Fire turns once
// while fading, water hops twice within 0.02 s and then shrinks, and earth and wind grow during
// the first quarter: 0.14 s of earth's 0.56 s.
platform::ActionPtr waveAction(int element, float total) {
    using namespace platform;
    switch (element) {
        case 101: return Spawn::create({RotateBy::create(total, 360), FadeTo::create(total, 0)});
        case 102: {
            const float a = float(Random::between(0, 4)), b = float(Random::between(0, 4));
            const float c = float(Random::between(0, 4)), d = float(Random::between(0, 4));
            return Sequence::create({MoveBy::create(0.01f, {a, b}), MoveBy::create(0.01f, {c, d}), ScaleTo::create(total, 0)});
        }
        case 103: return FadeTo::create(total, 0);
        case 104: return Spawn::create({ScaleTo::create(total / 4, 0.5f), FadeTo::create(total, 0)});
        default: return Spawn::create({ScaleTo::create(total / 4, 1.0f), FadeTo::create(total, 0)});
    }
}

}  // namespace

// Call this once the bullet has its parent, because initTailSprite hangs the tail copies on that
// parent. The tail name has to be stored before that call, which loads its pictures by it.
void UnitBullet::launchLooks() {
    Flight looks = flightLooks(isIceBullet_, isFlyBullet_, bulletEffectType_, isSpecialPower_);
    bulletSprite_ = std::move(looks.sprite);
    bulletTailStr_ = std::move(looks.tail);
    bulletScale_ = looks.scale;
    if (looks.action != nullptr) bulletSprite_->runAction(looks.action);
    bulletTailArray_.clear();
    if (!bulletTailStr_.empty() && !isIceBullet_ && !isFlyBullet_) initTailSprite();
    bulletSprite_->setAnchorPoint({0.5f, 0.5f});
    bulletSprite_->setScale(bulletScale_);
    bulletSprite_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(bulletSprite_, 1);
}

// The copies are siblings of the bullet, not children, so each stays where it was dropped while
// the bullet flies on. They start hidden until resetGravity first uses them.
void UnitBullet::initTailSprite() {
    platform::Node* parent = getParent();
    for (int i = 0; i < kTailCount; ++i) {
        auto tail = Sprite::create(bulletTailStr_);
        tail->setBlendAdditive(true);
        tail->setAnchorPoint({0.5f, 0.5f});
        tail->setScale(0.25f);
        tail->setVisible(false);
        bulletTailArray_.push_back(tail);
        if (parent != nullptr) parent->addChild(tail, 0);
    }
}

// Drops one tail copy per call at the bullet's previous place, taking the copies in a ring. A copy
// fades for five frames and its turn comes again after ten, so at a steady frame rate it has
// finished by then: at 60 frames a second, 83 ms against 167 ms.
void UnitBullet::resetGravity(float seconds) {
    if (isIceBullet_ || isFlyBullet_ || bulletTailStr_.empty() || bulletTailArray_.empty()) return;
    // The index stays valid when launchLooks refills the list, as every refill makes kTailCount
    // copies.
    const Sprite::Ptr& tail = bulletTailArray_[std::size_t(tailCount_)];
    if (!tail->isVisible()) tail->setVisible(true);
    tail->setOpacity(255);  // each lap fades from full, whatever the last one left
    using namespace platform;
    // The closing zero-length ScaleTo restores the starting size for the copy's next lap.
    tail->runAction(Sequence::create({Spawn::create({ScaleTo::create(5 * seconds, 0.1f), FadeOut::create(5 * seconds)}),
                                      ScaleTo::create(0, 0.25f)}));
    // Where the bullet was one frame earlier.
    mOrbit_.getPos(gravityVec_, mOrbit_.mTimeLastMove() - seconds);
    tail->setPosition(gravityVec_.x(), gravityVec_.y());
    tailCount_ += 1;
    if (tailCount_ >= int(bulletTailArray_.size())) tailCount_ = 0;
}

// The emitter is added beside the bullet, so it does not move along by itself; updateParticle has
// to carry it to the bullet's position.
void UnitBullet::particleFire() {
    particle_ = BulletParticle::create();
    if (platform::Node* parent = getParent()) parent->addChild(particle_, 0, kTrailTag);
    // Takes channels from 0 to 255 and stores shares of 1, so a start alpha of 130 becomes about
    // 0.51. An element without a case keeps the grey set in BulletParticle's constructor.
    const auto tint = [this](int r, int g, int b, int startAlpha, int endAlpha) {
        particle_->startColor = {r / 255.0f, g / 255.0f, b / 255.0f, startAlpha / 255.0f};
        particle_->endColor = {r / 255.0f, g / 255.0f, b / 255.0f, endAlpha / 255.0f};
    };
    switch (bulletEffectType_) {
        case 101: tint(200, 100, 100, 130, 0); break;
        case 102: tint(0, 255, 255, 130, 0); break;
        case 103: tint(85, 189, 85, 130, 0); break;
        case 104: tint(44, 41, 29, 130, 0); break;
        case 105: tint(255, 255, 255, 255, 100); break;
        default: break;
    }
}

void UnitBullet::updateParticle() {
    if (particle_ != nullptr) particle_->setPosition(getPosition());
}

// The sprite is hidden rather than the whole bullet, because the explosions are added as the
// bullet's children and must still show. Either member may be null here.
void UnitBullet::stopTrail() {
    if (particle_ != nullptr) particle_->stopSystem();
    if (bulletSprite_ != nullptr) bulletSprite_->setVisible(false);
}

// The element must be 101 to 105, the values elementExplosion has rows for; the wrappers below
// pass just these.
void UnitBullet::particleExplosionElement(int element) {
    const ElementExplosion* kind = elementExplosion(element);
    stopTrail();
    std::vector<SpriteFramePtr> frames;
    for (int n = 1; n <= kind->frames; ++n)
        if (auto frame = numberedFrame(kind->pattern, n)) frames.push_back(std::move(frame));
    auto hit = Sprite::createWithSpriteFrameName(kind->firstFrame);
    hit->setScale(0.5f);
    addChild(hit, 1, kHitTag);
    if (!frames.empty()) {
        hit->runAction(platform::Animate::create(platform::Animation::create(std::move(frames), kHitFrameDelay)));
    }
    // Reckoned from the table's count, not from the frames found, so the timing holds even when
    // the cache lacks some.
    const float total = float(kind->frames) * kHitFrameDelay;
    // The captured shared pointer keeps the bullet alive until the timer has run, even if the
    // battle drops it earlier. The bullet must therefore be owned by a shared_ptr.
    platform::Timers::after(total, [self = std::static_pointer_cast<UnitBullet>(shared_from_this())] {
        self->releaseExplosion();
    });
    if (isSpecialPower_) {
        auto wave = Sprite::create(kind->wave);
        wave->setPosition(0, 0);
        wave->setScale(kind->waveScale);
        addChild(wave, 2, kHitTag);
        wave->runAction(waveAction(element, total));
    }
}

void UnitBullet::particleExplosionFire() { particleExplosionElement(101); }
void UnitBullet::particleExplosionWater() { particleExplosionElement(102); }
void UnitBullet::particleExplosionPoison() { particleExplosionElement(103); }
void UnitBullet::particleExplosionEarth() { particleExplosionElement(104); }
void UnitBullet::particleExplosionWind() { particleExplosionElement(105); }

// Needs no timer of its own: NormalExplosionNode arranges its own removal after a second.
void UnitBullet::particleExplosion() {
    stopTrail();
    addChild(NormalExplosionNode::create(), 1);
}

void UnitBullet::releaseExplosion() { removeChildByTag(kHitTag, true); }

}  // namespace tavix
