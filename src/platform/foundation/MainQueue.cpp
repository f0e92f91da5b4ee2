#include "platform/foundation/MainQueue.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace tavix::platform {
namespace {

struct QueuedTask {
    MainQueue::Task task;
    std::shared_ptr<bool> done;  // set when the task ran (or was dropped); present for postAndWait only
};

struct QueueState {
    std::mutex mutex;
    std::condition_variable ran;
    std::condition_variable arrived;  // a post or a wake(): drainUntil asks again
    std::uint64_t arrivals = 0;       // counts posts and wakes
    std::deque<QueuedTask> tasks;
    std::thread::id mainThread = std::this_thread::get_id();
    bool open = true;
};

std::atomic<void (*)()> wakeHook{nullptr};

void callWakeHook() {
    if (auto* hook = wakeHook.load()) hook();
}

// Never destroyed: a worker thread still running when the program ends (a picture being read)
// may post to the queue after the statics have gone, and must find it there.
QueueState& queueState() {
    static QueueState* instance = new QueueState;
    return *instance;
}

// Made as the program starts, on the thread it starts on, which owns the queue from then on; not
// on whichever thread asks first (the termination signals' watcher waking the window loop while
// the first screen is still being built would take it, and every picture that screen asks for
// would count as asked off the main thread).
[[maybe_unused]] const QueueState& queueMadeAtStart = queueState();

}  // namespace

void MainQueue::post(Task task) {
    auto& s = queueState();
    {
        std::lock_guard lock(s.mutex);
        if (!s.open) return;
        s.tasks.push_back({std::move(task), nullptr});
        ++s.arrivals;
    }
    s.arrived.notify_all();
    callWakeHook();
}

void MainQueue::post(LifeGuard owner, Task task) {
    post([owner = std::move(owner), task = std::move(task)] {
        if (owner.alive()) task();
    });
}

void MainQueue::postAndWait(Task task) {
    if (isMainThread()) {
        task();
        return;
    }
    auto& s = queueState();
    auto done = std::make_shared<bool>(false);
    std::unique_lock lock(s.mutex);
    if (!s.open) return;
    s.tasks.push_back({std::move(task), done});
    ++s.arrivals;
    s.arrived.notify_all();
    callWakeHook();
    s.ran.wait(lock, [&] { return *done || !s.open; });
}

std::size_t MainQueue::drain() {
    auto& s = queueState();
    std::deque<QueuedTask> batch;
    {
        std::lock_guard lock(s.mutex);
        batch.swap(s.tasks);
    }
    for (auto& entry : batch) {
        entry.task();
        if (entry.done) {
            std::lock_guard lock(s.mutex);
            *entry.done = true;
            s.ran.notify_all();
        }
    }
    return batch.size();
}

bool MainQueue::drainUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point until) {
    auto& s = queueState();
    for (;;) {
        std::uint64_t seen;
        {
            std::lock_guard lock(s.mutex);
            seen = s.arrivals;  // taken first, so a post or wake after the question is not missed
        }
        drain();
        auto& loop = RunLoop::main();
        loop.runMode(RunLoop::defaultMode);
        if (done()) return true;
        const auto next = loop.nextFireTime();  // a source or timer of the main loop due before `until`
        const auto wakeAt = next ? std::min(until, *next) : until;
        std::unique_lock lock(s.mutex);
        if (!s.arrived.wait_until(lock, wakeAt, [&] { return s.arrivals != seen; })) {
            lock.unlock();
            if (wakeAt < until) continue;
            drain();
            loop.runMode(RunLoop::defaultMode);
            return done();
        }
    }
}

std::size_t MainQueue::pending() {
    auto& s = queueState();
    std::lock_guard lock(s.mutex);
    return s.tasks.size();
}

bool MainQueue::isMainThread() {
    auto& s = queueState();
    std::lock_guard lock(s.mutex);
    return s.mainThread == std::this_thread::get_id();
}

void MainQueue::wake() {
    auto& s = queueState();
    {
        std::lock_guard lock(s.mutex);
        ++s.arrivals;
    }
    s.arrived.notify_all();
    s.ran.notify_all();
    callWakeHook();
}

void MainQueue::setWakeHook(void (*hook)()) { wakeHook = hook; }

void MainQueue::shutdown() {
    auto& s = queueState();
    std::lock_guard lock(s.mutex);
    s.open = false;
    for (auto& entry : s.tasks)
        if (entry.done) *entry.done = true;
    s.tasks.clear();
    s.ran.notify_all();
}

void MainQueue::reset() {
    auto& s = queueState();
    std::lock_guard lock(s.mutex);
    for (auto& entry : s.tasks)
        if (entry.done) *entry.done = true;
    s.tasks.clear();
    s.open = true;
    s.mainThread = std::this_thread::get_id();
    s.ran.notify_all();
}

// The part of this class's interface that only the tests use.

bool MainQueue::waitForPending(std::size_t count, std::chrono::steady_clock::time_point until) {
    auto& s = queueState();
    std::unique_lock lock(s.mutex);
    return s.arrived.wait_until(lock, until, [&] { return s.tasks.size() >= count; });
}

void MainQueue::bindToCurrentThread() {
    auto& s = queueState();
    std::lock_guard lock(s.mutex);
    s.mainThread = std::this_thread::get_id();
}

}  // namespace tavix::platform
