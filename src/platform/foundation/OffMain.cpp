#include "platform/foundation/OffMain.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"

#include <system_error>
#include <thread>

namespace tavix::platform {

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

void OffMain::startThread(const std::string& name, std::unique_ptr<Work> job) {
    try {
        std::thread([job = std::move(job)] { (*job)(); }).detach();
    } catch (const std::system_error& error) {  // no thread to be had: the job is dropped, and said so
        consoleWarning(name + " could not start: " + error.what());
    }
}

void OffMain::handOver(const std::string& name, LifeGuard owner, std::unique_ptr<Work> result) {
    // The main queue's tasks are copied: the hand-over is shared by the copies and runs once.
    MainQueue::post(std::move(owner), [name, result = std::shared_ptr<Work>(std::move(result))] {
        guarded(name, [&] { (*result)(); });
    });
}

OffMain::Line::Line(std::string name) : state_(std::make_shared<State>()) { state_->name = std::move(name); }

void OffMain::Line::add(std::unique_ptr<Work> job) {
    auto& s = *state_;
    std::lock_guard lock(s.mutex);
    s.jobs.push_back(std::move(job));
    if (!s.started) {
        try {
            std::thread([state = state_] { serve(state); }).detach();
            s.started = true;
        } catch (const std::system_error& error) {  // tried again with the next job
            consoleWarning(s.name + " could not start: " + error.what());
        }
    }
    s.changed.notify_all();
}

void OffMain::Line::serve(const std::shared_ptr<State>& state) {
    auto& s = *state;
    for (;;) {
        std::unique_ptr<Work> job;
        {
            std::unique_lock lock(s.mutex);
            s.changed.wait(lock, [&s] { return !s.jobs.empty(); });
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

void OffMain::Line::waitUntilIdle() {
    auto& s = *state_;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.jobs.empty() && !s.running; });
}

}  // namespace tavix::platform
