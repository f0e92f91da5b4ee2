/*
 * Drives RunLoop by hand: sources and timers are put in a mode, runMode is called, and the count
 * of callbacks it returns is compared with what the callbacks recorded. The timer test passes
 * runMode a time of its own instead of waiting. The last test uses the shared main loop, where
 * MainQueue::drainUntil does the waiting, and so resets MainQueue before and after.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/MainQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tavix::platform {
namespace {

using namespace std::chrono_literals;
using Clock = RunLoop::Clock;

const std::string otherMode = "other";

TEST(RunLoop, ASourceRunsOnceForItsSignalsAndOnlyInAModeThatHoldsIt) {
    int wakes = 0;
    RunLoop loop([&] { ++wakes; });
    std::vector<std::string> ran;
    auto inDefault = std::make_shared<RunLoop::Source>([&] { ran.push_back("default"); });
    auto inOther = std::make_shared<RunLoop::Source>([&] { ran.push_back("other"); });
    loop.addSource(inDefault, RunLoop::defaultMode);
    loop.addSource(inOther, otherMode);

    // Adding the two unsignalled sources woke nothing, so the count of 3 below comes from these
    // signals alone.
    inDefault->signal();
    inDefault->signal();
    inOther->signal();
    EXPECT_EQ(wakes, 3) << "each signal wakes the loop";
    EXPECT_TRUE(ran.empty()) << "nothing runs before the loop does";

    EXPECT_EQ(loop.runMode(RunLoop::defaultMode), 1u);
    EXPECT_EQ(ran, (std::vector<std::string>{"default"})) << "two signals, one run; the other mode's source waits";
    EXPECT_TRUE(inOther->isSignalled());
    EXPECT_EQ(loop.runMode(RunLoop::defaultMode), 0u);

    EXPECT_EQ(loop.runMode(otherMode), 1u);
    EXPECT_EQ(ran.back(), "other");

    loop.removeSource(inDefault, RunLoop::defaultMode);
    // The signal stays with the source while no loop holds it, which is why adding it again below
    // takes wakes from 3 to 4.
    inDefault->signal();
    EXPECT_EQ(loop.runMode(RunLoop::defaultMode), 0u) << "a removed source does not run";
    EXPECT_EQ(wakes, 3) << "nor does it wake a loop it left";

    // A source signalled before it was added runs at the next run, and wakes the loop when added.
    loop.addSource(inDefault, RunLoop::defaultMode);
    EXPECT_EQ(wakes, 4);
    EXPECT_EQ(loop.runMode(RunLoop::defaultMode), 1u);
}

TEST(RunLoop, TimersFireWhenDueInTheirModeOnlyAndRepeatWithoutCatchingUp) {
    int wakes = 0;
    RunLoop loop([&] { ++wakes; });
    // Dates and run times are offsets from this one instant, so the results do not depend on the
    // machine's speed.
    const auto start = Clock::now();
    int once = 0, repeating = 0, other = 0;
    auto oneShot = std::make_shared<RunLoop::Timer>(start + 10ms, Clock::duration::zero(), [&] { ++once; });
    auto every = std::make_shared<RunLoop::Timer>(start + 5ms, 5ms, [&] { ++repeating; });
    auto elsewhere = std::make_shared<RunLoop::Timer>(start, Clock::duration::zero(), [&] { ++other; });
    loop.addTimer(oneShot, RunLoop::defaultMode);
    loop.addTimer(every, RunLoop::defaultMode);
    loop.addTimer(elsewhere, otherMode);
    EXPECT_EQ(wakes, 3) << "a new timer wakes the loop to look at its fire date";
    // The timer in the other mode is due earlier, at start, so this also shows that nextFireTime
    // without an argument looks at the default mode only.
    EXPECT_EQ(loop.nextFireTime(), start + 5ms);

    EXPECT_EQ(loop.runMode(RunLoop::defaultMode, start + 4ms), 0u);
    EXPECT_EQ(loop.runMode(RunLoop::defaultMode, start + 5ms), 1u);
    EXPECT_EQ(repeating, 1);
    EXPECT_EQ(loop.runMode(RunLoop::defaultMode, start + 40ms), 2u) << "both due: the one-shot and the repeating once";
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeating, 2) << "missed firings are skipped";
    // The timer was due again at 10 ms. The run at 40 ms makes up for the seven dates from 10 to
    // 40 with one firing, and the next date lies after the run, at 45 ms rather than 15.
    EXPECT_EQ(every->fireDate(), start + 45ms);
    EXPECT_FALSE(loop.containsTimer(oneShot, RunLoop::defaultMode)) << "a one-shot leaves once it fired";
    EXPECT_EQ(other, 0) << "a timer in another mode does not fire";

    every->invalidate();
    EXPECT_EQ(loop.runMode(RunLoop::defaultMode, start + 1s), 0u);
    EXPECT_FALSE(loop.nextFireTime().has_value());
    EXPECT_EQ(loop.runMode(otherMode, start + 1s), 1u);
    EXPECT_EQ(other, 1);
}

TEST(RunLoop, NextFireTimeIsNowForASignalledSource) {
    RunLoop loop;
    auto source = std::make_shared<RunLoop::Source>([] {});
    loop.addSource(source, RunLoop::defaultMode);
    EXPECT_FALSE(loop.nextFireTime().has_value());
    // With a timer an hour away in the same mode, a result close to now can only come from the
    // signalled source.
    loop.addTimer(std::make_shared<RunLoop::Timer>(Clock::now() + 1h, Clock::duration::zero(), [] {}), RunLoop::defaultMode);
    source->signal();
    // The loop reads the clock itself, so its answer can only be held between two readings taken
    // around the call.
    const auto before = Clock::now();
    const auto next = loop.nextFireTime();
    const auto after = Clock::now();
    ASSERT_TRUE(next.has_value());
    EXPECT_GE(*next, before);
    EXPECT_LE(*next, after);
    EXPECT_FALSE(loop.nextFireTime(otherMode).has_value());
}

// The main loop wakes a main thread that waits in drainUntil: a source signalled by another
// thread, and a timer whose time comes without anything posted.
TEST(RunLoop, TheMainLoopRunsWhileTheMainThreadWaitsForWork) {
    MainQueue::reset();
    auto& loop = RunLoop::main();
    std::atomic<bool> performed{false};
    auto source = std::make_shared<RunLoop::Source>([&] { performed = true; });
    loop.addSource(source, RunLoop::defaultMode);
    // The signal may come before or after the main thread starts to wait; the wait has to end in
    // both orders.
    std::thread signaller([&] { source->signal(); });
    const auto safety = Clock::now() + 1min;
    EXPECT_TRUE(MainQueue::drainUntil([&] { return performed.load(); }, safety));
    signaller.join();
    // The main loop outlives this test and the callback refers to a local, so the source has to
    // leave before the test returns. The one-shot timer below leaves by itself.
    loop.removeSource(source, RunLoop::defaultMode);

    bool fired = false;
    auto timer = std::make_shared<RunLoop::Timer>(Clock::now() + 20ms, Clock::duration::zero(), [&] { fired = true; });
    loop.addTimer(timer, RunLoop::defaultMode);
    EXPECT_TRUE(MainQueue::drainUntil([&] { return fired; }, safety));
    EXPECT_FALSE(loop.containsTimer(timer, RunLoop::defaultMode));
    MainQueue::reset();
}

}  // namespace
}  // namespace tavix::platform
