/*
 * Works out where a body is at a given time and, once at launch, how long its flight lasts.
 * setupOrbit has to run first: it fixes the coefficients or end heights, resets the clock and
 * stores the flight time, after which getPos depends on time alone. The physics system's
 * getNextPos and getCollisionPos then read that flight time to stop the clock and to find the end
 * point. Terrain and spheres are sampled during set-up only, so ground carved later does not alter
 * a flight already computed.
 */
#include "physics/Orbit.h"

#include "physics/BitVector.h"
#include "physics/SkarnelPhysicSystem.h"
#include "physics/Truncate.h"

#include <algorithm>

namespace tavix {

void OrbitBullet::getPos(Vector2& out, float time) const {
    out.setYValue(Ax * time * time + Bx * time + Cx, Ay * time * time + By * time + Cy);
}

// The derivative of getPos. Ax and Ay hold half the acceleration, so the factor 2 restores the
// full value.
void OrbitBullet::getVelocity(Vector2& out, float time) const {
    out.setYValue(2 * Ax * time + Bx, 2 * Ay * time + By);
}

void OrbitBullet::setupOrbit(SkarnelPhysicSystem& world, const Vector2& position,
                             const Vector2& direction, float strengScale) {
    Vector2 acceleration = world.sGravity();
    acceleration.add(world.mWind());
    // Halved because distance is a t^2 / 2: gravity (0, -200) without wind gives Ay = -100, a drop
    // of 100 points after 1 s.
    acceleration.multiply(0.5f);
    world.setMAcclerator(acceleration);
    Ax = acceleration.x();
    Ay = acceleration.y();
    Bx = direction.x() * strengScale;
    By = direction.y() * strengScale;
    Cx = position.x();
    Cy = position.y();
    mTimeLastMove_ = 0;
    mDurationMove_ = -1;
    posTamp1.zero();
    posTamp2.zero();

    float time = 0;
    // Time of the last sample found clear. A hit ends the flight there, one step before the
    // obstacle; a start inside something solid gives 0.
    float lastFree = 0;
    const BitmapVolume* plan = nullptr;
    for (int step = 0; step < kMaxSearchSteps; ++step) {
        posTamp1.set(posTamp2);
        getPos(posTamp2, time);
        if (posTamp2.y() < 0) {
            mDurationMove_ = -1;  // below the bottom of the world
            return;
        }
        for (const auto& sphere : world.mListSphere()) {
            if (SkarnelPhysicSystem::isInsideVolumeWithSphere(*sphere, posTamp2)) {
                mDurationMove_ = lastFree;
                return;
            }
        }
        // The plan is looked up again only after the sample has left its bounds, which spares a
        // list scan on most steps over one plan.
        if (plan == nullptr ||
            !SkarnelPhysicSystem::isInsideVolume(plan->upperBound, plan->lowerBound,
                                                                posTamp2)) {
            plan = world.findPlan(posTamp2);
        }
        if (plan != nullptr) {
            const int column = truncateToInt(posTamp2.x() - plan->lowerBound.x());
            const int height = truncateToInt(posTamp2.y() - plan->lowerBound.y());
            // getIndext shifts down one row: a point 10.4 above the lower bound has height 10 and
            // tests row 9.
            if (BitVector::get(plan->pData.get(), SkarnelPhysicSystem::getIndext(*plan, column, height))) {
                mDurationMove_ = lastFree;
                return;
            }
        }
        lastFree = time;
        time += kSearchStep;
    }
    mDurationMove_ = -1;  // no hit within the search's bound
}

void OrbitPlayer::getPos(Vector2& out, float time) const {
    // Without this a zero flight time would divide by zero.
    if (mDurationMove_ == 0) {
        out.setYValue(x, y0);
        return;
    }
    out.setYValue(x, y0 + time / mDurationMove_ * (y1 - y0));
}

void OrbitPlayer::setupOrbit(SkarnelPhysicSystem& world, const Vector2& position,
                             const Vector2& direction, float strengScale) {
    mTimeLastMove_ = 0;
    x = position.x();
    y0 = position.y();
    if (!gravityEffect) {
        // With duration 0, getNextPos returns false on its first call, so the body stays put.
        mDurationMove_ = 0;
        y1 = y0;
        return;
    }
    mDurationMove_ = -1;
    y1 = -24;  // no ground below: the fall ends under the world's bottom
    for (const auto& planPointer : world.mListPlan()) {
        const BitmapVolume& plan = *planPointer;
        if (x < plan.lowerBound.x() || x > plan.upperBound.x() || y0 < plan.lowerBound.y()) {
            continue;  // this plan is not under the body; others may be
        }
        const int column = truncateToInt(x - plan.lowerBound.x());
        // Rows above the plan's top are clear, so starting just above it changes nothing.
        int row = truncateToInt(std::min(y0 - plan.lowerBound.y(), static_cast<float>(plan.height) + 1));
        // Decrements before testing, and getIndext looks one row lower again. In a plan 100 high a
        // body far above starts at row 101, so the first test is bit row 99, the top one. With
        // ground solid up to bit row 20, the hit comes at row 21 and the landing is 22 above the
        // lower bound.
        do {
            --row;
            if (BitVector::get(plan.pData.get(), SkarnelPhysicSystem::getIndext(plan, column, row))) {
                const int landing = row + 1 + truncateToInt(plan.lowerBound.y());
                // The highest landing among the plans wins, whatever their order in the list.
                y1 = std::max(y1, static_cast<float>(landing));
                break;
            }
        } while (row > 0);
    }
    if (y1 <= y0) {
        // A fall of 100 points takes 1.6 s.
        mDurationMove_ = (y0 - y1) * 0.016f;
    }
}

}  // namespace tavix
