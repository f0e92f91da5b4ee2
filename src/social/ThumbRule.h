#pragma once
// The thumb of the chat lists, the partner strip and the inbox: a picture of their own that
// travels along a track as the list scrolls (the platform's indicator is off). With the track
// running from `top` to `bottom` along the scrolling axis, the thumb's leading edge stands at
// top + (bottom - top) x offset / (content - view) in the visible part, held on the track, so in
// content coordinates at that plus the offset. A list whose content does not exceed the view
// has no thumb: nullopt.

#include <algorithm>
#include <optional>

namespace tavix::social {

inline std::optional<float> thumbPosition(float offset, float top, float bottom, float contentExtent,
                                          float viewExtent) {
    const float scrollable = contentExtent - viewExtent;
    if (scrollable <= 0) return std::nullopt;
    return std::clamp(top + (bottom - top) * offset / scrollable, top, bottom) + offset;
}

}  // namespace tavix::social
