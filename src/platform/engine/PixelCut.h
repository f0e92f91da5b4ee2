#pragma once
// The part of a picture's copy that lands inside a drawing area, in whole pixels: what the
// renderer hands SDL's software renderer of a copy that reaches past the area (Renderer::drawQuad).

#include <optional>

namespace tavix::platform {

// A rectangle of whole pixels: its top left corner and its size.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelBox&) const = default;
};

// A picture's pixels `source` drawn over the target's pixels `place`, scaled to it, mirrored
// across and down as asked.
struct PixelCopy {
    PixelBox source;
    PixelBox place;
    bool mirrorX = false;
    bool mirrorY = false;
    constexpr bool operator==(const PixelCopy&) const = default;
};

// The copy cut to `area`: its place inside the area, and the source pixels that land there,
// taken in proportion to the place (mirrored, from the source's other end) and rounded to whole
// pixels, at least one a side. A side the copy does not scale is cut pixel for pixel. The copy
// itself where it lies wholly inside the area; nullopt where none of it lands.
std::optional<PixelCopy> cutToArea(const PixelCopy& copy, const PixelBox& area);

}  // namespace tavix::platform
