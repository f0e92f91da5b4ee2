#include "battle/ShotEffects.h"

#include "core/GameController.h"
#include "platform/engine/Random.h"
#include "platform/engine/Texture.h"

#include <cmath>

namespace tavix::battle {

using platform::Color4F;

namespace {

constexpr const char* kChargeKey = "updateParticleFire";
constexpr const char* kShakeKey = "shakeScreenSel";

struct ChargeColours {
    Color4F ringStart, ringEnd, centre;
};

ChargeColours chargeColours(int element) {
    const auto c = [](int r, int g, int b, int a) { return Color4F::fromBytes(r, g, b, a); };
    switch (element) {
        case 101: return {c(255, 0, 0, 150), c(255, 0, 0, 255), c(255, 0, 0, 255)};
        case 102: return {c(0, 255, 255, 150), c(0, 255, 255, 255), c(0, 255, 255, 255)};
        case 103: return {c(85, 189, 85, 150), c(85, 189, 85, 255), c(85, 189, 85, 255)};
        case 104: return {c(44, 41, 29, 150), c(44, 41, 29, 255), c(44, 41, 29, 255)};
        case 105: return {c(255, 255, 255, 255), c(255, 255, 255, 100), c(0, 255, 255, 255)};
        default: return {c(200, 200, 200, 150), c(200, 200, 200, 255), c(200, 200, 200, 255)};
    }
}

}  // namespace

// ---- the charge

ChargeEffect::ChargeEffect(platform::Node& owner, int z) : owner_(owner) {
    energy_ = platform::ParticleSystem::create(kSparks);
    centre_ = platform::ParticleSystem::create(kGlows);
    for (const auto& particles : {energy_, centre_}) {
        particles->stopSystem();
        owner.addChild(particles, z);
    }
}

void ChargeEffect::configParticleFire(platform::Point at, int element) {
    const ChargeColours colours = chargeColours(element);
    const auto texture = platform::TextureCache::addImage("fire.png");
    // What the two share: additive sparks of a fifth of a second at the point, that follow it.
    const auto sparks = [&](platform::ParticleSystem& p, int total, float duration, Color4F start, Color4F end) {
        p.setTotalParticles(total);
        p.duration = duration;
        p.gravity = {0, 0};
        p.setPosition(at);
        p.life = kLife;
        p.lifeVar = 0;
        p.positionType = platform::ParticleSystem::PositionType::Relative;
        p.setTexture(texture);
        p.blendAdditive = true;
        p.startColor = start;
        p.endColor = end;
    };
    // The ring: its sparks fly in from a circle of the charge radius (turned every frame in updateParticleFire).
    auto& ring = *energy_;
    sparks(ring, kSparks, platform::ParticleSystem::kDurationInfinity, colours.ringStart, colours.ringEnd);
    ring.speed = float(kEnergyRadius) / kLife;
    ring.emissionRate = float(ring.getTotalParticles()) / kLife;
    ring.startSize = 3, ring.startSizeVar = 1, ring.endSize = 8;
    ring.resetSystem();
    // The centre: a glow that swells for half a second.
    auto& glow = *centre_;
    sparks(glow, kGlows, kSeconds, colours.centre, colours.centre);
    glow.emissionRate = ring.emissionRate;
    glow.startSize = 1, glow.startSizeVar = 0, glow.endSize = 25;
    glow.resetSystem();
    // A charge that runs already goes on with its own time: the restarted sparks end with it.
    owner_.schedule(kChargeKey, [this](float dt) { updateParticleFire(dt); });
}

void ChargeEffect::updateParticleFire(float dt) {
    elapsed_ += dt;
    // Each new spark starts on the ring and flies to its centre, arriving as it dies.
    const int degrees = platform::Random::between(0, 359);
    const float radians = float(degrees) * 3.14159265f / 180;
    energy_->sourcePosition = {std::sin(radians) * float(kEnergyRadius), std::cos(radians) * float(kEnergyRadius)};
    energy_->angle = float(270 - degrees);
    if (elapsed_ < kSeconds) return;
    owner_.unschedule(kChargeKey);
    elapsed_ = 0;
    energy_->stopSystem();
    centre_->stopSystem();
}

// ---- the shake

void ScreenShake::shakeScreen() {
    GameController::device_rung();
    // A shake that runs already goes on with its own time and its own rest position, so the
    // layer never ends off where it stood.
    if (isShaking()) return;
    elapsed_ = 0;
    lastPosition_ = layer_.getPosition();
    layer_.schedule(kShakeKey, [this](float dt) { shakeScreenSel(dt); });
}

bool ScreenShake::isShaking() const { return layer_.isScheduled(kShakeKey); }

void ScreenShake::shakeScreenSel(float dt) {
    elapsed_ += dt;
    const auto offset = [] { return float(platform::Random::between(0, 9) - 5); };
    const float dx = offset();
    layer_.setPosition(lastPosition_.x + dx, lastPosition_.y + offset());
    if (elapsed_ < kSeconds) return;
    layer_.unschedule(kShakeKey);
    elapsed_ = 0;
    layer_.setPosition(lastPosition_);
}

// The rest of this class's interface, which the game does not use.

bool ChargeEffect::isRunning() const { return owner_.isScheduled(kChargeKey); }

}  // namespace tavix::battle
