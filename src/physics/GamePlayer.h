#pragma once
// A fighter's physics body: its foot point on the ground, its centre off the foot along the
// ground's upward normal, its collision sphere and its fall trajectory.

#include "physics/BitmapVolume.h"
#include "physics/Orbit.h"
#include "physics/Vector2.h"

#include <memory>

namespace tavix {

class GamePlayer {
public:
    // initWithPos:radius:footLength:maxAngle:gravityEffect: (the body keeps no slope limit).
    GamePlayer(const Vector2& centre, float radius, float footLength, float maxAngle,
               bool gravityEffect);
    GamePlayer(const GamePlayer&) = delete;
    GamePlayer& operator=(const GamePlayer&) = delete;

    void setFootPosition(const Vector2& foot) { mFootPosition_.set(foot); }
    void refreshDirection() { mDirection_.setYValue(1, 0); }  // flat ground, used while falling
    void refreshPositionCenter();                             // centre from the foot and the slope

    int heal() const { return heal_; }
    void setHeal(int value) { heal_ = value; }
    int strength() const { return strength_; }
    void setStrength(int value) { strength_ = value; }
    void setArmor(int value) { armor_ = value; }
    float mRadius() const { return mRadius_; }

    const std::shared_ptr<SphereVolume>& collisionVolume() const { return collisionVolume_; }
    // The placed plan the body walks on: the empty plan at first, null for none (also once
    // the world has removed the plan).
    std::shared_ptr<BitmapVolume> mCurrentPlan() const { return mCurrentPlan_.lock(); }
    void setMCurrentPlan(const std::shared_ptr<BitmapVolume>& plan) { mCurrentPlan_ = plan; }

    Vector2& mPosition() { return mPosition_; }
    const Vector2& mPosition() const { return mPosition_; }
    Vector2& mFootPosition() { return mFootPosition_; }
    Vector2& mDirection() { return mDirection_; }
    Vector2& mA1() { return mA1_; }
    Vector2& mA2() { return mA2_; }
    OrbitPlayer& orbit() { return orbit_; }

private:
    float mFootLength_ = 0;
    int heal_ = 0;
    int strength_ = 0;
    int armor_ = 0;
    std::shared_ptr<SphereVolume> collisionVolume_;   // shared with the world's sphere list
    std::shared_ptr<BitmapVolume> emptyPlan_;         // 0 x 0, no bits: every bit reads clear
    std::weak_ptr<BitmapVolume> mCurrentPlan_;
    Vector2 mPosition_;
    Vector2 mFootPosition_;
    Vector2 mDirection_;
    Vector2 mA1_;
    Vector2 mA2_;
    OrbitPlayer orbit_;
    float mRadius_ = 0;

public:
    // The part of this class's interface that only the tests use.
    float mFootLength() const { return mFootLength_; }
    int armor() const { return armor_; }
    const Vector2& mFootPosition() const { return mFootPosition_; }

    // The rest of this class's interface, which the game does not use.
    const Vector2& mDirection() const { return mDirection_; }
    // The fields alone: the centre, the foot, the sphere and its bounds are not brought in line
    // with each other (refreshPositionCenter does that).
    void setMFootLength(float length) { mFootLength_ = length; }
    void setCollisionVolume(std::shared_ptr<SphereVolume> sphere) { collisionVolume_ = std::move(sphere); }
    void setMPosition(const Vector2& centre) { mPosition_.set(centre); }
    void setMFootPosition(const Vector2& foot) { mFootPosition_.set(foot); }
    void setMDirection(const Vector2& direction) { mDirection_.set(direction); }
    void setMA1(const Vector2& sample) { mA1_.set(sample); }
    void setMA2(const Vector2& sample) { mA2_.set(sample); }
    void setOrbit(const OrbitPlayer& orbit) { orbit_ = orbit; }
    void setMRadius(float radius) { mRadius_ = radius; }
};

}  // namespace tavix
