#pragma once
// One step of a two-finger zoom of a layer that shows a map (the battle layer, the tutorial's):
// each move event of a pinch zooms by 3 % of the current scale, in when the fingers spread (or
// keep their distance), out when they close, about the point between the fingers that the way
// they moved picks (the still finger when one stays still), so the map point under it stays
// under it. A pinch without fingers (the desktop's Ctrl+wheel) zooms about the pointer by a step
// one sees, 10 % a notch, within the same limits. The layer's anchor is its lower-left corner: a
// map point m shows at position + m x scale. Points are engine points (origin at the screen's
// bottom left).

#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "platform/engine/Touch.h"

#include <optional>

namespace tavix::battle {

struct MapView {
    platform::Point position;  // where the map's lower-left corner shows
    float scale = 1;
};

struct ZoomLimits {
    float minZoom = 1, maxZoom = 2;
    // Zooming out stops before the map would show narrower or lower than the screen.
    bool keepScreenCovered = false;
};

inline constexpr float kZoomStep = 0.03f;   // of a pinch's move event
inline constexpr float kWheelZoom = 1.1f;   // a Ctrl+wheel notch: in by this factor, out by its inverse

// The view after one step of a pinch whose fingers moved from q0, q1 to p0, p1; nothing when
// the step changes nothing: the fingers only turned about their middle, the map would no longer
// cover the screen, or the previous points coincide (no distance to compare, no step).
std::optional<MapView> pinchStep(platform::Point p0, platform::Point p1, platform::Point q0, platform::Point q1,
                                 const MapView& now, platform::Size map, const ZoomLimits& limits);

// One step about `centre`, in or out; nothing when zooming out would uncover the screen (with
// keepScreenCovered) or the view or map is degenerate.
std::optional<MapView> zoomStep(platform::Point centre, bool in, const MapView& now, platform::Size map,
                                const ZoomLimits& limits);

// `notches` notches of the wheel about `centre` (in when positive): the scale times kWheelZoom a
// notch, in no further than the largest zoom and out no further than the smallest, nor (with
// keepScreenCovered) than the map covering the screen; nothing when the scale stays or the view
// or map is degenerate.
std::optional<MapView> wheelStep(platform::Point centre, int notches, const MapView& now, platform::Size map,
                                 const ZoomLimits& limits);

// The step for two moved touches, applied to the layer (its scale and position); false when the
// step changed nothing.
bool pinchLayer(platform::Node& layer, const platform::Touch& t0, const platform::Touch& t1, platform::Size map,
                const ZoomLimits& limits);
// `notches` wheel notches about `centre` (wheelStep), applied to the layer; false when nothing changed.
bool zoomLayer(platform::Node& layer, platform::Point centre, int notches, platform::Size map, const ZoomLimits& limits);

}  // namespace tavix::battle
