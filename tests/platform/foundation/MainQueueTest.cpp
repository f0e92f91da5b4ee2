#include "platform/foundation/MainQueue.h"
#include "support/ClientProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using tavix::platform::MainQueue;

TEST(MainQueue, RunsPostedTasksInOrderOnDrain) {
    MainQueue::reset();
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) MainQueue::post([&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(MainQueue::drain(), 5u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(MainQueue, PostAndWaitFromAnotherThreadReturnsAfterTheTaskRanOnMain) {
    MainQueue::reset();
    std::atomic<bool> returned{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        MainQueue::postAndWait([&] { ranOn = std::this_thread::get_id(); });
        returned = true;
    });
    while (!returned) MainQueue::drain();
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainQueue, DrainUntilRunsTasksAsTheyComeAndReturnsOnceAnotherThreadSaysDone) {
    MainQueue::reset();
    std::vector<int> ran;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) MainQueue::postAndWait([&ran, i] { ran.push_back(i); });  // each waits for main
        MainQueue::post([&ran] { ran.push_back(3); });
        finished = true;
        MainQueue::wake();
    });
    const auto safety = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    EXPECT_TRUE(MainQueue::drainUntil([&] { return finished.load(); }, safety));
    worker.join();
    MainQueue::drain();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    // A deadline already past: what is queued runs, and the answer is the last question's.
    MainQueue::post([&ran] { ran.push_back(4); });
    EXPECT_FALSE(MainQueue::drainUntil([] { return false; }, std::chrono::steady_clock::now()));
    EXPECT_EQ(ran.back(), 4);
}

TEST(MainQueue, ShutdownReleasesAWaiter) {
    MainQueue::reset();
    std::thread worker([] { MainQueue::postAndWait([] {}); });
    while (MainQueue::pending() == 0) std::this_thread::yield();  // the worker waits now
    MainQueue::shutdown();
    worker.join();
    MainQueue::reset();
}

// The queue belongs to the thread the program starts on, also when another thread asks it first
// (a quit signal's watcher wakes the window loop before the main thread has posted anything).
// Asked in a program of its own, the test alone, where nothing has asked the queue before.
TEST(MainQueue, TheThreadTheProgramStartsOnOwnsItWhoeverAsksFirst) {
    if (std::getenv("TAVIX_QUEUE_ASKED_FIRST_OFF_MAIN") != nullptr) {
        bool asker = true;
        std::thread([&asker] {
            MainQueue::wake();
            asker = MainQueue::isMainThread();
        }).join();
        EXPECT_FALSE(asker);
        EXPECT_TRUE(MainQueue::isMainThread());
        return;
    }
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const pid_t program = tavix::testing::launch(
        {self, "--gtest_filter=MainQueue.TheThreadTheProgramStartsOnOwnsItWhoeverAsksFirst"},
        {"TAVIX_QUEUE_ASKED_FIRST_OFF_MAIN=1", "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0"});
    ASSERT_GT(program, 0);
    EXPECT_EQ(tavix::testing::waitForExit(program, std::chrono::seconds(60)), 0);
}
