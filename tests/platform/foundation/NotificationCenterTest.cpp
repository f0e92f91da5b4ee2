/*
 * Checks how named notifications reach their observers: in the order of registration, no longer
 * once removed, and on the main thread whichever thread posts. A post on the main thread has
 * called the observers by the time it returns, while one from another thread waits for
 * MainQueue::drain. Centre and queue are shared by the whole program, so the fixture resets them
 * around the tests.
 */
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using tavix::platform::MainQueue;
using tavix::platform::Notification;
using tavix::platform::NotificationCenter;

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::reset();
        NotificationCenter::reset();
    }
    // The observers hold references to locals of a test body that has ended, so none may stay for
    // a later post to call.
    void TearDown() override { NotificationCenter::reset(); }
};

TEST_F(NotificationCenterTest, ObserversOfTheNameGetTheObjectInTheOrderTheyRegistered) {
    std::vector<std::string> calls;
    NotificationCenter::addObserver("KeyboardWillHide", [&](const Notification& n) {
        calls.push_back("first:" + std::to_string(std::any_cast<int>(n.object)));
    });
    NotificationCenter::addObserver("Other", [&](const Notification&) { calls.push_back("other"); });
    NotificationCenter::addObserver("KeyboardWillHide", [&](const Notification& n) {
        calls.push_back("second:" + n.name);
    });
    NotificationCenter::post("KeyboardWillHide", 42);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:42", "second:KeyboardWillHide"}));
}

TEST_F(NotificationCenterTest, RemovedObserversAreNotCalledEvenMidDelivery) {
    int removedCalls = 0, laterCalls = 0;
    const auto removed = NotificationCenter::addObserver("Ping", [&](const Notification&) { ++removedCalls; });
    NotificationCenter::removeObserver(removed);
    std::uint64_t later = 0;
    // Captured by reference, since the id is known only once the next line has run. This observer
    // is called first, so it removes the other in the middle of the delivery; the second post
    // removes the same id again, which must do no harm.
    NotificationCenter::addObserver("Ping", [&](const Notification&) { NotificationCenter::removeObserver(later); });
    later = NotificationCenter::addObserver("Ping", [&](const Notification&) { ++laterCalls; });
    {
        NotificationCenter::Registration scoped("Ping", [&](const Notification&) { ++laterCalls; });
    }  // gone with its owner
    NotificationCenter::post("Ping");
    NotificationCenter::post("Ping");
    EXPECT_EQ(removedCalls, 0);
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(NotificationCenterTest, APostFromAnotherThreadIsDeliveredOnTheMainThread) {
    std::vector<std::thread::id> calledOn;
    NotificationCenter::addObserver("Done", [&](const Notification& n) {
        EXPECT_EQ(std::any_cast<std::string>(n.object), "payload");
        calledOn.push_back(std::this_thread::get_id());
    });
    // The std::string is spelled out because any_cast needs the exact type: a bare literal would
    // not be held as one.
    std::thread([] { NotificationCenter::post("Done", std::string("payload")); }).join();
    EXPECT_TRUE(calledOn.empty());  // not on the poster's thread
    MainQueue::drain();
    EXPECT_EQ(calledOn, std::vector<std::thread::id>{std::this_thread::get_id()});
}

}  // namespace
