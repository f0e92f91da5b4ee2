#pragma once
// Float to int toward zero, as every plan column and row is computed. Values beyond any map
// (and NaN) saturate instead of overflowing; for map-sized values this is a plain cast.

namespace tavix {

inline int truncateToInt(float value) {
    constexpr float kLimit = 1073741824.0f;  // 2^30
    if (!(value > -kLimit)) {
        return value != value ? 0 : -(1 << 30);
    }
    if (!(value < kLimit)) {
        return 1 << 30;
    }
    return static_cast<int>(value);
}

}  // namespace tavix
