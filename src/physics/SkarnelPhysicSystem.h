#pragma once
// The battle's physics world: registered plan templates and explosion masks, the placed
// plans that make the terrain (carved by explosions), the bodies' collision spheres, gravity
// and wind. Map points, y up; a plan's bit at column x, row y lies at lowerBound + (x, y).
// Main thread only.

#include "physics/BitmapVolume.h"
#include "physics/GamePlayer.h"
#include "physics/Orbit.h"
#include "physics/Vector2.h"

#include <memory>
#include <vector>

namespace tavix {

class SkarnelPhysicSystem {
public:
    SkarnelPhysicSystem();

    // Set-up. Registration returns the new template's index; the bits must hold width x height
    // bits (CollisionMapFile checks a file's size before its bits get here).
    int registerPlan(BitData bits, int pWidth, int pHeight);
    int registerExplosion(BitData bits, int pWidth, int pHeight);
    // Places a registered plan: lower = position + centre - (w/2, h/2), upper = ... + (w/2, h/2).
    // An index that was never returned by registerPlan places nothing.
    void addPlan(int index, const Vector2& position, const Vector2& center);
    void addPlayer(GamePlayer& body);   // adds its sphere; the plan under its foot becomes its plan
    void setWind(const Vector2& wind) { mWind_.set(wind); }
    void reset();                        // wind (0, 0); placed plans and spheres removed
    void cleanRegistry();                // registered plans and masks removed

    // Geometric tests.
    static bool isInsideVolume(const Vector2& upper, const Vector2& lower, const Vector2& point) {
        return lower.x() <= point.x() && point.x() < upper.x() && lower.y() <= point.y() &&
               point.y() < upper.y();
    }
    static bool isInsideVolume(int width, int height, int x, int y) {
        return x >= 0 && x < width && y >= 0 && y < height;
    }
    // The bit index of the row under a foot at height y (row y - 1), or -1 outside the plan.
    static std::int64_t getIndext(const BitmapVolume& plan, int x, int y) {
        if (!isInsideVolume(plan.width, plan.height, x, y - 1)) {
            return -1;
        }
        return static_cast<std::int64_t>(x) * plan.height + (y - 1);
    }
    // Inside the sphere's bounds and strictly closer to its centre than its radius.
    static bool isInsideVolumeWithSphere(const SphereVolume& sphere, const Vector2& point) {
        if (!isInsideVolume(sphere.upperBound, sphere.lowerBound, point)) {
            return false;
        }
        const float dx = point.x() - sphere.center.x();
        const float dy = point.y() - sphere.center.y();
        return dx * dx + dy * dy < sphere.sRadius;
    }
    static bool isCollapse(const Vector2& upperA, const Vector2& lowerA, const Vector2& upperB,
                           const Vector2& lowerB);

    // Carving: clears the placed plans' bits under the mask centred on position + center.
    void processExplosion(int index, const Vector2& position, const Vector2& center);
    void processExplosion(int index, const Vector2& position, const Vector2& center, float scale);

    // Trajectories.
    void setupOrbit(Orbit& orbit, const Vector2& position, const Vector2& direction,
                    float strengScale);
    bool getNextPos(Orbit& orbit, Vector2* posOut, float secondDelta);  // false once the time is up
    bool getCollisionPos(const Orbit& orbit, Vector2* posOut, Vector2* velOut);

    // Walking. move: 1 moved, 0 blocked, -1 started to fall.
    int move(GamePlayer& body, float velocity);
    void setUpdirection(GamePlayer& body);
    static float getYOnPlan(const BitmapVolume& plan, float x, float y);
    static int Change(const BitmapVolume& plan, int x, int y);
    static int sign(float value) { return value >= 0 ? 1 : -1; }

    // State.
    void setMAcclerator(const Vector2& value) { mAcclerator_.set(value); }
    const Vector2& mWind() const { return mWind_; }
    const Vector2& sGravity() const { return sGravity_; }
    const std::vector<std::shared_ptr<BitmapVolume>>& mListPlan() const { return mListPlan_; }
    const std::vector<std::shared_ptr<SphereVolume>>& mListSphere() const { return mListSphere_; }
    const BitmapVolume* registeredPlan(int index) const;
    const BitmapVolume* registeredExplosion(int index) const;
    // The first placed plan whose bounds contain the point, or null.
    std::shared_ptr<BitmapVolume> planContaining(const Vector2& point) const;
    const BitmapVolume* findPlan(const Vector2& point) const;  // the same, without sharing it

private:
    // Clears the placed plans' bits under the mask, which covers maskWidth x maskHeight points
    // centred on position + center: the mask itself, or (scale given) the mask drawn at the scale.
    void carve(const BitmapVolume& mask, int maskWidth, int maskHeight, const Vector2& position, const Vector2& center,
               const float* scale);
    // Clears the dest bits under the set src bits of the overlap: src from column startX1, row
    // startY1, dest from startX2, startY2; srcHeight and destHeight are the bitmaps' heights.
    static void processPixel(const BitmapVolume& src, BitmapVolume& dest, int startX1, int startY1, int startX2,
                             int startY2, int intersectWidth, int intersectHeight, int srcHeight, int destHeight);
    // The same over the mask drawn at `scale`: the overlap is in the scaled mask's points, and its
    // pixel (u, v) takes the mask bit at (trunc(u / s), trunc(v / s)).
    static void processPixel(const BitmapVolume& src, BitmapVolume& dest, int startX1, int startY1, int startX2,
                             int startY2, int intersectWidth, int intersectHeight, int srcHeight, int destHeight,
                             float scale);

    Vector2 mExplosionUpperBound_;
    Vector2 mExplosionLowerBound_;
    Vector2 unitVec_;
    Vector2 footPos_;
    int sRegisteredPlanCount_ = 0;
    int sRegisteredExplosionCount_ = 0;
    std::vector<BitmapVolume> sRegisteredPlan_;
    std::vector<BitmapVolume> sRegisteredExplosion_;
    Vector2 mAcclerator_;
    Vector2 mWind_;
    Vector2 sGravity_{0, -200};
    std::vector<std::shared_ptr<BitmapVolume>> mListPlan_;
    std::vector<std::shared_ptr<SphereVolume>> mListSphere_;

public:
    // The part of this class's interface that only the tests use.
    const Vector2& mAcclerator() const { return mAcclerator_; }
    int registeredPlanCount() const { return sRegisteredPlanCount_; }
    static bool isInsideVolumeWithBitMap(const BitmapVolume& plan, const Vector2& point);
    static bool getNextPosBullet(Orbit& orbit, Vector2* posOut, float secondDelta);
    void getPos(const Orbit& orbit, Vector2* posOut, float time);

    // The rest of this class's interface, which the game does not use.
    int registeredExplosionCount() const { return sRegisteredExplosionCount_; }
    void setMWind(const Vector2& wind) { mWind_.set(wind); }
    void setSGravity(const Vector2& gravity) { sGravity_.set(gravity); }
    void setMListPlan(std::vector<std::shared_ptr<BitmapVolume>> plans) { mListPlan_ = std::move(plans); }
    void setMListSphere(std::vector<std::shared_ptr<SphereVolume>> spheres) { mListSphere_ = std::move(spheres); }
    void getVelocity(const Orbit& orbit, Vector2* velOut);
};

}  // namespace tavix
