#include "physics/Vector2.h"

#include <cmath>

namespace tavix {

float Vector2::length() const {
    return static_cast<float>(std::sqrt(static_cast<double>(length2())));
}

float Vector2::normalize() {
    const float before = length();
    if (before == 0) {
        return 0;
    }
    x_ /= before;
    y_ /= before;
    return before;
}

// The part of this class's interface that only the tests use.

void Vector2::divide(float value) {
    if (value == 0) {
        return;
    }
    x_ /= value;
    y_ /= value;
}

float Vector2::distance2(const Vector2& other) const {
    const float dx = x_ - other.x_;
    const float dy = y_ - other.y_;
    return dx * dx + dy * dy;
}

}  // namespace tavix
