#include "battle/CameraView.h"

#include "core/model/ServerBounds.h"
#include "platform/engine/Action.h"
#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavix::battle {
namespace {

// Toward zero, saturating at the int range (a shot flung far off the map sends the camera there);
// not a number gives 0.
int truncated(float value) {
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::trunc(std::clamp(value, -kLimit, kLimit)));
}

}  // namespace

void CameraView::setViewpointCenter(platform::Point point, int mapWidth, int mapHeight, platform::Node& layer,
                                    bool realTime) {
    const float halfWidth = kScreenWidth / 2, halfHeight = kScreenHeight / 2;
    // The lower bound first: on a map narrower than the screen the centre ends at w - 240. The
    // bound is max's first argument, so a coordinate that is not a number gives the bound.
    // The sums are taken in 64 bits, since a map's size can be anything an int holds.
    std::int64_t x = truncated(std::max(halfWidth, point.x));
    std::int64_t y = truncated(std::max(halfHeight, point.y));
    x = std::min(x, std::int64_t{mapWidth} - int(halfWidth));
    y = std::min(y, std::int64_t{mapHeight} - int(halfHeight));
    cameraOffsetX = bounds::withinInt(x - int(halfWidth));
    cameraOffsetY = bounds::withinInt(y - int(halfHeight));

    // The last two clamps win: a map narrower (lower) than the screen hugs its right (top) edge.
    float targetX = halfWidth - float(x), targetY = halfHeight - float(y);
    if (targetX > 0) targetX = 0;
    if (targetY > 0) targetY = 0;
    if (targetX + float(mapWidth) < kScreenWidth) targetX = kScreenWidth - float(mapWidth);
    if (targetY + float(mapHeight) < kScreenHeight) targetY = kScreenHeight - float(mapHeight);

    cameraMoveFinish = true;
    if (realTime) {
        const platform::Point now = layer.getPosition();
        layer.setPosition(smoothXToY(now.x, targetX, kEasing), smoothXToY(now.y, targetY, kEasing));
        return;
    }
    // A slide already running goes on beside this one; the first to end sets the flag.
    cameraMoveFinish = false;
    layer.runAction(platform::Sequence::create(
        {platform::MoveTo::create(kSlideSeconds, {targetX, targetY}), platform::CallFunc::create([] { endMove(); })}));
}

void CameraView::centreOn(platform::Point mapPoint, platform::Size map, platform::Node& layer, bool realTime) {
    if (mapPoint.x == 0 && mapPoint.y == 0) return;
    const float scale = layer.getScale();
    setViewpointCenter({mapPoint.x * scale, mapPoint.y * scale}, truncated(map.width * scale),
                       truncated(map.height * scale), layer, realTime);
}

void CameraView::keepOnMap(platform::Size map, platform::Node& layer) {
    const float scale = layer.getScale();
    platform::Point at = layer.getPosition();
    if (at.x > 0) at.x = 0;
    if (at.y > 0) at.y = 0;
    if (at.x + map.width * scale < kScreenWidth) at.x = kScreenWidth - map.width * scale;
    if (at.y + map.height * scale < kScreenHeight) at.y = kScreenHeight - map.height * scale;
    layer.setPosition(at);
}

float CameraView::smoothXToY(float current, float target, float smooth) {
    float result = current + (target - current) * smooth;
    if (current > target && result < target) result = target;
    if (current <= target && result > target) result = target;
    return result;
}

bool CameraView::isFinish() { return cameraMoveFinish; }

void CameraView::endMove() { cameraMoveFinish = true; }

// The part of this class's interface that only the tests use.

platform::Point CameraView::getCameraOffset() { return {float(cameraOffsetX), float(cameraOffsetY)}; }

void CameraView::reset() {
    cameraOffsetX = 0;
    cameraOffsetY = 0;
    cameraMoveFinish = false;
}

void CameraView::moveCamera(platform::Point distance, int mapWidth, int mapHeight, platform::Node& layer) {
    const platform::Point now = layer.getPosition();
    std::int64_t x = truncated(now.x + distance.x / 2);
    std::int64_t y = truncated(now.y + distance.y / 2);
    const std::int64_t leftmost = std::int64_t{int(kScreenWidth)} - mapWidth;
    const std::int64_t lowest = std::int64_t{int(kScreenHeight)} - mapHeight;
    if (x > 0) x = 0;
    if (x < leftmost) x = leftmost;
    if (y > 0) y = 0;
    if (y < lowest) y = lowest;
    layer.setPosition(float(x), float(y));
    cameraOffsetX = bounds::withinInt(std::abs(x));
    cameraOffsetY = bounds::withinInt(std::abs(y));
}

// The rest of this class's interface, which the game does not use.

void CameraView::moveCameraToPoint(platform::Point point, int, int, platform::Node& layer, bool) {
    layer.setPosition(point);
}

void CameraView::setCameraOffset(platform::Point offset) {
    cameraOffsetX = truncated(offset.x);
    cameraOffsetY = truncated(offset.y);
}

}  // namespace tavix::battle
