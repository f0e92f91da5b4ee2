// The battle layer's points under a moved camera: a screen point less the layer's position, the
// layer's touch test against its rectangle moved by the camera's offset, and the zoom about a map
// point that the camera then keeps on the map.

#include "battle/BattleFixture.h"

#include "platform/engine/Touch.h"

#include <functional>

namespace tavix::battle::test {
namespace {

using platform::Point;

class BattleLayerPointsTest : public BattleTest {
protected:
    static platform::Touch touchAt(Point engine) { return platform::Touch(1, {engine.x, 320 - engine.y}); }
};

TEST_F(BattleLayerPointsTest, ScreenPointsAndTouchesFollowTheMovedCamera) {
    auto* screen = begin(kFoe);
    settleFighters();
    const struct {
        const char* how;
        std::function<void()> move;      // the camera's move, from the layer at (0, 0)
        Point layer;                     // where the layer then is
        Point offset;                    // the camera's offset then
        Point inside, outside;           // a touch on the layer's moved rectangle, and one beside it
    } cases[] = {
        // The map is 800 x 400: centring on (600, 300) shows its top-right corner.
        {"a slide, ended", [&] { CameraView::setViewpointCenter({600, 300}, 800, 400, *screen, false); frames(16); },
         {-320, -80}, {320, 80}, {10, 10}, {-1, 10}},
        // One easing step goes 5 % of the way, while the offset names the target already.
        {"one easing step", [&] { CameraView::setViewpointCenter({600, 300}, 800, 400, *screen, true); },
         {-16, -4}, {320, 80}, {400, 200}, {10, 10}},
        // Moving keeps the offset as the position's size: the rectangle stays on the screen.
        {"a move", [&] { CameraView::moveCamera({-100, -40}, 800, 400, *screen); }, {-50, -20}, {50, 20}, {470, 310}, {480, 100}},
        // A map narrower than the screen hugs its right edge; the offset is then the position itself.
        {"a move on a narrow map", [&] { CameraView::moveCamera({-9000, 0}, 400, 400, *screen); }, {80, 0}, {80, 0},
         {200, 100}, {100, 100}},
    };
    for (const auto& c : cases) {
        screen->stopAllActions();
        screen->setPosition(0, 0);
        c.move();
        ASSERT_EQ(screen->getPosition(), c.layer) << c.how;
        ASSERT_EQ(CameraView::getCameraOffset(), c.offset) << c.how;
        EXPECT_EQ(screen->convertWithCamera(c.inside), c.inside - c.layer) << c.how;
        EXPECT_TRUE(screen->isTouchedBy(touchAt(c.inside))) << c.how;
        EXPECT_FALSE(screen->isTouchedBy(touchAt(c.outside))) << c.how;
    }
}

TEST_F(BattleLayerPointsTest, AZoomKeepsItsMapPointInPlaceWithinTheLimitsAndTheMapsEdges) {
    auto* screen = begin(kFoe);
    settleFighters();
    const Point centre{300, 200};  // a map point
    const struct {
        float scale;
        float scaled;  // the layer's scale after
        Point layer;   // and its position
    } cases[] = {
        {1.5f, 1.5f, {-250, -150}},  // (300, 200) still shows at (200, 150)
        {3.0f, 2.0f, {-400, -250}},  // kept at the largest zoom
        {0.5f, 0.75f, {-25, 20}},    // kept at the smallest; the map, 300 high, then hugs the top
    };
    for (const auto& c : cases) {
        screen->setScale(1);
        screen->setPosition(-100, -50);
        screen->scale(c.scale, centre);
        EXPECT_FLOAT_EQ(screen->getScale(), c.scaled) << c.scale;
        EXPECT_EQ(screen->getPosition(), c.layer) << c.scale;
        EXPECT_EQ(CameraView::getCameraOffset(), Point(-c.layer.x, std::abs(c.layer.y))) << c.scale;
    }
}

}  // namespace
}  // namespace tavix::battle::test
