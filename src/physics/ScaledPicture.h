#pragma once
// A picture redrawn at another size, smoothly (bilinear, on colours weighted by their alpha,
// as drawing a picture into a transparent picture of the new size does): the crater pictures
// of a bullet whose crater is scaled, the level-up gift cards' icons and the result board's
// rewards. And the pixels of a picture file, to redraw.

#include "physics/MutablePicture.h"
#include "platform/engine/Texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace tavix {

// The pixels of the image file (a bundle name or a path); nullptr when it cannot be read.
std::shared_ptr<MutablePicture> readPicture(const std::string& nameOrPath);
// The pixels of a picture found as the game's image lookup finds it by name
// (GameController::resourceImagePath: a bundle name, or a downloaded file in the caches
// folder); nullptr when there is none.
std::shared_ptr<MutablePicture> readResourcePicture(std::string_view name);

// The picture at width x height pixels; a side below 1 gives an empty (0 x 0) picture.
MutablePicture scaledPicture(const MutablePicture& picture, int width, int height);
// The same, redrawn into a new transparent texture (main thread); nullptr when a side is below
// 1 or nothing can draw (no window).
platform::TexturePtr scaledTexture(const MutablePicture& picture, int width, int height);

}  // namespace tavix
