/*
 * Checks when a connection is reported as failed or lost because an awaited answer did not come,
 * with a manual clock in place of real waiting. Two kinds of wait are covered: those of the login
 * road, which end the watch running on its own thread, and those of a player, for which the watch
 * asks for a confirmation and confirmPlayerWait gives the verdict. Tests move the clock, let it
 * settle and then look at the watching future and the count of confirmations. Closing the
 * connection ends a watch that is still running.
 */
#include "net/TimeOutWatch.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <vector>

namespace tavix {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using RunOut = TimeOutWatch::RunOut;
using testing::ManualClock;

// The times written out in the table below rest on this being 15 seconds: a wait begun at 2s runs
// out at 17s.
constexpr milliseconds kTimeOut = TimeOutWatch::defaultTimeout;

class TimeOutWatchTest : public ::testing::Test {
protected:
    // Runs the connection's watch on a thread of its own; it counts the confirmations it asks for.
    std::future<RunOut> watchOn(TimeOutWatch::Connection& connection) {
        // The async policy is needed: a deferred task would not start until get(), and would never
        // be reported as ready. The connection is captured by reference, so it must outlive the
        // future.
        return std::async(std::launch::async,
                          [this, &connection] { return watch.watch(connection, [this] { ++confirmations; }); });
    }
    // A wait of zero polls without blocking the test.
    static bool returned(std::future<RunOut>& watching) { return watching.wait_for(0s) == std::future_status::ready; }

    // Declared before watch, which is initialised from it; the test and the watch share this one
    // clock.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    TimeOutWatch watch{clock};
    // Atomic because the watch's thread increments it while the test reads it.
    std::atomic<int> confirmations{0};
};

TEST_F(TimeOutWatchTest, APlayersWaitRunsOutTheTimeOutAfterWhatItCountsFrom) {
    enum class Step { open, begin, end, requestSent, messageHandled, handlingBegins };
    struct Case {
        const char* rule;
        PlayerWait kind;
        std::vector<std::pair<milliseconds, Step>> steps;  // at these times since the start
        std::optional<milliseconds> runsOutAt;             // none: not even an hour later
    };
    // The start is the later of the wait's beginning and the event it depends on, plus 15s. Begun
    // at 0s and opened at 5s gives 20s. For a busy wait begun at 1s with requests at 4s and 6s,
    // the first counts and the second does not restart it, so 19s. Where a message at 10s settles
    // the request of 1s, the next request at 20s gives 35s.
    const Case cases[] = {
        {"an answer's wait counts from its beginning, whatever came meanwhile", PlayerWait::forAnswer,
         {{0s, Step::open}, {2s, Step::begin}, {3s, Step::requestSent}, {4s, Step::messageHandled}}, 17s},
        {"an answer's wait begun before the connection counts from its opening", PlayerWait::forAnswer,
         {{0s, Step::begin}, {5s, Step::open}}, 20s},
        {"a busy wait counts from the first request still owed", PlayerWait::whileBusy,
         {{0s, Step::open}, {1s, Step::begin}, {4s, Step::requestSent}, {6s, Step::requestSent}}, 19s},
        {"a busy wait begun after the request counts from its beginning", PlayerWait::whileBusy,
         {{0s, Step::open}, {1s, Step::requestSent}, {3s, Step::begin}}, 18s},
        {"a message handled clears what was owed", PlayerWait::whileBusy,
         {{0s, Step::open}, {0s, Step::begin}, {1s, Step::requestSent}, {10s, Step::messageHandled}, {20s, Step::requestSent}},
         35s},
        {"a busy wait with nothing owed never runs out", PlayerWait::whileBusy, {{0s, Step::open}, {0s, Step::begin}},
         std::nullopt},
        {"an ended wait never runs out", PlayerWait::forAnswer, {{0s, Step::open}, {0s, Step::begin}, {1s, Step::end}},
         std::nullopt},
        {"no wait runs out while a message is being handled", PlayerWait::forAnswer,
         {{0s, Step::open}, {0s, Step::begin}, {1s, Step::handlingBegins}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Null until the open step, so each case needs one, before any step that uses the
        // connection. Beginning a player's wait takes no connection and may come earlier.
        std::shared_ptr<TimeOutWatch::Connection> connection;
        std::uint64_t wait = 0;
        milliseconds at = 0s;
        for (const auto& [time, step] : c.steps) {
            // Steps carry times since the case began, but the clock takes differences, so they
            // must be listed in ascending order. The clock is not reset between cases.
            clock->advance(time - at);
            at = time;
            switch (step) {
                case Step::open:
                    connection = watch.connectionOpened();
                    // Opening starts a wait for the server's first answer. Answering it at once
                    // leaves the player's wait as the one under test.
                    watch.answerArrived(*connection, watch.answerAwaited(*connection));
                    break;
                case Step::begin: wait = watch.beginPlayerWait(c.kind); break;
                case Step::end: watch.endPlayerWait(wait); break;
                case Step::requestSent: watch.requestSent(*connection); break;
                case Step::messageHandled: watch.messageHandled(*connection); break;
                case Step::handlingBegins: watch.handling(*connection, true); break;
            }
        }
        if (c.runsOutAt) {
            // Moves to just before the limit, counted from the last step: for 17s after a step at
            // 4s that is 12.999s. The next millisecond must tip the result, so the limit itself
            // counts as run out. The verdict is "failed" because no case accepts a login.
            clock->advance(*c.runsOutAt - 1ms - at);
            EXPECT_EQ(watch.confirmPlayerWait(*connection), RunOut::none) << "a millisecond early";
            clock->advance(1ms);
            EXPECT_EQ(watch.confirmPlayerWait(*connection), RunOut::connectionFailed);
        } else {
            clock->advance(1h);
            EXPECT_EQ(watch.confirmPlayerWait(*connection), RunOut::none);
        }
        // Clears the shared watch for the next case. Where the steps have already ended the wait,
        // this ends it a second time, which must do no harm.
        watch.endPlayerWait(wait);
        watch.connectionClosed(*connection);
    }
}

TEST_F(TimeOutWatchTest, AWaitThatRunsOutFailsTheConnectionBeforeTheLoginAndLosesItAfter) {
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "not signed in");
        const RunOut expected = signedIn ? RunOut::connectionLost : RunOut::connectionFailed;
        const auto connection = watch.connectionOpened();  // connecting: up to the server's first answer
        if (signedIn) {
            // The clock stands still through these calls, so the wait begun last has the same
            // deadline as the connecting wait in the other round.
            watch.answerArrived(*connection, watch.answerAwaited(*connection));
            watch.loginAccepted(*connection);
            watch.awaitAnswer(*connection);  // the character answer that follows the login
        }
        auto watching = watchOn(*connection);
        clock->advance(kTimeOut - 1ms);
        // Checked before the future, because the watch runs on another thread and "not returned"
        // means little until it has caught up with the clock.
        ASSERT_TRUE(clock->settled());
        EXPECT_FALSE(returned(watching));
        clock->advance(1ms);
        EXPECT_EQ(watching.get(), expected) << "the login road's wait";

        const std::uint64_t wait = watch.beginPlayerWait(PlayerWait::forAnswer);
        // The watch has already returned, so this part asks for the verdict directly, without a
        // thread.
        clock->advance(kTimeOut);
        EXPECT_EQ(watch.confirmPlayerWait(*connection), expected) << "a player's wait";
        watch.endPlayerWait(wait);
        watch.connectionClosed(*connection);
    }
}

TEST_F(TimeOutWatchTest, AQuietConnectionThatNobodyWaitsOnIsNeverClosed) {
    const auto connection = watch.connectionOpened();
    // Ends the connecting wait; otherwise the watch would run out after 15s instead of staying
    // quiet for a day.
    watch.answerArrived(*connection, watch.answerAwaited(*connection));
    auto watching = watchOn(*connection);
    clock->advance(24h);
    ASSERT_TRUE(clock->settled());
    EXPECT_FALSE(returned(watching));
    EXPECT_EQ(confirmations, 0);
    // Must come before get(), which would otherwise block on a watch with nothing left to end it.
    watch.connectionClosed(*connection);
    EXPECT_EQ(watching.get(), RunOut::none) << "closing ends the watch";
}

TEST_F(TimeOutWatchTest, APlayersWaitThatRanOutIsConfirmedOnceAndTheLoginRoadsDeadlineStillHolds) {
    const auto connection = watch.connectionOpened();
    watch.answerArrived(*connection, watch.answerAwaited(*connection));
    watch.loginAccepted(*connection);
    const std::uint64_t wait = watch.beginPlayerWait(PlayerWait::forAnswer);
    auto watching = watchOn(*connection);
    // At 15s the player's wait runs out. That prompts a confirmation but does not end the watch by
    // itself.
    clock->advance(kTimeOut);
    ASSERT_TRUE(clock->settled());
    EXPECT_EQ(confirmations, 1);
    // Begun at 15s, so this deadline falls at 30s, independent of the player's wait that is still
    // unconfirmed.
    watch.awaitAnswer(*connection);  // a login-road request meanwhile
    clock->advance(1s);
    ASSERT_TRUE(clock->settled());
    EXPECT_EQ(confirmations, 1) << "asked once until the main thread has looked";

    watch.endPlayerWait(wait);  // its answer's companion ran before the confirmation
    // The wait was ended before the look, so its running out no longer counts and the watch
    // carries on.
    EXPECT_EQ(watch.confirmPlayerWait(*connection), RunOut::none);
    EXPECT_FALSE(returned(watching));
    // From 16s this reaches 30s exactly. The result is "lost" and not "failed" because the login
    // was accepted, and the count stays at 1 because a login-road wait asks for no confirmation.
    clock->advance(kTimeOut - 1s);
    EXPECT_EQ(watching.get(), RunOut::connectionLost) << "the login road's own wait";
    EXPECT_EQ(confirmations, 1);
    watch.connectionClosed(*connection);
}

}  // namespace
}  // namespace tavix
