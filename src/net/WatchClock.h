#pragma once
// The clock the connection's time-outs run on (TimeOutWatch): the steady clock in the client, a
// clock moved by hand in tests, so that a time-out test advances time instead of sleeping.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace tavix {

class WatchClock {
public:
    using Time = std::chrono::steady_clock::time_point;

    virtual ~WatchClock() = default;
    virtual Time now() const = 0;
    // Waits on `changed`, whose mutex `held` holds, until `due` has come on this clock, or without
    // one until `changed` is notified. It may return early: the caller looks again.
    virtual void waitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& held,
                           std::optional<Time> due) const = 0;

    static std::shared_ptr<const WatchClock> steady();  // the real one
};

}  // namespace tavix
