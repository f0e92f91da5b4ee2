#include "platform/foundation/OffMain.h"

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Subprocess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tavix::platform {
namespace {

auto soon() { return std::chrono::steady_clock::now() + std::chrono::seconds(60); }

// Runs on the main thread what has been handed over, until `count` hand-overs have come.
void takeHandOvers(std::size_t count) {
    ASSERT_TRUE(MainQueue::waitForPending(count, soon()));
    MainQueue::drain();
}

TEST(OffMainResults, ReachTheMainThreadOnlyWhileTheirOwnerLives) {
    // Each job waits until its owner's fate is settled: the result of an owner gone meanwhile is
    // dropped, the others arrive on the main thread with what the job returned.
    MainQueue::reset();
    struct Case {
        const char* name;
        bool owned;          // the result belongs to someone
        bool ownerGoes;      // who goes before the result comes
        bool arrives;
    };
    const Case cases[] = {
        {"an owner that stays", true, false, true},
        {"an owner gone before the result", true, true, false},
        {"nobody's result", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_shared<char>(0);
        std::promise<void> settled;
        std::optional<int> got;
        std::thread::id ranOn;
        OffMain::run(
            "The test job", c.owned ? LifeGuard(owner) : LifeGuard(),
            [fate = settled.get_future().share()] {
                fate.wait();
                return 42;
            },
            [&](int result) {
                got = result;
                ranOn = std::this_thread::get_id();
            });
        if (c.ownerGoes) owner.reset();
        settled.set_value();
        takeHandOvers(1);
        EXPECT_EQ(got.has_value(), c.arrives);
        if (got) {
            EXPECT_EQ(*got, 42);
            EXPECT_EQ(ranOn, std::this_thread::get_id());
        }
    }
}

TEST(OffMainResults, AJobThatThrowsIsReportedAndHandsOverTheEmptyResult) {
    // The owner hears of it (a failed fetch must not wait forever) with what a job that found
    // nothing gives; the console names the job and what went wrong. A `done` that throws is
    // reported too. Nothing of it reaches the caller of drain.
    MainQueue::reset();
    std::vector<std::string> results;
    bool voidJobDone = false;
    ::testing::internal::CaptureStderr();
    OffMain::run("The price file", LifeGuard(), []() -> std::string { throw std::runtime_error("disk gone"); },
                 [&](std::string result) { results.push_back("[" + result + "]"); });
    takeHandOvers(1);
    OffMain::run("The cleanup", LifeGuard(), [] { throw 7; }, [&] { voidJobDone = true; });
    takeHandOvers(1);
    OffMain::run("The picture", LifeGuard(), [] { return std::string("ok"); },
                 [](const std::string&) { throw std::logic_error("no layer"); });
    takeHandOvers(1);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(results, std::vector<std::string>{"[]"});
    EXPECT_TRUE(voidJobDone);
    EXPECT_NE(console.find("The price file failed: disk gone"), std::string::npos) << console;
    EXPECT_NE(console.find("The cleanup failed: an unknown exception"), std::string::npos) << console;
    EXPECT_NE(console.find("The picture failed: no layer"), std::string::npos) << console;
}

TEST(OffMainLine, RunsItsJobsOneAfterTheOtherAndHandsOverTheirResultsInOrder) {
    // The first job holds the line until every other one is given: were they run side by side,
    // the later ones would end first.
    MainQueue::reset();
    OffMain::Line line("The test line");
    std::promise<void> everyJobGiven;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::vector<int> results;
    const auto job = [&running, &mostAtOnce](int number, std::shared_future<void> wait) {
        return [&running, &mostAtOnce, number, wait] {
            mostAtOnce = std::max(mostAtOnce.load(), ++running);
            if (wait.valid()) wait.wait();
            --running;
            return number;
        };
    };
    auto owner = std::make_shared<char>(0);
    line.run(LifeGuard(owner), job(0, everyJobGiven.get_future().share()), [&](int n) { results.push_back(n); });
    for (int number = 1; number < 8; ++number)
        line.run(LifeGuard(owner), job(number, {}), [&](int n) { results.push_back(n); });
    everyJobGiven.set_value();
    takeHandOvers(8);
    line.waitUntilIdle();
    EXPECT_EQ(results, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(mostAtOnce.load(), 1);
}

TEST(OffMainAtQuit, EveryJobIsToldAndWaitedForTheLinesRunWhatTheyWereGivenAndNothingStartsAfter) {
    // A job that works until it is told to stop; a line whose first job holds it while two more
    // wait behind it; at the stop, the line still runs the two, then ends, and the quit waits
    // for all of them. A job, or a line's job, given after the stop never runs. What they hand
    // over is left to the main queue, which the quit no longer drains.
    MainQueue::reset();
    std::atomic<bool> workerSawTheStop{false};
    OffMain::run("The worker", [&workerSawTheStop] {
        while (!OffMain::stopping()) std::this_thread::yield();
        workerSawTheStop = true;
    });
    OffMain::Line line("The test line");
    std::promise<void> holding;
    std::atomic<int> lineJobsRun{0};
    const auto lineJob = [&lineJobsRun] { return ++lineJobsRun; };
    line.run(LifeGuard(), [held = holding.get_future().share(), &lineJobsRun] {
        held.wait();
        return ++lineJobsRun;
    }, [](int) {});
    line.run(LifeGuard(), lineJob, [](int) {});
    line.run(LifeGuard(), lineJob, [](int) {});

    OffMain::stop();
    EXPECT_TRUE(OffMain::stopping());
    std::atomic<bool> startedAfter{false};
    OffMain::run("Too late", [&startedAfter] { startedAfter = true; });
    line.run(LifeGuard(), [&startedAfter] { return startedAfter = true; }, [](bool) {});
    EXPECT_FALSE(OffMain::awaitLines(std::chrono::steady_clock::now() + std::chrono::milliseconds(10)))
        << "the line's first job still holds it";
    holding.set_value();
    EXPECT_TRUE(OffMain::awaitLines(soon()));
    EXPECT_EQ(lineJobsRun.load(), 3) << "what the line was given before the stop has run";
    EXPECT_TRUE(OffMain::awaitAll(soon()));
    EXPECT_TRUE(workerSawTheStop);
    EXPECT_FALSE(startedAfter) << "nothing starts once the game quits";

    // A job that does not end by the bound is named, and the quit says so.
    std::promise<void> letGo;
    OffMain::reset();
    OffMain::run("The stubborn job", [held = letGo.get_future().share()] { held.wait(); });
    OffMain::stop();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(OffMain::awaitAll(std::chrono::steady_clock::now() + std::chrono::milliseconds(10)));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("The stubborn job still runs at the quit"), std::string::npos);
    letGo.set_value();
    EXPECT_TRUE(OffMain::awaitAll(soon()));

    OffMain::reset();  // and after a test's reset, jobs run again, the line with them
    MainQueue::reset();
    line.run(LifeGuard(), lineJob, [](int) {});
    line.waitUntilIdle();
    EXPECT_EQ(lineJobsRun.load(), 4);
    MainQueue::reset();
}

// The pid a program prints first on its output, its child's.
pid_t firstNumber(const Subprocess& program) {
    std::string text;
    char c = 0;
    while (::read(program.output(), &c, 1) == 1 && c != '\n') text.push_back(c);
    return text.empty() ? -1 : pid_t(std::stol(text));
}

bool alive(pid_t id) { return ::kill(id, 0) == 0; }

TEST(SubprocessAtQuit, StopsWhatIsStillRunningAndStartsNothingAfter) {
    // Two programs that hang, each with a child: one is stopped with its whole group, the other
    // (an opener) alone, so that what it started (a browser) stays. After the quit nothing starts.
    const std::vector<std::string> hangs = {"sh", "-c", "sleep 300 & echo $!; wait"};
    auto scheduler = Subprocess::start(hangs, {.capturesOutput = true});
    auto opener = Subprocess::start(hangs, {.capturesOutput = true, .stopsAlone = true});
    ASSERT_TRUE(scheduler && opener);
    const pid_t schedulersChild = firstNumber(*scheduler);
    const pid_t openersChild = firstNumber(*opener);
    ASSERT_GT(schedulersChild, 0);
    ASSERT_GT(openersChild, 0);
    EXPECT_FALSE(scheduler->awaitEnd(std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));

    Subprocess::stopAll();
    EXPECT_TRUE(scheduler->awaitEnd(soon()));
    EXPECT_TRUE(opener->awaitEnd(soon()));
    EXPECT_FALSE(scheduler->finish()) << "stopped: no success";
    EXPECT_FALSE(opener->finish());
    const auto until = soon();
    while (alive(schedulersChild) && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    EXPECT_FALSE(alive(schedulersChild)) << "the scheduler's group goes with it";
    EXPECT_TRUE(alive(openersChild)) << "what the opener started stays";
    ::kill(openersChild, SIGKILL);
    EXPECT_FALSE(Subprocess::start({"true"}, {})) << "nothing starts once the game quits";

    Subprocess::reset();
    auto ok = Subprocess::start({"true"}, {});
    auto failing = Subprocess::start({"sh", "-c", "exit 3"}, {});
    ASSERT_TRUE(ok && failing);
    EXPECT_TRUE(ok->finish());
    EXPECT_FALSE(failing->finish());
    EXPECT_FALSE(Subprocess::start({"/nonexistent/tavix-program"}, {}));
}

TEST(Subprocess, AProgramIsGivenNoneOfTheGamesDescriptorsButItsStandardStreams) {
    // A descriptor the game was given open, as scripts/run gives it its lock on the stand-in:
    // what the game starts (an opener, whose browser may outlive the game) holds none of it.
    const int given = ::open("/dev/null", O_RDONLY);  // not closed on exec
    ASSERT_GE(given, 0);
    const std::string held = "/proc/$$/fd/" + std::to_string(given);
    auto program = Subprocess::start({"sh", "-c", "test -e " + held + " && echo held || echo free"}, {.capturesOutput = true});
    ASSERT_TRUE(program);
    std::string said;
    char c = 0;
    while (::read(program->output(), &c, 1) == 1) said.push_back(c);
    EXPECT_EQ(said, "free\n") << "its output is still the game's to read";
    EXPECT_TRUE(program->finish());
    ::close(given);
}

}  // namespace
}  // namespace tavix::platform
