/*
 * Steps the Director through fixed frames and checks when scheduled callbacks, node updates,
 * timers and queued work run. A test gets a scene from runScene, registers callbacks that append
 * to local vectors or counters, advances with frames, and compares the record. The callbacks
 * capture those locals by reference, so the locals must outlive the frames that are run.
 */
#include "EngineTestSupport.h"

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Timers.h"

using namespace tavix::platform;
using tavix::platform::test::EngineTest;

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, AnIntervalShorterThanAFrameFiresOncePerFrameWithTheFrameTime) {
    auto scene = runScene();
    std::vector<float> dts;
    // One frame spans many 0.001 s intervals, but they are not made up one by one: a single call
    // gets the whole step as dt.
    scene->schedule("fast", [&](float dt) { dts.push_back(dt); }, 0.001);
    frames(3);
    ASSERT_EQ(dts.size(), 3u);
    for (float dt : dts) EXPECT_NEAR(dt, kFrameStep, 1e-6);
}

TEST_F(SchedulerTest, IntervalsDelaysAndRepeatsCountFixedSteps) {
    auto scene = runScene();
    auto& d = Director::instance();
    std::vector<std::uint64_t> half, once, thrice;
    std::vector<float> halfDt;
    scene->schedule("half", [&](float dt) { half.push_back(d.frameCount()); halfDt.push_back(dt); }, 0.5);
    scene->scheduleOnce("once", [&](float) { once.push_back(d.frameCount()); }, 0.25);
    // The last arguments are interval, repeats and delay: the first call comes after 0.2 s (frame
    // 12 at 60 steps a second), then 2 repeats 6 frames apart, at 18 and 24.
    scene->schedule("thrice", [&](float) { thrice.push_back(d.frameCount()); }, 0.1, 2, 0.2);
    frames(120);
    EXPECT_EQ(half, (std::vector<std::uint64_t>{30, 60, 90, 120}));
    // dt is the time since the entry last fired, here 30 steps, not the length of one frame.
    EXPECT_NEAR(halfDt[0], 0.5f, 1e-4f);
    EXPECT_EQ(once, (std::vector<std::uint64_t>{15}));
    EXPECT_EQ(thrice, (std::vector<std::uint64_t>{12, 18, 24}));
    EXPECT_FALSE(scene->isScheduled("once"));
    EXPECT_TRUE(scene->isScheduled("half"));
}

TEST_F(SchedulerTest, ACallbackMayUnscheduleItselfAndScheduleAnother) {
    auto scene = runScene();
    int first = 0, second = 0;
    scene->schedule("first", [&](float) {
        ++first;
        // The closure is still running when its own entry goes, and the next line reads its
        // captures, so the scheduler must keep it alive until it returns.
        scene->unschedule("first");
        scene->schedule("second", [&](float) { ++second; });
    });
    frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);  // entries made during a tick start with the next one
    frames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(SchedulerTest, UpdatesRunInPriorityOrderEveryFrame) {
    struct Probe : Node {
        std::vector<int>* log;
        int id;
        void update(float) override { log->push_back(id); }
    };
    auto scene = runScene();
    std::vector<int> log;
    // Lower priorities run first, and equal ones in the order they were scheduled: 2 (-1), 4 (0),
    // then 1 and 3 (both 5).
    for (auto [id, priority] : {std::pair{1, 5}, std::pair{2, -1}, std::pair{3, 5}, std::pair{4, 0}}) {
        auto p = std::make_shared<Probe>();
        p->log = &log;
        p->id = id;
        scene->addChild(p);
        p->scheduleUpdate(priority);
    }
    frames(1);
    EXPECT_EQ(log, (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(SchedulerTest, EachFrameDrainsTheQueueThenTicksTimersThenTheScheduler) {
    auto scene = runScene();
    std::vector<std::string> order;
    scene->schedule("s", [&](float) { order.push_back("scheduler"); }, 0, 0, 0);
    Timers::after(0, [&] { order.push_back("timer"); });
    // The join guarantees that the post from the other thread is queued before the frame starts.
    std::thread([&] { MainQueue::post([&] { order.push_back("queue"); }); }).join();
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "timer", "scheduler"}));
    // Paused: the queue and timers go on, the scheduler waits.
    order.clear();
    int ticks = 0;
    scene->schedule("count", [&](float) { ++ticks; });
    Director::instance().pause();
    MainQueue::post([&] { order.push_back("queue"); });
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"queue"}));
    EXPECT_EQ(ticks, 0);
    // The clock also runs while paused: 1 frame before the pause and 2 during it.
    EXPECT_NEAR(Director::instance().now(), 3 * kFrameStep, 1e-9);
}
