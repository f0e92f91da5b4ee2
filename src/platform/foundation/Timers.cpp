/*
 * Keeps callbacks in one mutex-guarded map and runs them from tick, whose argument is the only
 * clock. A tick lists the due timers under the lock, then looks each up again before firing it, so
 * callbacks can add or cancel timers. That list is fixed before the first callback runs, so a
 * timer made by a callback waits for a later tick, even with a delay of 0.
 */
#include "platform/foundation/Timers.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tavix::platform {
namespace {

struct Timer {
    std::function<void()> callback;
    double interval = 0;            // seconds between firings (the delay for a one-shot)
    bool repeating = false;
    std::optional<double> due;      // empty until the first tick after the timer was made
};

struct TimerState {
    std::mutex mutex;
    std::map<std::uint64_t, Timer> timers;
    // Not rewound by reset, so an id from before a reset cannot cancel a newer timer.
    std::uint64_t nextId = 1;
    std::optional<double> now;      // time of the latest tick
};

TimerState& timerState() {
    static TimerState instance;
    return instance;
}

std::uint64_t add(double seconds, std::function<void()> callback, bool repeating) {
    auto& s = timerState();
    std::lock_guard lock(s.mutex);
    Timer timer;
    timer.callback = std::move(callback);
    timer.interval = std::max(0.0, seconds);
    timer.repeating = repeating;
    // Counts from the latest tick, not the moment of the call: 0.5 s asked after a tick at 10.0
    // falls due at 10.5.
    if (s.now) timer.due = *s.now + timer.interval;
    const auto id = s.nextId++;
    s.timers.emplace(id, std::move(timer));
    return id;
}

}  // namespace

std::uint64_t Timers::after(double seconds, std::function<void()> callback) {
    return add(seconds, std::move(callback), false);
}

std::uint64_t Timers::every(double seconds, std::function<void()> callback) {
    return add(seconds, std::move(callback), true);
}

void Timers::cancel(std::uint64_t id) {
    auto& s = timerState();
    std::lock_guard lock(s.mutex);
    s.timers.erase(id);
}

void Timers::tick(double nowSeconds) {
    auto& s = timerState();
    std::vector<std::pair<double, std::uint64_t>> dueNow;  // (due time, id), fired in that order
    {
        std::lock_guard lock(s.mutex);
        s.now = nowSeconds;
        for (auto& [id, timer] : s.timers) {
            if (!timer.due) timer.due = nowSeconds + timer.interval;
            if (*timer.due <= nowSeconds) dueNow.emplace_back(*timer.due, id);
        }
    }
    // Equal due times go by id, the timer made first.
    std::sort(dueNow.begin(), dueNow.end());
    for (const auto& [due, id] : dueNow) {
        std::function<void()> callback;
        {
            std::lock_guard lock(s.mutex);
            auto found = s.timers.find(id);
            if (found == s.timers.end()) continue;  // cancelled by an earlier callback
            auto& timer = found->second;
            if (timer.repeating) {
                // Copied, as the callback may cancel its own timer, which destroys the stored
                // function.
                callback = timer.callback;
                // Counted from the due time to keep the rhythm: due 10.0, interval 0.5, a tick at
                // 10.2 gives 10.5, but one at 11.3 gives 11.8.
                double next = due + timer.interval;
                if (next <= nowSeconds) next = nowSeconds + timer.interval;  // skip missed firings
                timer.due = next;
            } else {
                callback = std::move(timer.callback);
                s.timers.erase(found);
            }
        }
        // Called unlocked, since the callback may call Timers again and std::mutex is not
        // recursive.
        if (callback) callback();
    }
}

std::optional<double> Timers::nextDue() {
    auto& s = timerState();
    std::lock_guard lock(s.mutex);
    std::optional<double> earliest;
    for (const auto& [id, timer] : s.timers) {
        const double due = timer.due ? *timer.due : -std::numeric_limits<double>::infinity();
        if (!earliest || due < *earliest) earliest = due;
    }
    return earliest;
}

void Timers::reset() {
    auto& s = timerState();
    // Must be declared before the lock guard: locals are destroyed in reverse order.
    std::map<std::uint64_t, Timer> dropped;  // destroyed outside the lock
    std::lock_guard lock(s.mutex);
    dropped.swap(s.timers);
    s.now.reset();
}

// The part of this class's interface that only the tests use.

std::size_t Timers::pending() {
    auto& s = timerState();
    std::lock_guard lock(s.mutex);
    return s.timers.size();
}

}  // namespace tavix::platform
