/*
 * Gathers work for one thread: sources are signalled and timers given dates, and runMode calls
 * what is ready in one mode. Work is collected under the locks and called after they are released,
 * so a callback may itself use the loop. Sources and timers point back to the loops that hold
 * them, so a signal or a new date can wake them. The loop's lock comes before a source's or
 * timer's.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/MainQueue.h"

#include <algorithm>

namespace tavix::platform {

void RunLoop::Source::signal() {
    std::lock_guard guard(mutex_);  // held while waking, so that no loop goes away meanwhile
    signalled_ = true;
    // The wake function runs under this source's lock, so it must neither signal the same source
    // nor take a loop's lock, which elsewhere is taken before a source's.
    for (const RunLoop* loop : loops_) loop->wake();
}

RunLoop::RunLoop(std::function<void()> wake) : wake_(std::move(wake)) {}

RunLoop::~RunLoop() {
    std::lock_guard guard(mutex_);
    for (auto& [name, mode] : modes_) {
        for (auto& source : mode.sources) {
            std::lock_guard sourceGuard(source->mutex_);
            std::erase(source->loops_, this);
        }
        for (auto& timer : mode.timers) {
            std::lock_guard timerGuard(timer->mutex_);
            if (timer->loop_ == this) timer->loop_ = nullptr;
        }
    }
}

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop([] { MainQueue::wake(); });  // never destroyed, like the queue
    return *loop;
}

void RunLoop::wake() const {
    if (wake_) wake_();
}

bool RunLoop::holdsSourceLocked(const Source* source) const {
    for (const auto& [name, mode] : modes_)
        for (const auto& held : mode.sources)
            if (held.get() == source) return true;
    return false;
}

void RunLoop::addSource(const std::shared_ptr<Source>& source, const std::string& mode) {
    if (!source) return;
    bool signalled = false;
    {
        std::lock_guard guard(mutex_);
        auto& sources = modes_[mode].sources;
        if (std::find(sources.begin(), sources.end(), source) != sources.end()) return;
        sources.push_back(source);
        std::lock_guard sourceGuard(source->mutex_);
        // The source may already be here through another mode; listing the loop once keeps
        // signal() from waking it twice.
        if (std::find(source->loops_.begin(), source->loops_.end(), this) == source->loops_.end())
            source->loops_.push_back(this);
        // Read under the same lock that registered the loop: a signal from another thread either
        // came before and is seen here, or comes after and finds this loop in the list.
        signalled = source->signalled_;
    }
    if (signalled) wake();  // signalled before it was added: performed at the next run
}

void RunLoop::removeSource(const std::shared_ptr<Source>& source, const std::string& mode) {
    if (!source) return;
    std::lock_guard guard(mutex_);
    const auto found = modes_.find(mode);
    if (found == modes_.end()) return;
    std::erase(found->second.sources, source);
    // Still held in another mode, so the back pointer must stay, or signal() would no longer wake
    // this loop.
    if (holdsSourceLocked(source.get())) return;
    std::lock_guard sourceGuard(source->mutex_);
    std::erase(source->loops_, this);
}

bool RunLoop::containsSource(const std::shared_ptr<Source>& source, const std::string& mode) const {
    std::lock_guard guard(mutex_);
    const auto found = modes_.find(mode);
    if (found == modes_.end()) return false;
    const auto& sources = found->second.sources;
    return std::find(sources.begin(), sources.end(), source) != sources.end();
}

std::size_t RunLoop::runMode(const std::string& mode, Clock::time_point now) {
    std::vector<std::shared_ptr<Source>> signalled;
    std::vector<std::pair<Clock::time_point, std::shared_ptr<Timer>>> due;
    {
        std::lock_guard guard(mutex_);
        const auto found = modes_.find(mode);
        if (found == modes_.end()) return 0;
        for (const auto& source : found->second.sources) {
            std::lock_guard sourceGuard(source->mutex_);
            if (source->signalled_) {
                // Cleared before the source is performed, so a signal raised during perform_ sets
                // it again and is handled at the next run, not lost.
                source->signalled_ = false;
                signalled.push_back(source);
            }
        }
        auto& timers = found->second.timers;
        std::erase_if(timers, [](const std::shared_ptr<Timer>& timer) { return !timer->isValid(); });
        for (const auto& timer : timers) {
            std::lock_guard timerGuard(timer->mutex_);
            // The date is copied beside the timer because setFireDate may change the original from
            // another thread while the list is sorted.
            if (timer->fireDate_ <= now) due.emplace_back(timer->fireDate_, timer);
        }
    }
    std::size_t ran = 0;
    for (const auto& source : signalled) {
        if (!containsSource(source, mode)) continue;  // removed by an earlier one
        source->perform_();
        ++ran;
    }
    // Stable, so timers due at the same moment fire in the order the mode lists them.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [date, timer] : due) {
        std::function<void()> fire;
        {
            std::lock_guard guard(mutex_);
            const auto found = modes_.find(mode);
            if (found == modes_.end()) break;
            auto& timers = found->second.timers;
            if (std::find(timers.begin(), timers.end(), timer) == timers.end()) continue;  // removed meanwhile
            std::unique_lock timerGuard(timer->mutex_);
            if (!timer->valid_ || timer->fireDate_ > now) continue;  // invalidated or moved meanwhile
            // Copied so that the call below can run without the locks; a callback that adds a
            // timer or moves its own date would otherwise deadlock.
            fire = timer->fire_;
            if (timer->interval_ > Clock::duration::zero()) {
                // Counting from the planned date and not from now keeps the rhythm. With date 10,
                // interval 4 and now 13 the next is 14; with now 15, 14 has passed, so it becomes
                // 15 + 4 = 19.
                auto next = timer->fireDate_ + timer->interval_;
                if (next <= now) next = now + timer->interval_;  // the firings it missed are skipped
                timer->fireDate_ = next;
            } else {
                timer->valid_ = false;
                timer->loop_ = nullptr;
                timerGuard.unlock();
                // A one-shot timer leaves every mode, not just the one that ran; the due list
                // still holds a reference, so it lives through this.
                for (auto& [name, held] : modes_) std::erase(held.timers, timer);
            }
        }
        if (fire) fire();
        ++ran;
    }
    return ran;
}

std::optional<RunLoop::Clock::time_point> RunLoop::nextFireTime(const std::string& mode) const {
    std::lock_guard guard(mutex_);
    const auto found = modes_.find(mode);
    if (found == modes_.end()) return std::nullopt;
    for (const auto& source : found->second.sources) {
        std::lock_guard sourceGuard(source->mutex_);
        // A waiting signal means there is work already, so the caller gets the present moment and
        // should not sleep.
        if (source->signalled_) return Clock::now();
    }
    std::optional<Clock::time_point> earliest;
    for (const auto& timer : found->second.timers) {
        std::lock_guard timerGuard(timer->mutex_);
        if (timer->valid_ && (!earliest || timer->fireDate_ < *earliest)) earliest = timer->fireDate_;
    }
    return earliest;
}

bool RunLoop::Timer::isValid() const {
    std::lock_guard guard(mutex_);
    return valid_;
}

// The part of this class's interface that only the tests use.

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer, const std::string& mode) {
    if (!timer) return;
    {
        std::lock_guard guard(mutex_);
        {
            std::lock_guard timerGuard(timer->mutex_);
            // A timer of this same loop passes, which lets it be added in further modes; a spent
            // or invalidated one is refused.
            if (!timer->valid_ || (timer->loop_ != nullptr && timer->loop_ != this)) return;
            timer->loop_ = this;
        }
        auto& timers = modes_[mode].timers;
        if (std::find(timers.begin(), timers.end(), timer) != timers.end()) return;
        timers.push_back(timer);
    }
    wake();  // a main thread asleep until an earlier time asks again
}

bool RunLoop::containsTimer(const std::shared_ptr<Timer>& timer, const std::string& mode) const {
    std::lock_guard guard(mutex_);
    const auto found = modes_.find(mode);
    if (found == modes_.end()) return false;
    const auto& timers = found->second.timers;
    // An invalidated timer stays in the list until the next run sweeps it, so validity is asked as
    // well.
    return std::find(timers.begin(), timers.end(), timer) != timers.end() && timer->isValid();
}

bool RunLoop::Source::isSignalled() const {
    std::lock_guard guard(mutex_);
    return signalled_;
}

// A negative interval is raised to zero and so makes a one-shot timer.
RunLoop::Timer::Timer(Clock::time_point fireDate, Clock::duration interval, std::function<void()> fire)
    : interval_(std::max(interval, Clock::duration::zero())), fire_(std::move(fire)), fireDate_(fireDate) {}

RunLoop::Clock::time_point RunLoop::Timer::fireDate() const {
    std::lock_guard guard(mutex_);
    return fireDate_;
}

void RunLoop::Timer::invalidate() {
    std::lock_guard guard(mutex_);
    valid_ = false;  // its loop drops it at its next run
}

// The rest of this class's interface, which the game does not use.

void RunLoop::Timer::setFireDate(Clock::time_point date) {
    std::lock_guard guard(mutex_);  // held while waking, so that its loop does not go away meanwhile
    fireDate_ = date;
    if (loop_) loop_->wake();
}

void RunLoop::removeTimer(const std::shared_ptr<Timer>& timer, const std::string& mode) {
    if (!timer) return;
    std::lock_guard guard(mutex_);
    const auto found = modes_.find(mode);
    if (found == modes_.end()) return;
    std::erase(found->second.timers, timer);
    // Only a timer gone from the last mode is released, after which another loop may take it.
    if (holdsTimerLocked(timer.get())) return;
    std::lock_guard timerGuard(timer->mutex_);
    if (timer->loop_ == this) timer->loop_ = nullptr;
}

bool RunLoop::holdsTimerLocked(const Timer* timer) const {
    for (const auto& [name, mode] : modes_)
        for (const auto& held : mode.timers)
            if (held.get() == timer) return true;
    return false;
}

}  // namespace tavix::platform
