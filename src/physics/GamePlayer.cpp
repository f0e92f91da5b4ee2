/*
 * Keeps a body's centre and collision sphere in step with its foot point. The constructor derives
 * the foot from the centre, straight below it; refreshPositionCenter goes the other way and has to
 * run after the foot or direction changes.
 */
#include "physics/GamePlayer.h"

namespace tavix {

GamePlayer::GamePlayer(const Vector2& centre, float radius, float footLength, float maxAngle,
                       bool gravityEffect)
    : mFootLength_(footLength),
      collisionVolume_(std::make_shared<SphereVolume>()),
      emptyPlan_(std::make_shared<BitmapVolume>()),
      mCurrentPlan_(emptyPlan_),
      mPosition_(centre),
      mFootPosition_(centre.x(), centre.y() - footLength),
      orbit_(gravityEffect),
      mRadius_(radius) {
    SphereVolume& sphere = *collisionVolume_;
    sphere.center.set(centre);
    sphere.lowerBound.setYValue(centre.x() - radius, centre.y() - radius);
    sphere.upperBound.setYValue(centre.x() + radius, centre.y() + radius);
    sphere.sRadius = radius * radius;
}

void GamePlayer::refreshPositionCenter() {
    mPosition_.set(mFootPosition_);
    // Picks the perpendicular with y >= 0 whichever way the direction runs: (1, 0) and (-1, 0)
    // both give (0, 1). Its length equals the direction's, so the foot distance holds for a unit
    // direction.
    Vector2 normal = mDirection_.x() >= 0 ? Vector2(-mDirection_.y(), mDirection_.x())
                                          : Vector2(mDirection_.y(), -mDirection_.x());
    normal.multiply(mFootLength_);
    mPosition_.add(normal);
    SphereVolume& sphere = *collisionVolume_;
    sphere.center.set(mPosition_);
    sphere.lowerBound.setYValue(mPosition_.x() - mRadius_, mPosition_.y() - mRadius_);
    sphere.upperBound.setYValue(mPosition_.x() + mRadius_, mPosition_.y() + mRadius_);
}

}  // namespace tavix
