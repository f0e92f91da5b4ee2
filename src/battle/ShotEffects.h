#pragma once
// The looks of a shot that the battle and the tutorial share: the charge at the launch point
// (sparks that converge on it from a ring of kEnergyRadius points, and a glow in its middle, in
// the shooter's element colour, for half a second) and the screen's shake when a bullet
// explodes (the layer jitters up to 5 points for a quarter of a second, then stands where it
// stood; a shake while one runs is that same shake: it ends a quarter of a second after the
// first explosion, on the first one's rest place, so the layer never ends off it). Both run on their
// owner's scheduler and stop with it. Main thread.

#include "platform/engine/Node.h"
#include "platform/engine/Particles.h"

namespace tavix::battle {

class ChargeEffect {
public:
    static constexpr float kSeconds = 0.5f;
    static constexpr float kLife = 0.2f;
    static constexpr int kEnergyRadius = 20;
    static constexpr int kSparks = 15, kGlows = 3;

    // The two particle systems, stopped, on `owner` at depth z.
    ChargeEffect(platform::Node& owner, int z);
    void configParticleFire(platform::Point at, int element);  // starts it at the point in the element's colour

private:
    void updateParticleFire(float dt);  // the sparks' ring turns; the end stops both

    platform::Node& owner_;
    platform::ParticleSystem::Ptr energy_, centre_;
    float elapsed_ = 0;

public:
    // The part of this class's interface that only the tests use.
    const platform::ParticleSystem::Ptr& energy() const { return energy_; }

    // The rest of this class's interface, which the game does not use.
    bool isRunning() const;
    const platform::ParticleSystem::Ptr& centre() const { return centre_; }
    float elapsed() const { return elapsed_; }  // seconds the effect has run
};

class ScreenShake {
public:
    static constexpr float kSeconds = 0.25f;

    explicit ScreenShake(platform::Node& layer) : layer_(layer) {}
    void shakeScreen();  // the device vibrates (when allowed) and the layer jitters
    bool isShaking() const;

private:
    void shakeScreenSel(float dt);  // one step of the jitter

    platform::Node& layer_;
    platform::Point lastPosition_;
    float elapsed_ = 0;

public:
    // The part of this class's interface that only the tests use.
    platform::Point restPosition() const { return lastPosition_; }

    // The rest of this class's interface, which the game does not use.
    float elapsed() const { return elapsed_; }  // seconds the shake has run
};

}  // namespace tavix::battle
