#pragma once
// A turn's wind as the physics world takes it: `force` units toward `angleDegrees`
// (counter-clockwise from the right), 2.5 points per second squared per unit. The battle and
// the stand-in server reckon it alike, so a shot flies the same everywhere.

#include "physics/Vector2.h"

namespace tavix {

Vector2 windVector(int force, int angleDegrees);

}  // namespace tavix
