#pragma once
// The small animated ring every fighter stands on, showing its element: flames for fire, a
// rippling water circle, a green glow for poison, a turning earth circle, drifting smoke for
// wind, and a turning neutral circle for anything else. Built once with the fighter (the
// battle installs it as the fighters' ring maker, UnitCharacter::setRingMaker); the fighter
// keeps it as a child and hides it while dead. The node is anchored at its centre, so its
// position is the ring's centre. Main thread.

#include "platform/engine/Node.h"
#include "platform/engine/Particles.h"

#include <memory>

namespace tavix::battle {

class BackgroundCharacter : public platform::Node {
public:
    static constexpr int kFire = 101, kWater = 102, kPoison = 103, kEarth = 104, kWind = 105;
    static constexpr float kEarthTurnSeconds = 4.0f;
    static constexpr float kNeutralTurnSeconds = 3.0f;

    // The ring of an element code, in a content box of `size` centred on the node's position.
    static std::shared_ptr<BackgroundCharacter> initWithElement(int element, platform::Size size);
    // The ring maker the battle installs for the fighters.
    static void installAsRingMaker();
    // What the element looks share with the dial's ring (BackgroundCharInGame): the wind's
    // drifting smoke (20 white puffs that fade as they rise), and poison's greens.
    static platform::ParticleSystem::Ptr windSmoke();
    static void poisonColours(platform::ParticleSystem& particles);

private:
    void setElement(int element);  // the children of the element, once

    platform::ParticleSystem::Ptr fire_particle_;
    platform::ParticleSystem::Ptr poison_particle_;
    platform::ParticleSystem::Ptr wind_particle_;
    platform::Point childPos_;

public:
    // The part of this class's interface that only the tests use.
    const platform::ParticleSystem::Ptr& fireParticle() const { return fire_particle_; }
    const platform::ParticleSystem::Ptr& poisonParticle() const { return poison_particle_; }
    const platform::ParticleSystem::Ptr& windParticle() const { return wind_particle_; }
    platform::Point childPos() const { return childPos_; }
};

}  // namespace tavix::battle
