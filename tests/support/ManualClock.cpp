/*
 * A waiter lists itself as a sleeper under the clock's own lock and then waits on the condition
 * variable its caller passed; advancing moves the time, copies the list and notifies each sleeper
 * under that sleeper's mutex. A wait can end before its due time, so the caller has to look at the
 * clock again.
 */
#include "support/ManualClock.h"

#include <algorithm>
#include <vector>

namespace tavix::testing {

WatchClock::Time ManualClock::now() const {
    std::lock_guard guard(lock_);
    return now_;
}

void ManualClock::waitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& held,
                            std::optional<Time> due) const {
    std::list<Sleeper>::iterator me;
    {
        std::lock_guard guard(lock_);
        if (due && *due <= now_) return;
        me = sleepers_.insert(sleepers_.end(), {&changed, held.mutex(), now_});
    }
    sleepersChanged_.notify_all();
    // advance() takes `held` before it notifies, and the sleeper holds it from before it was listed
    // until it waits: no wake-up is lost.
    changed.wait(held);
    std::lock_guard guard(lock_);
    sleepers_.erase(me);
}

void ManualClock::advance(std::chrono::milliseconds by) {
    std::vector<Sleeper> woken;
    {
        std::lock_guard guard(lock_);
        now_ += by;
        woken.assign(sleepers_.begin(), sleepers_.end());
    }
    // Done without lock_: a sleeper holds its own mutex when it takes lock_, so nesting them the
    // other way round here could deadlock.
    for (const auto& sleeper : woken) {
        std::lock_guard guard(*sleeper.mutex);
        sleeper.changed->notify_all();
    }
}

bool ManualClock::settled(std::size_t sleepers) const {
    std::unique_lock guard(lock_);
    return sleepersChanged_.wait_for(guard, kConditionTimeout, [&] {
        return static_cast<std::size_t>(std::count_if(sleepers_.begin(), sleepers_.end(),
                                                      [&](const Sleeper& s) { return s.since == now_; })) >= sleepers;
    });
}

}  // namespace tavix::testing
