/*
 * Holds bitmap templates, places them as terrain, cuts craters into that terrain and advances the
 * clocks of orbits. Registration comes first, because addPlan and processExplosion find their
 * template by the index it returned. A placed plan uses its template's bits until its first carve
 * copies them, which the dirty flag records. Bits run column by column, so (x, y) is bit x *
 * height + y and a vertical strip is one contiguous run; the carving relies on this. An orbit goes
 * through setupOrbit before getNextPos or getCollisionPos, since both depend on the flight time
 * found there.
 */
#include "physics/SkarnelPhysicSystem.h"

#include "physics/Truncate.h"

#include <algorithm>
#include <cstring>

namespace tavix {

namespace {

// Room reserved up front to avoid early regrowth, not a limit: the lists still grow beyond it.
constexpr std::size_t kInitialListCapacity = 128;

// A negative side is stored as 0, so a later overlap with the bitmap comes out empty.
BitmapVolume makeTemplate(BitData bits, int width, int height) {
    BitmapVolume volume;
    volume.pData = std::move(bits);
    volume.width = std::max(width, 0);
    volume.height = std::max(height, 0);
    return volume;
}

}  // namespace

SkarnelPhysicSystem::SkarnelPhysicSystem() {
    sRegisteredPlan_.reserve(kInitialListCapacity);
    sRegisteredExplosion_.reserve(kInitialListCapacity);
    mListPlan_.reserve(kInitialListCapacity);
    mListSphere_.reserve(kInitialListCapacity);
}

// The index is the template's place in the vector, so the counter has to stay equal to the
// vector's size. Plans and explosions are numbered separately, each from 0.
int SkarnelPhysicSystem::registerPlan(BitData bits, int pWidth, int pHeight) {
    sRegisteredPlan_.push_back(makeTemplate(std::move(bits), pWidth, pHeight));
    ++sRegisteredPlanCount_;
    return sRegisteredPlanCount_ - 1;
}

int SkarnelPhysicSystem::registerExplosion(BitData bits, int pWidth, int pHeight) {
    sRegisteredExplosion_.push_back(makeTemplate(std::move(bits), pWidth, pHeight));
    ++sRegisteredExplosionCount_;
    return sRegisteredExplosionCount_ - 1;
}

// The pointer leads into the vector's own storage: a later registerPlan may move the elements and
// cleanRegistry destroys them, so it should not be kept across either call.
const BitmapVolume* SkarnelPhysicSystem::registeredPlan(int index) const {
    if (index < 0 || index >= sRegisteredPlanCount_) {
        return nullptr;
    }
    return &sRegisteredPlan_[static_cast<std::size_t>(index)];
}

const BitmapVolume* SkarnelPhysicSystem::registeredExplosion(int index) const {
    if (index < 0 || index >= sRegisteredExplosionCount_) {
        return nullptr;
    }
    return &sRegisteredExplosion_[static_cast<std::size_t>(index)];
}

void SkarnelPhysicSystem::addPlan(int index, const Vector2& position, const Vector2& center) {
    const BitmapVolume* source = registeredPlan(index);
    if (source == nullptr) {
        return;
    }
    auto plan = std::make_shared<BitmapVolume>();
    plan->pData = source->pData;
    plan->width = source->width;
    plan->height = source->height;
    // Not dirty means the bits are still the template's and must not be written to.
    plan->dirty = false;
    const auto halfWidth = static_cast<float>(source->width / 2);
    const auto halfHeight = static_cast<float>(source->height / 2);
    plan->lowerBound.set(position);
    plan->lowerBound.add(center);
    // Both bounds start at the centre and are then pushed apart by the half sizes, so the upper
    // bound must be copied before the lower one moves.
    plan->upperBound.set(plan->lowerBound);
    plan->lowerBound.addOtherY(-halfWidth, -halfHeight);
    plan->upperBound.addOtherY(halfWidth, halfHeight);
    mListPlan_.push_back(std::move(plan));
}

// Where placed plans overlap, the one added first wins. The result shares ownership, for callers
// that keep the plan.
std::shared_ptr<BitmapVolume> SkarnelPhysicSystem::planContaining(const Vector2& point) const {
    for (const auto& plan : mListPlan_) {
        if (isInsideVolume(plan->upperBound, plan->lowerBound, point)) {
            return plan;
        }
    }
    return nullptr;
}

// The raw pointer is good only while the plan stays in the list; reset or setMListPlan can end
// that.
const BitmapVolume* SkarnelPhysicSystem::findPlan(const Vector2& point) const {
    for (const auto& plan : mListPlan_) {
        if (isInsideVolume(plan->upperBound, plan->lowerBound, point)) {
            return plan.get();
        }
    }
    return nullptr;
}

void SkarnelPhysicSystem::addPlayer(GamePlayer& body) {
    mListSphere_.push_back(body.collisionVolume());
    // Terrain has to be placed before the body for this to find anything; with no plan under the
    // foot, the body's current plan is left as it was.
    if (auto plan = planContaining(body.mFootPosition())) {
        body.setMCurrentPlan(plan);
    }
}

// Registered templates and gravity survive, so the indices already handed out can be placed again
// for the next battle.
void SkarnelPhysicSystem::reset() {
    mWind_.zero();
    mListPlan_.clear();
    mListSphere_.clear();
}

// Placed plans stay in their list. Numbering restarts at 0, so indices returned earlier no longer
// name their templates.
void SkarnelPhysicSystem::cleanRegistry() {
    while (sRegisteredPlanCount_ > 0) {
        sRegisteredPlan_.pop_back();
        --sRegisteredPlanCount_;
    }
    while (sRegisteredExplosionCount_ > 0) {
        sRegisteredExplosion_.pop_back();
        --sRegisteredExplosionCount_;
    }
}

// The comparisons are strict, so boxes that merely touch do not overlap: x ranges 0 to 10 and 10
// to 20 fail on 10 > 10.
bool SkarnelPhysicSystem::isCollapse(const Vector2& upperA, const Vector2& lowerA,
                                     const Vector2& upperB, const Vector2& lowerB) {
    return upperA.x() > lowerB.x() && upperA.y() > lowerB.y() && upperB.x() > lowerA.x() &&
           upperB.y() > lowerA.y();
}

void SkarnelPhysicSystem::processExplosion(int index, const Vector2& position, const Vector2& center) {
    if (const BitmapVolume* mask = registeredExplosion(index)) {
        // The null scale selects the direct carve, which clears whole column runs without mapping
        // coordinates.
        carve(*mask, mask->width, mask->height, position, center, nullptr);
    }
}

void SkarnelPhysicSystem::processExplosion(int index, const Vector2& position, const Vector2& center,
                                           float scale) {
    const BitmapVolume* mask = registeredExplosion(index);
    if (mask == nullptr) {
        return;
    }
    // The mask drawn at the scale covers trunc(s x width) x trunc(s x height) points.
    const int scaledWidth = truncateToInt(scale * static_cast<float>(mask->width));
    // Truncated, not rounded: a mask 41 high at scale 1.5 covers 61 points, not 62.
    const int scaledHeight = truncateToInt(scale * static_cast<float>(mask->height));
    // The upper limit also protects the sums in carve: its offsets saturate at 2^30, and adding at
    // most 2^15 to that still fits an int.
    if (scaledWidth < 1 || scaledHeight < 1 || scaledWidth > (1 << 15) || scaledHeight > (1 << 15)) {
        return;  // an empty (or absurd) crater carves nothing
    }
    carve(*mask, scaledWidth, scaledHeight, position, center, &scale);
}

void SkarnelPhysicSystem::carve(const BitmapVolume& mask, int maskWidth, int maskHeight, const Vector2& position,
                                const Vector2& center, const float* scale) {
    const auto halfWidth = static_cast<float>(maskWidth / 2);
    const auto halfHeight = static_cast<float>(maskHeight / 2);
    // The explosion bounds are members that each carve overwrites, so they describe only the
    // latest one.
    mExplosionLowerBound_.set(position);
    mExplosionLowerBound_.add(center);
    mExplosionUpperBound_.set(mExplosionLowerBound_);
    mExplosionLowerBound_.addOtherY(-halfWidth, -halfHeight);
    mExplosionUpperBound_.addOtherY(halfWidth, halfHeight);
    if (mask.pData == nullptr) {
        return;
    }
    for (const auto& planPointer : mListPlan_) {
        BitmapVolume& plan = *planPointer;
        if (!isCollapse(mExplosionUpperBound_, mExplosionLowerBound_, plan.upperBound, plan.lowerBound)) {
            continue;
        }
        // (dx, dy) is the mask's lower corner in the plan's columns and rows, negative where the
        // crater hangs over the plan's left or bottom edge.
        const int dx = truncateToInt(mExplosionLowerBound_.x() - plan.lowerBound.x());
        const int dy = truncateToInt(mExplosionLowerBound_.y() - plan.lowerBound.y());
        // Overlap is the smaller end minus the larger start. For a plan 100 high, dy = -5 and a
        // mask 20 high it is min(100, 15) - 0 = 15 rows.
        const int overlapHeight = std::min(plan.height, dy + maskHeight) - std::max(dy, 0);
        const int overlapWidth = std::min(plan.width, dx + maskWidth) - std::max(dx, 0);
        if (overlapHeight < 1 || overlapWidth < 1) {
            return;  // the truncated overlap is empty: the carve ends here, later plans included
        }
        if (!plan.dirty) {
            // The first carve gives the placed plan its own bits; the template stays intact.
            const std::size_t bytes =
                BitVector::byteCount(static_cast<std::int64_t>(plan.width) * plan.height);
            // The copy must exist before a bit is cleared, or the crater would also appear in
            // other plans placed from the same template.
            BitData copy = BitVector::allocate(static_cast<std::int64_t>(plan.width) * plan.height);
            if (plan.pData != nullptr && bytes > 0) {
                std::memcpy(copy.get(), plan.pData.get(), bytes);
            }
            plan.pData = std::move(copy);
            // Later carves see the flag and write straight into this copy, so earlier craters are
            // kept.
            plan.dirty = true;
        }
        if (scale == nullptr) {
            // A negative offset skips into the mask and a positive one into the plan: dy = -5
            // starts at mask row 5 and plan row 0. The full heights go along because they are the
            // distance between columns, not the size of the overlap.
            processPixel(mask, plan, std::max(-dx, 0), std::max(-dy, 0), std::max(dx, 0), std::max(dy, 0), overlapWidth,
                         overlapHeight, mask.height, plan.height);
        } else {
            processPixel(mask, plan, std::max(-dx, 0), std::max(-dy, 0), std::max(dx, 0), std::max(dy, 0), overlapWidth,
                         overlapHeight, mask.height, plan.height, *scale);
        }
    }
}

void SkarnelPhysicSystem::processPixel(const BitmapVolume& src, BitmapVolume& dest, int startX1, int startY1, int startX2,
                                       int startY2, int intersectWidth, int intersectHeight, int srcHeight,
                                       int destHeight) {
    const std::size_t destBytes = BitVector::byteCount(static_cast<std::int64_t>(dest.width) * destHeight);
    const std::size_t srcBytes = BitVector::byteCount(static_cast<std::int64_t>(src.width) * srcHeight);
    for (int i = 0; i < intersectWidth; ++i) {
        // One contiguous run per column. With destHeight 100, startX2 3 and startY2 10, the first
        // run begins at bit 310 and the next at 410. The 64-bit casts keep the products from
        // overflowing on large bitmaps.
        BitVector::clearWhereSet(dest.pData.get(), destBytes,
                                 static_cast<std::int64_t>(startX2 + i) * destHeight + startY2, src.pData.get(), srcBytes,
                                 static_cast<std::int64_t>(startX1 + i) * srcHeight + startY1, intersectHeight);
    }
}

void SkarnelPhysicSystem::processPixel(const BitmapVolume& src, BitmapVolume& dest, int startX1, int startY1, int startX2,
                                       int startY2, int intersectWidth, int intersectHeight, int srcHeight,
                                       int destHeight, float scale) {
    // Box pixel (u, v) takes the mask bit at (trunc(u x (1 / s)), trunc(v x (1 / s))), the
    // inverse computed once; a mask bit outside the mask reads clear.
    const float inverse = 1 / scale;
    // The row mapping is the same in every column, so it is worked out once before the column
    // loop.
    std::vector<int> sourceRow(static_cast<std::size_t>(intersectHeight));
    for (int j = 0; j < intersectHeight; ++j) {
        // At scale 2, box rows 0 and 1 both take mask row 0, and rows 2 and 3 take row 1.
        sourceRow[static_cast<std::size_t>(j)] = truncateToInt(static_cast<float>(startY1 + j) * inverse);
    }
    const std::uint8_t* mask = src.pData.get();
    std::uint8_t* bits = dest.pData.get();
    for (int i = 0; i < intersectWidth; ++i) {
        const int column = truncateToInt(static_cast<float>(startX1 + i) * inverse);
        if (column < 0 || column >= src.width) {
            continue;
        }
        const std::int64_t maskColumn = static_cast<std::int64_t>(column) * srcHeight;
        const std::int64_t destColumn = static_cast<std::int64_t>(startX2 + i) * destHeight + startY2;
        for (int j = 0; j < intersectHeight; ++j) {
            const int row = sourceRow[static_cast<std::size_t>(j)];
            // The row needs its own check: a row equal to srcHeight would otherwise read the first
            // bit of the next column.
            if (row >= 0 && row < srcHeight && BitVector::get(mask, maskColumn + row)) {
                BitVector::setFalse(bits, destColumn + j);
            }
        }
    }
}

// Virtual dispatch picks the bullet's hit search or the fighter's fall; the world is passed so
// that the orbit can read terrain, spheres, gravity and wind.
void SkarnelPhysicSystem::setupOrbit(Orbit& orbit, const Vector2& position, const Vector2& direction,
                                     float strengScale) {
    orbit.setupOrbit(*this, position, direction, strengScale);
}

// The end point is delivered once before the orbit reports that it is over. With duration 1.0,
// clock 0.99 and a step of 0.016, time is cut to 1.0 and the call returns true; the next call
// returns false and leaves posOut untouched. A duration of -1 is never cut.
bool SkarnelPhysicSystem::getNextPos(Orbit& orbit, Vector2* posOut, float secondDelta) {
    const float duration = orbit.mDurationMove();
    if (duration != -1 && orbit.mTimeLastMove() >= duration) {
        orbit.setMTimeLastMove(duration);
        return false;
    }
    float time = orbit.mTimeLastMove() + secondDelta;
    if (duration != -1 && time > duration) {
        time = duration;
    }
    // The clock moves even when the caller passes no posOut.
    orbit.setMTimeLastMove(time);
    if (posOut != nullptr) {
        orbit.getPos(*posOut, time);
    }
    return true;
}

// Evaluates the path at its end without moving the clock, so it can be asked in mid-flight. An
// unbounded orbit has no end point: the result is false and both outputs keep their values.
bool SkarnelPhysicSystem::getCollisionPos(const Orbit& orbit, Vector2* posOut, Vector2* velOut) {
    const float duration = orbit.mDurationMove();
    if (duration == -1) {
        return false;
    }
    if (posOut != nullptr) {
        orbit.getPos(*posOut, duration);
    }
    if (velOut != nullptr) {
        orbit.getVelocity(*velOut, duration);
    }
    return true;
}

// The part of this class's interface that only the tests use.

bool SkarnelPhysicSystem::isInsideVolumeWithBitMap(const BitmapVolume& plan, const Vector2& point) {
    // The bounds test comes first, so the bitmap is asked only about points within them. The row
    // passed is the point's own, without getIndext's shift to the row below.
    return isInsideVolume(plan.upperBound, plan.lowerBound, point) &&
           plan.solid(truncateToInt(point.x() - plan.lowerBound.x()),
                      truncateToInt(point.y() - plan.lowerBound.y()));
}

// Unlike getNextPos, this ignores the flight time: the clock runs on past the end and the result
// is true each time.
bool SkarnelPhysicSystem::getNextPosBullet(Orbit& orbit, Vector2* posOut, float secondDelta) {
    orbit.setMTimeLastMove(orbit.mTimeLastMove() + secondDelta);
    if (posOut != nullptr) {
        orbit.getPos(*posOut, orbit.mTimeLastMove());
    }
    return true;
}

void SkarnelPhysicSystem::getPos(const Orbit& orbit, Vector2* posOut, float time) {
    if (posOut != nullptr) {
        orbit.getPos(*posOut, time);
    }
}

// The rest of this class's interface, which the game does not use.

void SkarnelPhysicSystem::getVelocity(const Orbit& orbit, Vector2* velOut) {
    if (velOut != nullptr) {
        // Taken at the orbit's current clock, whereas getCollisionPos takes the velocity at the
        // end of the flight.
        orbit.getVelocity(*velOut, orbit.mTimeLastMove());
    }
}

}  // namespace tavix
