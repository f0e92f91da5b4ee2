#pragma once
// A clock for the connection's time-outs that moves only when the test moves it, so that a
// time-out test advances time instead of sleeping. It knows who sleeps on it, so that a test can
// tell when the watch has looked at the new time and gone back to sleep.

#include "net/WatchClock.h"
#include "support/Pump.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>

namespace tavix::testing {

class ManualClock final : public WatchClock {
public:
    Time now() const override;
    void waitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& held,
                   std::optional<Time> due) const override;

    void advance(std::chrono::milliseconds by);  // wakes every sleeper
    // Waits until `sleepers` waiters sleep on the clock that went to sleep at the present time
    // (they have seen it, and what it made them do is done); false after the safety time-out.
    bool settled(std::size_t sleepers = 1) const;

private:
    struct Sleeper {
        std::condition_variable* changed;
        std::mutex* mutex;
        Time since;  // when it went to sleep
    };

    mutable std::mutex lock_;
    mutable std::condition_variable sleepersChanged_;
    Time now_ = Time{} + std::chrono::hours(1);
    mutable std::list<Sleeper> sleepers_;
};

}  // namespace tavix::testing
