#include "platform/engine/Clock.h"

#include "platform/engine/Director.h"

namespace tavix::platform {
namespace {

Clock::Source& installed() {
    static Clock::Source source;
    return source;
}

}  // namespace

double Clock::now() {
    const Source& source = installed();
    return source ? source() : Director::instance().now();
}

// The part of this class's interface that only the tests use.

void Clock::setSource(Source source) { installed() = std::move(source); }

}  // namespace tavix::platform
