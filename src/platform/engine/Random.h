#pragma once
// The engine's one source of random choices (particle variances, explosion wave offsets, screen
// shakes, music picks), so that a test can fix every one of them with seed(). Main thread only.

#include <cstdint>
#include <random>

namespace tavix::platform {

class Random {
public:
    static int between(int low, int high);    // a whole number from low to high, both included
    static float minusOneToOne();             // -1 .. 1
    static std::mt19937& generator();         // for distributions of the caller's own

    // The part of this class's interface that only the tests use.
    static void seed(std::uint32_t value);    // the same seed gives the same choices again

    // The rest of this class's interface, which the game does not use.
    static float zeroToOne();                 // 0 .. 1
};

}  // namespace tavix::platform
