#pragma once
// How far a shot's blast reaches. The explosion mask ("alphamap.bin", drawn by the art tool from
// the same line as the crater's pictures) carves the crater centred on the explosion point; a
// fighter is reached by the blast (the tutorial's hit, the stand-in's damage) when his body's
// centre lies within the crater, no further from the explosion point than half the mask's
// side. Without a mask nothing is carved and a shot reaches only a body it meets.

#include "physics/CollisionMapFile.h"

#include <algorithm>
#include <optional>

namespace tavix {

// The blast's reach from the explosion point, in points (the terrain's pixels); `bodyRadius`
// when there is no mask.
inline float blastReach(const std::optional<CollisionMap>& mask, float bodyRadius) {
    if (!mask) return bodyRadius;
    return float(std::min(mask->width, mask->height) / 2);
}

}  // namespace tavix
