#pragma once
// A picture redrawn at another size, smoothly (bilinear, on colours weighted by their alpha,
// as drawing a picture into a transparent picture of the new size does): the crater pictures
// of a bullet whose crater is scaled.

#include "physics/MutablePicture.h"

namespace tavix {

// The picture at width x height pixels; a side below 1 gives an empty (0 x 0) picture.
MutablePicture scaledPicture(const MutablePicture& picture, int width, int height);

}  // namespace tavix
