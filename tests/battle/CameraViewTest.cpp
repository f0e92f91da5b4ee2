// The battle camera: centring with its clamps, easing steps and slides, moving by half a
// distance, and the battle layer's own camera calls.

#include "battle/BattleFixture.h"

#include <limits>

namespace tavix::battle::test {
namespace {

using platform::Point;

TEST_F(BattleTest, CentringClampsTheViewToTheMapAndRemembersTheTargetsCorner) {
    const struct {
        Point at;
        int width, height;
        Point layer, offset;
    } cases[] = {
        {{100, 50}, 1400, 800, {0, 0}, {0, 0}},               // near the bottom-left corner
        {{1300, 700}, 1400, 800, {-920, -480}, {920, 480}},   // near the top-right corner
        {{700, 400}, 1400, 800, {-460, -240}, {460, 240}},
        {{300, 200}, 480, 320, {0, 0}, {0, 0}},               // a map the size of the screen
        {{200, 100}, 400, 320, {80, 0}, {-80, 0}},            // narrower than the screen: hugs the right edge
        // a shot flung far off the map, or to no number at all: the map's corners
        {{1.2e27f, 3e9f}, 1400, 800, {-920, -480}, {920, 480}},
        {{-1e30f, -std::numeric_limits<float>::infinity()}, 1400, 800, {0, 0}, {0, 0}},
        {{std::numeric_limits<float>::quiet_NaN(), 700}, 1400, 800, {0, -480}, {0, 480}},
    };
    for (const auto& c : cases) {
        auto node = platform::Node::create();
        layer->addChild(node);
        CameraView::setViewpointCenter(c.at, c.width, c.height, *node, false);
        EXPECT_EQ(CameraView::getCameraOffset(), c.offset) << c.at.x << "," << c.at.y;
        EXPECT_FALSE(CameraView::isFinish()) << "a slide runs";
        frames(16);
        EXPECT_TRUE(CameraView::isFinish());
        EXPECT_EQ(node->getPosition(), c.layer) << c.at.x << "," << c.at.y;
        node->removeFromParent(true);
    }
}

// A map whose size nears the int range (a battle's map as the server gives it): the offsets
// saturate instead of overflowing.
TEST_F(BattleTest, MapsAtTheEndsOfTheIntRangeSaturateTheOffsets) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    auto node = platform::Node::create();
    layer->addChild(node);
    CameraView::setViewpointCenter({700, 400}, 1400, kMin + 256, *node, false);
    EXPECT_EQ(CameraView::getCameraOffset(), Point(460, float(kMin)));
    CameraView::setViewpointCenter({3e9f, 3e9f}, kMax, kMax, *node, true);
    EXPECT_EQ(CameraView::getCameraOffset(), Point(float(kMax - 480), float(kMax - 320)));
    node->setPosition(-10, -10);
    CameraView::moveCamera({-9000, -9000}, kMin, kMin, *node);
    EXPECT_EQ(CameraView::getCameraOffset(), Point(float(kMax), float(kMax))) << "a map of negative size: its far edge";
    node->removeFromParent(true);
}

TEST_F(BattleTest, AnEasingStepClosesFivePercentAndNeverPassesItsTarget) {
    auto node = platform::Node::create();
    node->setPosition(-100, 0);
    CameraView::setViewpointCenter({540, 160}, 1400, 800, *node, true);  // target x -300
    EXPECT_EQ(node->getPosition().x, -110);
    EXPECT_TRUE(CameraView::isFinish()) << "easing is no slide";
    for (int n = 0; n < 500; ++n) CameraView::setViewpointCenter({540, 160}, 1400, 800, *node, true);
    EXPECT_NEAR(node->getPosition().x, -300, 0.01);
    EXPECT_GE(node->getPosition().x, -300);
    EXPECT_EQ(CameraView::smoothXToY(-300, -100, 2), -100) << "clamped at the target from below";
    EXPECT_EQ(CameraView::smoothXToY(10, 0, 2), 0) << "and from above";
}

TEST_F(BattleTest, MovingGoesHalfTheDistanceClampedAndKeepsThePositiveCorner) {
    auto node = platform::Node::create();
    node->setPosition(-200, -50);
    CameraView::moveCamera({30, -10}, 1400, 800, *node);
    EXPECT_EQ(node->getPosition(), Point(-185, -55));
    EXPECT_EQ(CameraView::getCameraOffset(), Point(185, 55));
    CameraView::moveCamera({5000, 5000}, 1400, 800, *node);
    EXPECT_EQ(node->getPosition(), Point(0, 0));
    CameraView::moveCamera({-9000, -9000}, 400, 800, *node);
    EXPECT_EQ(node->getPosition(), Point(80, -480)) << "a narrow map hugs the right edge";
    EXPECT_EQ(CameraView::getCameraOffset(), Point(80, 480));
}

TEST_F(BattleTest, TheBattleLayersCameraIgnoresTheOriginAndACancelledCameraAndKeepsTheMapOnScreen) {
    auto* screen = begin(kFoe);
    settleFighters();
    screen->setPosition(-50, -20);
    screen->setCameraTo({0, 0}, false);
    EXPECT_TRUE(CameraView::isFinish()) << "(0, 0) asks for nothing";
    screen->setCameraTo({0, 5}, false);
    EXPECT_FALSE(CameraView::isFinish()) << "(0, 5) does";
    frames(16);
    screen->cancelCamera = true;
    screen->setCameraTo({700, 300}, false);
    EXPECT_TRUE(CameraView::isFinish());
    screen->cancelCamera = false;
    // The map is 800 points wide: x may not pass -320.
    screen->setPosition(-900, 30);
    screen->checkCamera();
    EXPECT_EQ(screen->getPosition(), Point(-320, 0));
    screen->setScale(2.0f);
    screen->setPosition(-2000, -900);
    screen->checkCamera();
    EXPECT_EQ(screen->getPosition(), Point(-1120, -480));
}

}  // namespace
}  // namespace tavix::battle::test
