#pragma once
// The clock of animations and timed looks: the director's clock (the sum of its fixed steps),
// so that sprite animations and fades keep time with the frames, never with the wall clock,
// and a test that steps frames sees the same timing on any machine. Tests may put a clock of
// their own in its place. Main thread only.

#include <functional>

namespace tavix::platform {

class Clock {
public:
    static double now();  // seconds

    using Source = std::function<double()>;

    // The part of this class's interface that only the tests use.
    static void setSource(Source source);  // an empty source goes back to the director's clock
};

}  // namespace tavix::platform
