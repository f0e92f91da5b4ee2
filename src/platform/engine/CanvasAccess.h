#pragma once
// Extras of the overlay's drawing surface: the canvas of the open renderer (for measuring text
// outside a frame) and quads with any four corners (rotated, mirrored or sheared pictures).

#include "platform/engine/Canvas.h"

namespace tavix::platform {

// The canvas of the renderer the director opened; null before that.
Canvas* currentCanvas();

// Corners in view points: top-left, top-right, bottom-right, bottom-left of the picture.
void fillQuad(Canvas& canvas, const Point corners[4], Color4B colour);
void drawImageQuad(Canvas& canvas, const TexturePtr& texture, const Rect& source, const Point corners[4],
                   float alpha = 1, std::optional<Color3B> tint = std::nullopt);

}  // namespace tavix::platform
