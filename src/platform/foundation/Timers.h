#pragma once
// One-shot and repeating timers on the main loop. The director calls tick() once per frame
// with its clock; callbacks run inside tick() on the main thread. A repeating timer fires at
// most once per tick, however short its interval. A timer made before the first tick counts
// from that first tick; one made during a tick counts from that tick's time.

#include <cstdint>
#include <functional>
#include <optional>

namespace tavix::platform {

class Timers {
public:
    static std::uint64_t after(double seconds, std::function<void()> callback);  // one-shot; returns its id (never 0)
    static std::uint64_t every(double seconds, std::function<void()> callback);  // repeating; returns its id (never 0)
    static void cancel(std::uint64_t id);       // unknown or finished ids are ignored; safe inside a callback
    static void tick(double nowSeconds);        // main thread: runs the timers due at nowSeconds
    // The time (on the clock tick() is given) the earliest timer falls due: nothing when no
    // timer waits; a timer made before the first tick counts as due at once.
    static std::optional<double> nextDue();
    static void reset();                        // tests: drops every timer and forgets the clock

    // The part of this class's interface that only the tests use.
    static std::size_t pending();               // timers still waiting to fire
};

}  // namespace tavix::platform
