#pragma once
// A picture redrawn at another size, smoothly (bilinear, on colours weighted by their alpha,
// as drawing a picture into a transparent picture of the new size does): the crater pictures
// of a bullet whose crater is scaled. And the pixels of a picture file, to redraw.

#include "physics/MutablePicture.h"

#include <memory>
#include <string>

namespace tavix {

// The pixels of the image file (a bundle name or a path); nullptr when it cannot be read.
std::shared_ptr<MutablePicture> readPicture(const std::string& nameOrPath);

// The picture at width x height pixels; a side below 1 gives an empty (0 x 0) picture.
MutablePicture scaledPicture(const MutablePicture& picture, int width, int height);

}  // namespace tavix
