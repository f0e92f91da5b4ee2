#include "platform/engine/Random.h"

namespace tavix::platform {
namespace {

std::mt19937& shared() {
    static std::mt19937 generator(1);
    return generator;
}

}  // namespace

int Random::between(int low, int high) {
    if (high < low) return low;
    return std::uniform_int_distribution<int>(low, high)(shared());
}

float Random::minusOneToOne() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(shared()); }

std::mt19937& Random::generator() { return shared(); }

// The part of this class's interface that only the tests use.

void Random::seed(std::uint32_t value) { shared().seed(value); }

// The rest of this class's interface, which the game does not use.

float Random::zeroToOne() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(shared()); }

}  // namespace tavix::platform
