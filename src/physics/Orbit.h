#pragma once
// Trajectories with their own clock: a bullet's parabola under gravity and wind, whose set-up
// searches the first hit, and a fighter's straight fall to the ground below it.

#include "physics/Vector2.h"

namespace tavix {

class SkarnelPhysicSystem;
struct BitmapVolume;

class Orbit {
public:
    virtual ~Orbit() = default;

    // A bare orbit has no path: these leave `out` and the clock alone; the kinds below give one.
    virtual void getPos(Vector2& out, float time) const {}
    virtual void getVelocity(Vector2& out, float time) const {}  // a fall keeps this default
    virtual void setupOrbit(SkarnelPhysicSystem& world, const Vector2& position,
                            const Vector2& direction, float strengScale) {}

    float mTimeLastMove() const { return mTimeLastMove_; }      // seconds since the start
    void setMTimeLastMove(float seconds) { mTimeLastMove_ = seconds; }
    float mDurationMove() const { return mDurationMove_; }      // flight time; -1 unbounded
    void setMDurationMove(float seconds) { mDurationMove_ = seconds; }

protected:
    float mTimeLastMove_ = 0;
    float mDurationMove_ = 0;
};

// (Ax t^2 + Bx t + Cx, Ay t^2 + By t + Cy).
class OrbitBullet : public Orbit {
public:
    // The hit search gives up after this much flight (when gravity and wind do not pull the
    // shot down it would never end); the flight time is then unbounded (-1).
    static constexpr int kMaxSearchSteps = 3750;  // 60 s in steps of 0.016 s
    static constexpr float kSearchStep = 0.016f;

    void getPos(Vector2& out, float time) const override;
    void getVelocity(Vector2& out, float time) const override;
    void setupOrbit(SkarnelPhysicSystem& world, const Vector2& position, const Vector2& direction,
                    float strengScale) override;

    float Ax = 0, Bx = 0, Cx = 0, Ay = 0, By = 0, Cy = 0;
    Vector2 posTamp1;  // the previous sample of the search
    Vector2 posTamp2;  // the current sample
};

// A vertical fall at one point per 0.016 s.
class OrbitPlayer : public Orbit {
public:
    explicit OrbitPlayer(bool gravityEffect = true) : gravityEffect(gravityEffect) {}

    void getPos(Vector2& out, float time) const override;
    void setupOrbit(SkarnelPhysicSystem& world, const Vector2& position, const Vector2& direction,
                    float strengScale) override;

    float x = 0;               // the fall's column
    float y0 = 0;              // start height
    float y1 = 0;              // landing height
    bool gravityEffect = true; // false for bodies that never fall
};

}  // namespace tavix
