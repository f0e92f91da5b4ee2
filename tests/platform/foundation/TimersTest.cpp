/*
 * Drives the shared timers by hand: the fixture empties them around each test, and the tests pass
 * clock readings in seconds to tick() and check which callbacks have run. They cover one-shot and
 * repeating timers, the zero point of a timer made before the first tick, and callbacks that
 * cancel or make timers while a tick is running.
 */
#include "platform/foundation/Timers.h"

#include <gtest/gtest.h>

#include <vector>

using tavix::platform::Timers;

namespace {

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override { Timers::reset(); }
    void TearDown() override { Timers::reset(); }
};

TEST_F(TimersTest, OneShotFiresOnceWhenItsTimeHasCome) {
    Timers::tick(10.0);
    int fired = 0;
    Timers::after(0.5, [&] { ++fired; });
    Timers::tick(10.25);
    EXPECT_EQ(fired, 0);
    Timers::tick(10.5);
    EXPECT_EQ(fired, 1);
    Timers::tick(11.0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Timers::pending(), 0u);
}

TEST_F(TimersTest, TimerMadeBeforeTheFirstTickCountsFromThatTick) {
    int fired = 0;
    Timers::after(1.0, [&] { ++fired; });
    // This first reading becomes the timer's zero point, so it is due at 500 + 1 = 501.
    Timers::tick(500.0);  // the clock may start anywhere
    EXPECT_EQ(fired, 0);
    Timers::tick(501.0);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimersTest, RepeatingTimerFiresAtMostOncePerTick) {
    Timers::tick(0.0);
    int fired = 0;
    Timers::every(0.001, [&] { ++fired; });  // much shorter than a frame
    // Ticks are about 0.0167 s apart, some 16 periods of the timer, yet ten ticks give ten calls.
    for (int frame = 1; frame <= 10; ++frame) Timers::tick(frame / 60.0);
    EXPECT_EQ(fired, 10);
    Timers::tick(100.0);  // a long stall still gives one call
    EXPECT_EQ(fired, 11);
}

TEST_F(TimersTest, RepeatingTimerKeepsItsPhaseWhenTicksAreLate) {
    Timers::tick(0.0);
    std::vector<double> firedAt;
    double now = 0;
    Timers::every(0.25, [&] { firedAt.push_back(now); });
    // now is set before tick() runs, so the callback records the current time. All the times are
    // exact binary fractions, which lets the vectors be compared with ==.
    for (double t : {0.125, 0.25, 0.625, 0.75, 0.875, 1.0}) Timers::tick(now = t);
    // due at 0.25, 0.5 (late: fires at 0.625), 0.75, 1.0: no drift from the late frame
    EXPECT_EQ(firedAt, (std::vector<double>{0.25, 0.625, 0.75, 1.0}));
}

TEST_F(TimersTest, CancelInsideACallbackStopsItselfAndOthersDueInTheSameTick) {
    Timers::tick(0.0);
    int selfCalls = 0;
    std::uint64_t self = 0;
    self = Timers::every(0.5, [&] {
        if (++selfCalls == 2) Timers::cancel(self);
    });
    // Two timers due in the same tick run in the order they were made; the first cancels the second.
    int cancelledCalls = 0;
    // Declared ahead of the callback that reads it; the id is filled in below, before the first
    // tick can run that callback.
    std::uint64_t cancelled = 0;
    Timers::after(0.75, [&] { Timers::cancel(cancelled); });
    cancelled = Timers::after(0.75, [&] { ++cancelledCalls; });

    // The repeating timer runs at 0.5 and 1.0 and cancels itself on the second call, so 1.5 and
    // 2.0 add nothing.
    for (double t : {0.5, 0.75, 1.0, 1.5, 2.0}) Timers::tick(t);
    EXPECT_EQ(selfCalls, 2);
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(Timers::pending(), 0u);
}

TEST_F(TimersTest, TimerMadeInsideACallbackWaitsForALaterTick) {
    Timers::tick(0.0);
    std::vector<int> order;
    Timers::after(0.0, [&] {
        order.push_back(1);
        Timers::after(0.0, [&] { order.push_back(2); });
    });
    // The clock has not moved, but a delay of 0 is already due. The timer made by the callback is
    // due at 0.0 as well, and still waits for the next tick.
    Timers::tick(0.0);
    EXPECT_EQ(order, std::vector<int>{1});
    Timers::tick(1.0 / 60);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
