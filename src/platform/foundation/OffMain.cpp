#include "platform/foundation/OffMain.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tavix::platform {
namespace {

// The job threads the game started: kept until they are joined, so that the quit can wait for
// them. Never destroyed: a thread that outlived the quit's bound still finds it at exit.
struct JobThread {
    std::string name;
    std::thread thread;
    bool reported = false;  // named on the console as one that outlived the quit's bound
};

struct JobThreads {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::uint64_t, JobThread> running;  // by number
    std::vector<std::thread> ended;              // returned from their job, not yet joined
    std::uint64_t last = 0;
    int lines = 0;                               // of the running ones, the lines' threads
    std::atomic<bool> stopping{false};
    // Each line's wake-up: at the stop its thread looks whether it has run what it was given.
    std::vector<std::function<void()>> lineWakers;
};

JobThreads& jobThreads() {
    static auto* threads = new JobThreads;
    return *threads;
}

// Joins the threads that have returned from their jobs (they are a few instructions from their end).
void joinEnded() {
    auto& t = jobThreads();
    std::vector<std::thread> ended;
    {
        std::lock_guard lock(t.mutex);
        ended.swap(t.ended);
    }
    for (auto& thread : ended) thread.join();
}

}  // namespace

void OffMain::report(const std::string& name, const std::exception_ptr& thrown) {
    std::string what = "an unknown exception";
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& exception) {
        what = exception.what();
    } catch (...) {
    }
    consoleWarning(name + " failed: " + what);
}

bool OffMain::startThread(const std::string& name, std::unique_ptr<Work> job, bool line) {
    joinEnded();
    auto& t = jobThreads();
    std::lock_guard lock(t.mutex);
    if (t.stopping) {  // the game quits: the job is dropped
        consoleDebug(name + " not started: the game quits");
        return false;
    }
    const std::uint64_t number = ++t.last;
    try {
        // The new thread takes the lock before it leaves the running ones: it finds itself listed.
        std::thread thread([job = std::move(job), number, line]() mutable {
            (*job)();
            job.reset();  // what the job held goes before the thread counts as ended
            auto& threads = jobThreads();
            {
                std::lock_guard ending(threads.mutex);
                const auto self = threads.running.find(number);
                threads.ended.push_back(std::move(self->second.thread));
                threads.running.erase(self);
                if (line) --threads.lines;
            }
            threads.changed.notify_all();
        });
        t.running.emplace(number, JobThread{name, std::move(thread)});
    } catch (const std::system_error& error) {  // no thread to be had: the job is dropped, and said so
        consoleWarning(name + " could not start: " + error.what());
        return false;
    }
    if (line) ++t.lines;
    return true;
}

void OffMain::stop() {
    auto& t = jobThreads();
    std::vector<std::function<void()>> wakers;
    {
        std::lock_guard lock(t.mutex);
        t.stopping = true;
        wakers = t.lineWakers;
    }
    for (const auto& wake : wakers) wake();
}

bool OffMain::stopping() { return jobThreads().stopping; }

bool OffMain::awaitLines(Deadline deadline) {
    auto& t = jobThreads();
    std::unique_lock lock(t.mutex);
    return t.changed.wait_until(lock, deadline, [&t] { return t.lines == 0; });
}

bool OffMain::awaitAll(Deadline deadline) {
    auto& t = jobThreads();
    bool ended = false;
    {
        std::unique_lock lock(t.mutex);
        ended = t.changed.wait_until(lock, deadline, [&t] { return t.running.empty(); });
        for (auto& [number, job] : t.running)
            if (!std::exchange(job.reported, true)) consoleWarning(job.name + " still runs at the quit");
    }
    joinEnded();
    return ended;
}

void OffMain::handOver(const std::string& name, LifeGuard owner, std::unique_ptr<Work> result) {
    // The main queue's tasks are copied: the hand-over is shared by the copies and runs once.
    MainQueue::post(std::move(owner), [name, result = std::shared_ptr<Work>(std::move(result))] {
        guarded(name, [&] { (*result)(); });
    });
}

OffMain::Line::Line(std::string name) : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
    auto& t = jobThreads();
    std::lock_guard lock(t.mutex);
    t.lineWakers.push_back([line = std::weak_ptr<State>(state_)] {
        if (const auto state = line.lock()) {
            std::lock_guard wake(state->mutex);  // a thread about to wait sees the stop, or is woken
            state->changed.notify_all();
        }
    });
}

void OffMain::Line::add(std::unique_ptr<Work> job) {
    auto& s = *state_;
    std::lock_guard lock(s.mutex);
    if (stopping()) {  // the game quits: the job is dropped
        consoleDebug(s.name + " not given a job: the game quits");
        return;
    }
    s.jobs.push_back(std::move(job));
    if (!s.started) {
        // tried again with the next job when it could not start
        s.started = startThread(s.name, work([state = state_] { serve(state); }), true);
    }
    s.changed.notify_all();
}

void OffMain::Line::serve(const std::shared_ptr<State>& state) {
    auto& s = *state;
    for (;;) {
        std::unique_ptr<Work> job;
        {
            std::unique_lock lock(s.mutex);
            s.changed.wait(lock, [&s] { return !s.jobs.empty() || stopping(); });
            if (s.jobs.empty()) {  // the quit, and every job given before it has run
                s.started = false;
                s.changed.notify_all();
                return;
            }
            job = std::move(s.jobs.front());
            s.jobs.pop_front();
            s.running = true;
        }
        (*job)();
        job.reset();  // what the job held goes before the line counts as idle
        std::lock_guard lock(s.mutex);
        s.running = false;
        s.changed.notify_all();
    }
}

// The part of this class's interface that only the tests use.

void OffMain::reset() {
    jobThreads().stopping = false;
    joinEnded();
}

void OffMain::Line::waitUntilIdle() {
    auto& s = *state_;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.jobs.empty() && !s.running; });
}

}  // namespace tavix::platform
