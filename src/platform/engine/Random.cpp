#include "platform/engine/Random.h"

namespace tavix::platform {
namespace {

std::mt19937& shared() {
    static std::mt19937 generator(1);
    return generator;
}

}  // namespace

void Random::seed(std::uint32_t value) { shared().seed(value); }

int Random::between(int low, int high) {
    if (high < low) return low;
    return std::uniform_int_distribution<int>(low, high)(shared());
}

float Random::minusOneToOne() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(shared()); }

float Random::zeroToOne() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(shared()); }

std::mt19937& Random::generator() { return shared(); }

}  // namespace tavix::platform
