#pragma once
// A thread's event loop: input sources and timers, each added in one or more modes, run when
// the loop runs one of their modes. A source is signalled from any thread and performed by
// the loop's thread; a timer fires on the loop's thread once its fire date has come.
//
// The main loop (main()) is the main thread's: the director runs its default mode each frame
// beside the timers, and outside the director MainQueue::drainUntil does. Signalling one of
// its sources or adding one of its timers wakes a main thread that waits for work (through
// MainQueue::wake), and nextFireTime tells such a thread how long it may sleep. Other loops
// are run by hand (tests).

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavix::platform {

class RunLoop {
public:
    using Clock = std::chrono::steady_clock;
    static inline const std::string defaultMode = "default";
    class Timer;  // below

    // An input source: signalled from any thread, performed once by the loop's thread at the
    // next run of a mode that holds it, however often it was signalled meanwhile.
    class Source {
    public:
        explicit Source(std::function<void()> perform) : perform_(std::move(perform)) {}
        void signal();                          // any thread; wakes the loops that hold it

    private:
        friend class RunLoop;
        std::function<void()> perform_;
        mutable std::mutex mutex_;              // guards the two below
        bool signalled_ = false;
        std::vector<RunLoop*> loops_;           // the loops that hold it, in any mode

    public:
        // The part of this class's interface that only the tests use.
        bool isSignalled() const;
    };

    explicit RunLoop(std::function<void()> wake = {});  // wake: asks the loop's thread to run again
    ~RunLoop();                                 // its sources forget it
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    static RunLoop& main();                     // the main thread's; lives until the program ends

    // Any thread. Adding what a mode already holds, or removing what it does not, does nothing.
    void addSource(const std::shared_ptr<Source>& source, const std::string& mode);
    void removeSource(const std::shared_ptr<Source>& source, const std::string& mode);
    bool containsSource(const std::shared_ptr<Source>& source, const std::string& mode) const;

    // The loop's thread: performs every signalled source of `mode` (its signal cleared first),
    // then fires its timers due at `now`, earliest first. Returns how many ran.
    std::size_t runMode(const std::string& mode, Clock::time_point now = Clock::now());
    // The earliest time at which runMode(mode) has work: now when a source is signalled, else
    // the earliest fire date of its timers; nothing when neither waits.
    std::optional<Clock::time_point> nextFireTime(const std::string& mode = defaultMode) const;

private:
    struct Mode {
        std::vector<std::shared_ptr<Source>> sources;
        std::vector<std::shared_ptr<Timer>> timers;
    };

    void wake() const;
    bool holdsSourceLocked(const Source* source) const;  // in any mode

    const std::function<void()> wake_;
    mutable std::mutex mutex_;                  // guards modes_; taken before a source's or timer's lock
    std::map<std::string, Mode> modes_;

public:
    // The part of this class's interface that only the tests use.
    // Any thread. A timer already held by another loop is not added.
    void addTimer(const std::shared_ptr<Timer>& timer, const std::string& mode);
    bool containsTimer(const std::shared_ptr<Timer>& timer, const std::string& mode) const;

    // The rest of this class's interface, which the game does not use.
    bool holdsTimerLocked(const Timer* timer) const;
    void removeTimer(const std::shared_ptr<Timer>& timer, const std::string& mode);
};

// A one-shot or repeating timer; a repeating one fires at most once a run, skipping the
// firings it missed. Invalidated timers never fire again and leave their loop.
class RunLoop::Timer {
public:
    bool isValid() const;

private:
    friend class RunLoop;
    const Clock::duration interval_;
    std::function<void()> fire_;
    mutable std::mutex mutex_;              // guards the three below
    Clock::time_point fireDate_;
    bool valid_ = true;
    RunLoop* loop_ = nullptr;               // a timer belongs to one loop, in any of its modes

public:
    // The part of this class's interface that only the tests use.
    // A zero interval: one-shot.
    Timer(Clock::time_point fireDate, Clock::duration interval, std::function<void()> fire);
    Clock::time_point fireDate() const;
    void invalidate();                      // any thread

    // The rest of this class's interface, which the game does not use.
    void setFireDate(Clock::time_point date);  // any thread; wakes the loop that holds it
    Clock::duration timeInterval() const { return interval_; }
};

}  // namespace tavix::platform
