/*
 * Turns pinch moves and wheel notches into a new scale and position for a map layer. pinchStep
 * reduces two moving fingers to a centre and a direction for zoomStep, while wheelStep works out
 * its own scale. Both paths end in zoomedAbout, which shifts the map so that the centre stays put.
 * An empty result means no step, and pinchLayer and zoomLayer then leave the layer untouched.
 */
#include "battle/PinchZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavix::battle {

using platform::Point;

namespace {

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The view at `scale` with the map point under `centre` still under it; nothing when it is not finite.
std::optional<MapView> zoomedAbout(Point centre, float scale, const MapView& now, platform::Size map) {
    const float s = now.scale;
    // u and v are the centre's place on the map as fractions of its size. With position 0, scale
    // 1, width 480 and centre x 240, u is 0.5; at scale 1.03 that point lies 247.2 from the corner
    // instead of 240, so the position becomes -7.2.
    const float u = (centre.x - now.position.x) / s / map.width;
    const float v = (centre.y - now.position.y) / s / map.height;
    const Point before{u * map.width * s, v * map.height * s};
    const Point after{u * map.width * scale, v * map.height * scale};
    const MapView next{now.position - (after - before), scale};
    if (!std::isfinite(next.position.x) || !std::isfinite(next.position.y) || !std::isfinite(next.scale))
        return std::nullopt;
    return next;
}

// Written as "not greater than zero" so that NaN counts as degenerate too; callers test this
// before anything is divided by these values.
bool degenerate(const MapView& now, platform::Size map) { return !(map.width > 0) || !(map.height > 0) || !(now.scale > 0); }

}  // namespace

std::optional<MapView> pinchStep(Point p0, Point p1, Point q0, Point q1, const MapView& now, platform::Size map,
                                 const ZoomLimits& limits) {
    const Point middle{(q0.x + q1.x) / 2, (q0.y + q1.y) / 2};
    const float before0 = distance(q0, middle), before1 = distance(q1, middle), apart = distance(q0, q1);
    if (!(before0 > 0) || !(before1 > 0) || !(apart > 0)) return std::nullopt;
    const float r0 = distance(p0, middle) / before0;
    const float r1 = distance(p1, middle) / before1;
    Point centre;
    // A ratio above 1 means the finger moved away from the old middle. Fingers going from x 100
    // and 200 to 90 and 220 give 60/50 = 1.2 and 70/50 = 1.4, so the centre lies 1.2/2.6 of the
    // way along, at x 150.
    if (r0 != 1 && r1 != 1) {
        if (!(r0 + r1 > 0)) return std::nullopt;
        centre = p0 + (p1 - p0) * (r0 / (r0 + r1));
    } else if (r0 == 1 && r1 != 1) {
        centre = p0;  // the finger that stayed
    } else if (r1 == 1 && r0 != 1) {
        centre = p1;
    } else {
        return std::nullopt;  // turned about their middle: no zoom
    }
    return zoomStep(centre, !(distance(p0, p1) / apart < 1), now, map, limits);
}

std::optional<MapView> zoomStep(Point centre, bool in, const MapView& now, platform::Size map, const ZoomLimits& limits) {
    if (degenerate(now, map)) return std::nullopt;
    const float s = now.scale;
    float scale = s;
    if (!in) {
        if (limits.keepScreenCovered && ((s - kZoomStep) * map.width < 480 || (s - kZoomStep) * map.height < 320))
            return std::nullopt;
        scale = s - s * kZoomStep;
    } else {
        scale = s + s * kZoomStep;
    }
    return zoomedAbout(centre, std::clamp(scale, limits.minZoom, limits.maxZoom), now, map);
}

std::optional<MapView> wheelStep(Point centre, int notches, const MapView& now, platform::Size map,
                                 const ZoomLimits& limits) {
    if (notches == 0 || degenerate(now, map)) return std::nullopt;
    const float s = now.scale;
    const float target = s * std::pow(kWheelZoom, float(notches));
    float scale = s;
    if (notches > 0) {
        // From 1.9 one notch aims at 2.09 and stops at a largest zoom of 2; the outer max keeps a
        // scale already beyond the limit from shrinking.
        scale = std::max(s, std::min(target, limits.maxZoom));  // in, never out
    } else {
        float least = limits.minZoom;
        // The larger quotient wins because both sides must be covered: a 960 by 480 map needs 0.5
        // for the width but 0.667 for the height.
        if (limits.keepScreenCovered) least = std::max({least, 480 / map.width, 320 / map.height});
        scale = std::min(s, std::max(target, least));  // out, never in
    }
    if (scale == s || !std::isfinite(scale)) return std::nullopt;
    return zoomedAbout(centre, scale, now, map);
}

bool pinchLayer(platform::Node& layer, const platform::Touch& t0, const platform::Touch& t1, platform::Size map,
                const ZoomLimits& limits) {
    const auto view = pinchStep(t0.location(), t1.location(), t0.previousLocation(), t1.previousLocation(),
                                {layer.getPosition(), layer.getScale()}, map, limits);
    if (!view) return false;
    layer.setScale(view->scale);
    layer.setPosition(view->position);
    return true;
}

bool zoomLayer(platform::Node& layer, Point centre, int notches, platform::Size map, const ZoomLimits& limits) {
    const auto view = wheelStep(centre, notches, {layer.getPosition(), layer.getScale()}, map, limits);
    if (!view) return false;
    layer.setScale(view->scale);
    layer.setPosition(view->position);
    return true;
}

}  // namespace tavix::battle
