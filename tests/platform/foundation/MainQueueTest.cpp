#include "platform/foundation/MainQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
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

TEST(MainQueue, ShutdownReleasesAWaiter) {
    MainQueue::reset();
    std::thread worker([] { MainQueue::postAndWait([] {}); });
    while (MainQueue::pending() == 0) std::this_thread::yield();  // the worker waits now
    MainQueue::shutdown();
    worker.join();
    MainQueue::reset();
}
