#pragma once
// Work off the main thread, its result back on it. A job runs on a thread of its own
// (OffMain::run), or on a line's one thread after the jobs given to the line before it, where
// their order matters (OffMain::Line); what it returns goes to its `done` on the main thread
// through the main queue (in the order the jobs end; a line's, in the order they were given).
// The main thread never waits for a job.
//
// A result belongs to an owner, a LifeGuard (an object's life token, or a shared or weak pointer
// to what it is for): it reaches `done` only if the owner still lives when the main thread takes
// it, so `done` may use the owner freely. An empty guard is nobody's: the result always arrives.
// A job that throws is reported on the console under its name and counts as having found nothing:
// `done` gets the empty result (Result{}, or nothing for a job that returns nothing). A `done`
// that throws is reported too. Neither ends the game.
//
// What a job holds (its captures) is let go after its result is on its way to the main thread.
// A job that runs a program starts it as a Subprocess, which the game's quit stops.
//
// At the game's quit (AppHost, once the window loop has ended) every job is told to stop and
// waited for: `stop` starts no job after it and tells the running ones (a job's long work asks
// `stopping` between its steps; a download in flight is cut, Http::stopAll); a line still runs
// the jobs given to it before (the reminder's hand-over at the close) and then ends
// (`awaitLines`); `awaitAll` waits, within a bound, for every job's thread to end and joins it, so
// that nothing of a job runs once the program's statics go. What a job hands over after the stop
// is not taken: nobody drains the main queue any more.

#include "platform/foundation/Trackable.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

namespace tavix::platform {

class OffMain {
    // A job, or a result's hand-over: called once.
    struct Work {
        virtual ~Work() = default;
        virtual void operator()() = 0;
    };
    template <class Function>
    struct WorkOf final : Work {
        explicit WorkOf(Function f) : function(std::move(f)) {}
        void operator()() override { function(); }
        Function function;
    };
    template <class Function>
    static std::unique_ptr<Work> work(Function function) {
        return std::make_unique<WorkOf<Function>>(std::move(function));
    }

public:
    // Runs `job` on a thread of its own; its result goes to `done` on the main thread while
    // `owner` lives. `done` takes what `job` returns (nothing, for a job that returns nothing).
    template <class Job, class Done>
    static void run(std::string name, LifeGuard owner, Job job, Done done) {
        startThread(name, runThenHandOver(name, std::move(owner), std::move(job), std::move(done)));
    }
    // A job with nothing to hand back.
    template <class Job>
    static void run(std::string name, Job job) {
        startThread(name, runThenHandOver(name, LifeGuard(), std::move(job), [](auto&&...) {}));
    }

    // The quit, in this order (main thread).
    using Deadline = std::chrono::steady_clock::time_point;
    static void stop();                          // every job is told; none starts from now on
    static bool stopping();                      // any thread: the game quits, a job's work ends early
    static bool awaitLines(Deadline deadline);   // the lines' jobs given before the stop have run; false: not by then
    static bool awaitAll(Deadline deadline);     // every job's thread has ended, joined; false: one still runs

private:
    template <class Job, class Done>
    static std::unique_ptr<Work> runThenHandOver(std::string name, LifeGuard owner, Job job, Done done) {
        return work([name = std::move(name), owner = std::move(owner), job = std::move(job),
                     done = std::move(done)]() mutable {
            using Result = std::invoke_result_t<Job&>;
            if constexpr (std::is_void_v<Result>) {
                guarded(name, [&] { job(); });
                handOver(name, std::move(owner), work([done = std::move(done)]() mutable { done(); }));
            } else {
                Result result{};
                guarded(name, [&] { result = job(); });
                handOver(name, std::move(owner),
                         work([done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); }));
            }
        });
    }
    // Calls `function`; what it throws is reported under `name`.
    template <class Function>
    static void guarded(const std::string& name, Function&& function) {
        try {
            function();
        } catch (...) {
            report(name, std::current_exception());
        }
    }
    static void report(const std::string& name, const std::exception_ptr& thrown);
    // Runs `job` on a thread of its own, kept until the quit joins it (a line's thread counts as
    // one of the lines' too); false when it could not start (the game quits, or no thread).
    static bool startThread(const std::string& name, std::unique_ptr<Work> job, bool line = false);
    // Posts the result's hand-over to the main thread, where it runs while `owner` lives.
    static void handOver(const std::string& name, LifeGuard owner, std::unique_ptr<Work> result);

public:
    // Jobs that run one after the other, in the order given, on one thread of the line's own
    // (started with the first job; it lives until the quit, and runs the jobs given before the
    // stop first).
    class Line {
    public:
        explicit Line(std::string name);
        template <class Job, class Done>
        void run(LifeGuard owner, Job job, Done done) {
            add(runThenHandOver(state_->name, std::move(owner), std::move(job), std::move(done)));
        }

    private:
        struct State {
            std::string name;
            std::mutex mutex;
            std::condition_variable changed;
            std::deque<std::unique_ptr<Work>> jobs;
            bool running = false;  // a job has been taken and has not ended
            bool started = false;  // the thread is there
        };
        void add(std::unique_ptr<Work> job);
        static void serve(const std::shared_ptr<State>& state);  // the line's thread

        std::shared_ptr<State> state_;  // shared with the line's thread

    public:
        // The part of this class's interface that only the tests use.
        void waitUntilIdle();  // tests: until every job given so far has run (its result posted)
    };

    // The part of this class's interface that only the tests use.
    static void reset();  // tests: jobs start again after the stop
};

}  // namespace tavix::platform
