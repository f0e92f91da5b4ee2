#pragma once
// A terrain plan or an explosion mask: width x height collision bits (bit index = column x
// height + row, row 0 at the bottom) and, for a placed plan, its world bounds. A placed plan
// shares its template's bits until its first carve gives it a private copy (`dirty`).

#include "physics/BitVector.h"
#include "physics/Vector2.h"

namespace tavix {

struct BitmapVolume {
    Vector2 lowerBound;   // world position of the lower-left corner
    Vector2 upperBound;   // world position of the upper-right limit (exclusive)
    BitData pData;        // the bits; null for the empty plan
    int width = 0;        // columns
    int height = 0;       // rows
    bool dirty = false;   // true once the placed plan has its own copy of the bits

    // The bit at column x, row y; clear outside the plan.
    bool solid(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               BitVector::get(pData.get(), static_cast<std::int64_t>(x) * height + y);
    }
};

// A body's collision sphere.
struct SphereVolume {
    float sRadius = 0;    // the square of the radius
    Vector2 center;
    Vector2 lowerBound;   // center - (r, r)
    Vector2 upperBound;   // center + (r, r)
};

}  // namespace tavix
