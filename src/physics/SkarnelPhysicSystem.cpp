#include "physics/SkarnelPhysicSystem.h"

#include "physics/Truncate.h"

#include <algorithm>
#include <cstring>

namespace tavix {

namespace {

constexpr std::size_t kInitialListCapacity = 128;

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
    plan->dirty = false;
    const auto halfWidth = static_cast<float>(source->width / 2);
    const auto halfHeight = static_cast<float>(source->height / 2);
    plan->lowerBound.set(position);
    plan->lowerBound.add(center);
    plan->upperBound.set(plan->lowerBound);
    plan->lowerBound.addOtherY(-halfWidth, -halfHeight);
    plan->upperBound.addOtherY(halfWidth, halfHeight);
    mListPlan_.push_back(std::move(plan));
}

std::shared_ptr<BitmapVolume> SkarnelPhysicSystem::planContaining(const Vector2& point) const {
    for (const auto& plan : mListPlan_) {
        if (isInsideVolume(plan->upperBound, plan->lowerBound, point)) {
            return plan;
        }
    }
    return nullptr;
}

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
    if (auto plan = planContaining(body.mFootPosition())) {
        body.setMCurrentPlan(plan);
    }
}

void SkarnelPhysicSystem::reset() {
    mWind_.zero();
    mListPlan_.clear();
    mListSphere_.clear();
}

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

bool SkarnelPhysicSystem::isInsideVolumeWithBitMap(const BitmapVolume& plan, const Vector2& point) {
    return isInsideVolume(plan.upperBound, plan.lowerBound, point) &&
           plan.solid(truncateToInt(point.x() - plan.lowerBound.x()),
                      truncateToInt(point.y() - plan.lowerBound.y()));
}

bool SkarnelPhysicSystem::isCollapse(const Vector2& upperA, const Vector2& lowerA,
                                     const Vector2& upperB, const Vector2& lowerB) {
    return upperA.x() > lowerB.x() && upperA.y() > lowerB.y() && upperB.x() > lowerA.x() &&
           upperB.y() > lowerA.y();
}

void SkarnelPhysicSystem::processExplosion(int index, const Vector2& position, const Vector2& center) {
    if (const BitmapVolume* mask = registeredExplosion(index)) {
        carve(*mask, position, center);
    }
}

void SkarnelPhysicSystem::processExplosion(int index, const Vector2& position, const Vector2& center,
                                           float scale) {
    const BitmapVolume* mask = registeredExplosion(index);
    if (mask == nullptr) {
        return;
    }
    // The mask drawn at the scale: pixel (u, v) takes the mask bit at (trunc(u / s), trunc(v / s)),
    // with 1 / s computed once. Carving with it is the unscaled carve.
    const int scaledWidth = truncateToInt(scale * static_cast<float>(mask->width));
    const int scaledHeight = truncateToInt(scale * static_cast<float>(mask->height));
    if (scaledWidth < 1 || scaledHeight < 1 || scaledWidth > (1 << 15) || scaledHeight > (1 << 15)) {
        return;  // an empty (or absurd) crater carves nothing
    }
    const float inverse = 1 / scale;
    std::vector<int> sourceRow(static_cast<std::size_t>(scaledHeight));
    for (int v = 0; v < scaledHeight; ++v) {
        sourceRow[static_cast<std::size_t>(v)] = truncateToInt(static_cast<float>(v) * inverse);
    }
    BitmapVolume scaled;
    scaled.width = scaledWidth;
    scaled.height = scaledHeight;
    scaled.pData = BitVector::allocate(static_cast<std::int64_t>(scaledWidth) * scaledHeight);
    std::uint8_t* out = scaled.pData.get();
    const std::uint8_t* in = mask->pData.get();
    for (int u = 0; u < scaledWidth; ++u) {
        const int column = truncateToInt(static_cast<float>(u) * inverse);
        if (column < 0 || column >= mask->width) {
            continue;
        }
        const std::int64_t columnStart = static_cast<std::int64_t>(column) * mask->height;
        const std::int64_t outStart = static_cast<std::int64_t>(u) * scaledHeight;
        for (int v = 0; v < scaledHeight; ++v) {
            const int row = sourceRow[static_cast<std::size_t>(v)];
            if (row >= 0 && row < mask->height && BitVector::get(in, columnStart + row)) {
                BitVector::setTrue(out, outStart + v);
            }
        }
    }
    carve(scaled, position, center);
}

void SkarnelPhysicSystem::carve(const BitmapVolume& mask, const Vector2& position,
                                const Vector2& center) {
    const auto halfWidth = static_cast<float>(mask.width / 2);
    const auto halfHeight = static_cast<float>(mask.height / 2);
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
        const int dx = truncateToInt(mExplosionLowerBound_.x() - plan.lowerBound.x());
        const int dy = truncateToInt(mExplosionLowerBound_.y() - plan.lowerBound.y());
        const int overlapHeight = std::min(plan.height, dy + mask.height) - std::max(dy, 0);
        const int overlapWidth = std::min(plan.width, dx + mask.width) - std::max(dx, 0);
        if (overlapHeight < 1 || overlapWidth < 1) {
            continue;  // nothing of this plan lies under the mask; later plans may
        }
        if (!plan.dirty) {
            // The first carve gives the placed plan its own bits; the template stays intact.
            const std::size_t bytes =
                BitVector::byteCount(static_cast<std::int64_t>(plan.width) * plan.height);
            BitData copy = BitVector::allocate(static_cast<std::int64_t>(plan.width) * plan.height);
            if (plan.pData != nullptr && bytes > 0) {
                std::memcpy(copy.get(), plan.pData.get(), bytes);
            }
            plan.pData = std::move(copy);
            plan.dirty = true;
        }
        processPixel(mask, plan, std::max(-dx, 0), std::max(-dy, 0), std::max(dx, 0), std::max(dy, 0), overlapWidth,
                     overlapHeight);
    }
}

void SkarnelPhysicSystem::processPixel(const BitmapVolume& src, BitmapVolume& dest, int startX1, int startY1, int startX2,
                                       int startY2, int intersectWidth, int intersectHeight) {
    const std::size_t destBytes = BitVector::byteCount(static_cast<std::int64_t>(dest.width) * dest.height);
    const std::size_t srcBytes = BitVector::byteCount(static_cast<std::int64_t>(src.width) * src.height);
    for (int i = 0; i < intersectWidth; ++i) {
        BitVector::clearWhereSet(dest.pData.get(), destBytes,
                                 static_cast<std::int64_t>(startX2 + i) * dest.height + startY2, src.pData.get(), srcBytes,
                                 static_cast<std::int64_t>(startX1 + i) * src.height + startY1, intersectHeight);
    }
}

void SkarnelPhysicSystem::setupOrbit(Orbit& orbit, const Vector2& position, const Vector2& direction,
                                     float strengScale) {
    orbit.setupOrbit(*this, position, direction, strengScale);
}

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
    orbit.setMTimeLastMove(time);
    if (posOut != nullptr) {
        orbit.getPos(*posOut, time);
    }
    return true;
}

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

void SkarnelPhysicSystem::getVelocity(const Orbit& orbit, Vector2* velOut) {
    if (velOut != nullptr) {
        orbit.getVelocity(*velOut, orbit.mTimeLastMove());
    }
}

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

}  // namespace tavix
