/*
 * Provides the real clock, one shared steady-clock object whose waits may wake early, leaving the
 * caller to check its condition again.
 */
#include "net/WatchClock.h"

namespace tavix {

namespace {

class SteadyWatchClock final : public WatchClock {
public:
    Time now() const override { return std::chrono::steady_clock::now(); }
    void waitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& held,
                   std::optional<Time> due) const override {
        if (due)
            changed.wait_until(held, *due);
        else
            changed.wait(held);
    }
};

}  // namespace

std::shared_ptr<const WatchClock> WatchClock::steady() {
    // Made on the first call; the language makes this initialisation thread-safe.
    static const auto clock = std::make_shared<const SteadyWatchClock>();
    return clock;
}

}  // namespace tavix
