/*
 * Steps actions frame by frame and compares the nodes with values worked out from a step of 1/60
 * s, so 30 frames stand for half a second. The tests on the fixture attach actions to nodes, draw
 * a number of frames and read the nodes back. The ease test draws no frames and calls
 * startWithTarget and then update itself. Frame and action counts are compared as plain numbers,
 * which relies on the fixture resetting the director around each test.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Action.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Sprite.h"

using namespace tavix::platform;
using tavix::platform::test::EngineTest;

class ActionTest : public EngineTest {};

// One second is 60 steps and the move covers 60 units, so x equals the number of frames drawn: 30
// after 30, 59 after 59.
TEST_F(ActionTest, IntervalActionsEndOnTheFrameWhereTheStepsReachTheirDuration) {
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node);
    auto move = MoveTo::create(1.0f, {60, 0});
    node->runAction(move);
    frames(30);
    EXPECT_NEAR(node->getPosition().x, 30, 1e-3f);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(29);
    EXPECT_NEAR(node->getPosition().x, 59, 1e-3f);
    frames(1);
    // Compared exactly, unlike the steps before it: the last step has to land on the end point
    // itself, not on a sum of rounded steps, and the action leaves the node in that same frame.
    EXPECT_EQ(node->getPosition(), (Point{60, 0}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// The spawn runs its children side by side and lasts as long as the longest, 0.5 s or 30 frames.
// The scale is done after 15 and has to keep its end value for the rest.
TEST_F(ActionTest, EachKindReachesItsEndState) {
    auto scene = runScene();
    auto sprite = Sprite::create();
    sprite->setPosition(10, 10);
    sprite->setOpacity(100);
    sprite->setRotation(350);
    scene->addChild(sprite);
    sprite->runAction(Spawn::create({
        MoveBy::create(0.5f, {20, -10}),
        ScaleTo::create(0.25f, 2, 3),
        RotateTo::create(0.5f, 10),  // the short way: +20 degrees
        FadeIn::create(0.5f),
        TintTo::create(0.5f, 255, 0, 128),
    }));
    frames(15);
    EXPECT_NEAR(sprite->getRotation(), 360, 1e-2f);  // half way round the short way
    frames(15);
    // The offset counts from where the sprite stood: (10, 10) plus (20, -10).
    EXPECT_EQ(sprite->getPosition(), (Point{30, 0}));
    EXPECT_EQ(sprite->getScaleX(), 2);
    EXPECT_EQ(sprite->getScaleY(), 3);
    // The angle is not wrapped at 360: 350 plus 20 stays 370.
    EXPECT_NEAR(sprite->getRotation(), 370, 1e-3f);
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_EQ(sprite->getColor(), (Color3B{255, 0, 128}));
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

// Instant steps use up no time. The first call comes on frame 1, and that same frame already
// counts toward the delay's 30, which therefore ends on frame 30 and not 31. The move's 15 frames
// end on 45, where the hide and the last call run too.
TEST_F(ActionTest, SequenceRunsStepsInTurnAndCallsInstantStepsOnTheirFrame) {
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node);
    std::vector<std::uint64_t> calls;
    auto& d = Director::instance();
    node->runAction(Sequence::create({
        CallFunc::create([&] { calls.push_back(d.frameCount()); }),
        DelayTime::create(0.5f),
        CallFunc::create([&] { calls.push_back(d.frameCount()); }),
        MoveBy::create(0.25f, {15, 0}),
        Hide::create(),
        CallFunc::create([&] { calls.push_back(d.frameCount()); }),
    }));
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{1}));
    frames(29);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{1, 30}));
    EXPECT_NEAR(node->getPosition().x, 0, 1e-3f);
    frames(15);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{1, 30, 45}));
    EXPECT_NEAR(node->getPosition().x, 15, 1e-3f);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTest, RepeatCountsAndRepeatForeverNeverEnds) {
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    // 0.1 s is 6 frames, so the three rounds end on frames 6, 12 and 18.
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3));
    auto spinner = Node::create();
    scene->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(0.5f, 90)));
    frames(6);
    EXPECT_EQ(calls, 1);
    frames(12);
    EXPECT_EQ(calls, 3);
    frames(30);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    frames(42);  // 90 frames in all: three half-second turns
    EXPECT_NEAR(spinner->getRotation(), 270, 1e-2f);
    EXPECT_EQ(spinner->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOutOfTheSceneOrTheDirectorIsPaused) {
    auto scene = runScene();
    auto node = Node::create();
    node->runAction(MoveBy::create(1, {60, 0}));
    frames(10);
    EXPECT_EQ(node->getPosition().x, 0);
    scene->addChild(node);
    frames(10);
    // Ten units for the ten frames in the scene: the frames before the node was added are not made
    // up for. Neither are the paused ones, so the first frame after the resume gives 11.
    EXPECT_NEAR(node->getPosition().x, 10, 1e-3f);
    Director::instance().pause();
    frames(10);
    EXPECT_NEAR(node->getPosition().x, 10, 1e-3f);
    Director::instance().resume();
    frames(1);
    EXPECT_NEAR(node->getPosition().x, 11, 1e-3f);
}

TEST_F(ActionTest, StoppingByTagEndsOnlyThatAction) {
    auto scene = runScene();
    auto node = Node::create();
    scene->addChild(node);
    auto fade = FadeOut::create(1);
    fade->setTag(7);
    node->runAction(fade);
    node->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    ASSERT_NE(node->getActionByTag(7), nullptr);
    node->stopActionByTag(7);
    frames(30);
    // Half of a one-second fade from 255 is about 127.5. Stopping leaves the opacity there and
    // does not jump to the fade's end.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    EXPECT_EQ(node->getPosition().x, 60);
}

TEST_F(ActionTest, ActionCountHoldsEveryTargetsRunningActionsUntilTheyEnd) {
    auto scene = runScene();
    auto a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    auto& actions = ActionManager::instance();
    EXPECT_EQ(actions.actionCount(), 0u);
    a->runAction(MoveBy::create(0.5f, {10, 0}));
    a->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    b->runAction(FadeOut::create(1.0f));
    EXPECT_EQ(actions.actionCount(), 3u);
    // Takes the count from 3 to 2. The half-second move ends on frame 30, which leaves the endless
    // rotation alone.
    scene->removeChild(b);  // its actions stop with it
    frames(30);
    EXPECT_EQ(actions.actionCount(), 1u) << "the move ended on its last frame";
    a->stopAllActions();
    EXPECT_EQ(actions.actionCount(), 0u);
}

TEST(Eases, CurvesStartAtZeroAndEndAtOne) {
    // The node starts at x = 0 and the move goes to 100, so x reads as the curve's value times
    // 100.
    auto probe = [](EasePtr ease) {
        auto node = Node::create();
        ease->startWithTarget(node.get());
        std::vector<float> xs;
        for (float t : {0.0f, 1.0f}) {
            ease->update(t);
            xs.push_back(node->getPosition().x);
        }
        return xs;
    };
    using Maker = EasePtr (*)(std::shared_ptr<ActionInterval>);
    // These makers share one signature and fit a plain function pointer; EaseIn also takes a rate,
    // so it is checked apart.
    for (Maker m : {EaseSineIn, EaseSineOut, EaseSineInOut, EaseExponentialIn, EaseExponentialOut,
                    EaseExponentialInOut, EaseBackIn, EaseBackOut, EaseBounceOut}) {
        auto xs = probe(m(MoveTo::create(1, {100, 0})));
        // The start has the wider tolerance because an exponential curve comes close to zero
        // without reaching it.
        EXPECT_NEAR(xs[0], 0, 0.2f);
        EXPECT_NEAR(xs[1], 100, 1e-3f);
    }
    auto in = EaseIn(MoveTo::create(1, {100, 0}), 2);
    auto node = Node::create();
    in->startWithTarget(node.get());
    in->update(0.5f);
    // Rate 2 squares the time: 0.5 * 0.5 is a quarter of the way.
    EXPECT_NEAR(node->getPosition().x, 25, 1e-3f);
}
