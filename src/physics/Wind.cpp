#include "physics/Wind.h"

#include <cmath>

namespace tavix {

Vector2 windVector(int force, int angleDegrees) {
    // The angle and the share in floats, the products in double precision, kept as floats.
    const float theta = float(angleDegrees) * 0.017453292f;
    const float share = float(force) / 20;
    return Vector2(float(std::cos(double(theta)) * share * 50), float(std::sin(double(theta)) * share * 50));
}

}  // namespace tavix
