// The dial ring: the needle set by touch within 60 degrees of the scale, the number as an
// elevation, the scale tilted with the slope through queued turns, and the element auras.

#include "battle/TurnFixture.h"

#include "battle/BackgroundCharInGame.h"

namespace tavix::battle::test {
namespace {

class DialRingTest : public TurnTest {};

TEST_F(DialRingTest, TheNeedleStartsAtThirtyAndTakesTouchesWithinSixtyDegreesOfTheScale) {
    BackgroundCharInGame ring(true);
    EXPECT_FLOAT_EQ(ring.getDegree(), 30);
    EXPECT_EQ(ring.angleNumber()->getString(), "30");
    EXPECT_FLOAT_EQ(ring.degreeDis(), -30);
    EXPECT_EQ(ring.queuedTurns() + ring.queuedNeedleTurns(), 0u) << "its own set-up queues nothing";
    // -50 - (-30) - 30 = -50: inside, it moves.
    EXPECT_TRUE(ring.moveAngleWithDegreeByTouch(50));
    EXPECT_FLOAT_EQ(ring.getDegree(), 50);
    EXPECT_EQ(ring.angleNumber()->getString(), "50");
    // -100 - (-50) - 50 = -100: outside, nothing moves.
    EXPECT_FALSE(ring.moveAngleWithDegreeByTouch(100));
    EXPECT_FLOAT_EQ(ring.getDegree(), 50);
}

TEST_F(DialRingTest, TheNumberReadsWholeDegreesAsAnElevation) {
    BackgroundCharInGame ring(true);
    const std::pair<float, const char*> cases[] = {{120, "60"}, {-135, "-45"}, {45.9f, "45"}, {-20.5f, "-20"}, {90, "90"}};
    for (const auto& [degrees, shown] : cases) {
        ring.setAngleNumber(degrees);
        EXPECT_EQ(ring.angleNumber()->getString(), shown) << degrees;
    }
}

TEST_F(DialRingTest, ASlopeTurnsTheScaleOverHalfASecondAndALevelGroundQueuesNothing) {
    auto ring = std::make_shared<BackgroundCharInGame>(true);
    scene->addChild(ring);
    ring->moveBackgroundWithDegree(0, 1);
    EXPECT_EQ(ring->backgroundDegree()->getRotation(), 0);
    EXPECT_EQ(ring->backgroundDegree()->numberOfRunningActions(), 0u) << "already at 0";
    ring->moveBackgroundWithDegree(10, 1);  // a slope of 10 stands the scale at -170
    EXPECT_EQ(ring->faceDir(), 1);
    frames(40);
    EXPECT_NEAR(ring->backgroundDegree()->getRotation(), -170, 0.01);
}

TEST_F(DialRingTest, AnElementTakesTheCirclesPlaceAndAnUnknownOneGivesItBack) {
    BackgroundCharInGame ring(false);
    EXPECT_EQ(ring.angleSprite(), nullptr) << "no dial asked for";
    for (const int code : {101, 102, 103, 104, 105}) {
        ring.setElement(code);
        EXPECT_FALSE(ring.background()->isVisible()) << code;
        EXPECT_EQ(ring.getChildren().size(), 2u) << code << ": the circle and one aura";
    }
    ring.setElement(7);
    EXPECT_TRUE(ring.background()->isVisible());
    EXPECT_EQ(ring.getChildren().size(), 1u);
}

}  // namespace
}  // namespace tavix::battle::test
