#pragma once
// Probes of an end-to-end test's screenshots: whether a rectangle holds a pixel of a kind.

#include "platform/engine/MutableTexture.h"

#include <functional>

namespace tavix::testing {

// True when some pixel of the rectangle (points = pixels of the screenshot) passes the test.
bool regionHas(const platform::MutableTexture& shot, int x, int y, int w, int h,
               const std::function<bool(platform::Color4B)>& wanted);

// How many pixels of the rectangle differ between two screenshots of the same size by more than
// `threshold` in the sum of their colour channels: something appeared or went, whatever it looks like.
int pixelsDiffering(const platform::MutableTexture& before, const platform::MutableTexture& after, int x, int y,
                    int w, int h, int threshold = 60);

// Pixel kinds the screen tests look for.
inline bool parchment(platform::Color4B c) { return c.r > 200 && c.g > 180 && c.b > 130; }  // the dialogs' paper
inline bool placeholder(platform::Color4B c) { return c.r > 240 && c.g < 20 && c.b > 240; }  // the missing-picture magenta

}  // namespace tavix::testing
