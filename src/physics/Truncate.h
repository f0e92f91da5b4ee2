#pragma once
// Float to int toward zero, as every plan column and row is computed. Values beyond any map
// (and NaN) saturate instead of overflowing; for map-sized values this is a plain cast. And the
// sums of a fighter's hit points, damage and strength, which the server sends as any int.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavix {

// A sum or difference taken in 64 bits, kept within the int range instead of wrapping.
inline int saturatedInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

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
