#pragma once
// Probes of an end-to-end test's screenshots: whether a rectangle holds a pixel of a kind.

#include "platform/engine/MutableTexture.h"

#include <functional>

namespace tavix::testing {

// True when some pixel of the rectangle (points = pixels of the screenshot) passes the test.
bool regionHas(const platform::MutableTexture& shot, int x, int y, int w, int h,
               const std::function<bool(platform::Color4B)>& wanted);

}  // namespace tavix::testing
