#pragma once
// Extras of the overlay's drawing surface: the canvas of the open renderer (for measuring text
// outside a frame), quads with any four corners (rotated, mirrored or sheared pictures), and
// offscreen pictures drawn back through any map of the plane (views turned in perspective).

#include "platform/engine/Canvas.h"

#include <functional>

namespace tavix::platform {

// The canvas of the renderer the director opened; null before that.
Canvas* currentCanvas();
// Whether the canvas draws to the screen now, not into an offscreen picture (what it draws there
// is recorded for the layout check only when it is on the screen).
bool drawsToScreen(Canvas& canvas);

// Corners in view points: top-left, top-right, bottom-right, bottom-left of the picture.
void fillQuad(Canvas& canvas, const Point corners[4], Color4B colour);
void drawImageQuad(Canvas& canvas, const TexturePtr& texture, const Rect& source, const Point corners[4],
                   float alpha = 1, std::optional<Color3B> tint = std::nullopt);

// Draws into a transparent picture of `size` points at the screen's pixel scale, (0, 0) at its
// top left, until endOffscreen; the screen's clips do not reach into it. `picture` is the
// caller's: one of the same pixel size is cleared and drawn again, otherwise a new one is made
// there. False (and nothing to end) when no picture can be made.
bool beginOffscreen(Canvas& canvas, Size size, TexturePtr& picture);
void endOffscreen(Canvas& canvas);

// Draws a picture made by beginOffscreen (`size` points) as a mesh of columns x rows cells whose
// corners are the picture's points taken by `map` to view points. Each cell is two triangles
// textured without perspective, so a map that is not affine wants cells small enough that the
// difference does not show.
void drawImageMesh(Canvas& canvas, const TexturePtr& picture, Size size, const std::function<Point(Point)>& map,
                   float alpha, int columns, int rows);

}  // namespace tavix::platform
