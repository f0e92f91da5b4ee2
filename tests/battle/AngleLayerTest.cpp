// The aiming dial: drags set the angle within the side's arc (and turn the character across
// 90 degrees), the needle eases there frame by frame, the ground's slope tilts it, walking turns
// it over, and it goes for good with its character.

#include "battle/TurnFixture.h"

#include <cmath>
#include <limits>

namespace tavix::battle::test {
namespace {

using platform::Point;

class AngleLayerTest : public TurnTest {
protected:
    // The dial's pivot on the screen, in engine points.
    static Point pivotOnScreen(BatleScreen& screen) {
        const Point pivot = screen.angleLayer()->needle()->getPosition();
        return screen.getPosition() + pivot * screen.getScale();
    }
    // A drag from the pivot's side out to `degrees` from it, then frames for the needle to settle.
    static void dragTo(BatleScreen& screen, int degrees, float length = 35) {
        const Point pivot = pivotOnScreen(screen);
        const double radians = degrees * M_PI / 180;
        down(1, pivot + Point(5, 5));
        moveTouch(1, pivot + Point(float(std::cos(radians) * length), float(std::sin(radians) * length)));
        up(1, pivot + Point(float(std::cos(radians) * length), float(std::sin(radians) * length)));
        frames(20);
    }
};

TEST_F(AngleLayerTest, ADragAimsWithinTheSidesArcAndTurnsTheCharacterAcrossTheVertical) {
    auto* screen = myTurn();
    auto* dial = screen->angleLayer();
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->getParent(), screen) << "on the battle layer, under the character";
    EXPECT_EQ(dial->touchRect().size, (platform::Size{80, 80}));
    const struct {
        int dragged, fires;
        bool left;
    } cases[] = {
        {45, 45, false}, {75, 60, false}, {300, 0, false}, {100, 120, true}, {200, 180, true}, {150, 150, true}, {30, 30, false},
    };
    for (const auto& c : cases) {
        dragTo(*screen, c.dragged);
        EXPECT_EQ(dial->getDegree(), c.fires) << "dragged to " << c.dragged;
        EXPECT_EQ(dial->isFaceLeft(), c.left) << c.dragged;
        EXPECT_EQ(fighterOf(kMe)->faceDir(), c.left ? 0 : 1) << c.dragged;
    }
    // The number reads the elevation on either side.
    dragTo(*screen, 150);
    EXPECT_EQ(dial->number()->getString(), "30");
}

TEST_F(AngleLayerTest, TheNeedleEasesAFifthOfTheGapAFrameAndSnapsTheLastFive) {
    auto* screen = myTurn();
    auto* dial = screen->angleLayer();
    std::vector<int> shown;
    dial->moveAngle(0, 60, true);
    shown.push_back(dial->nowAngle());
    while (dial->nowAngle() != dial->newAngle()) {
        dial->moveAngle(dial->nowAngle(), dial->newAngle(), true);
        shown.push_back(dial->nowAngle());
    }
    EXPECT_EQ(shown, (std::vector<int>{12, 21, 28, 34, 39, 43, 46, 48, 50, 52, 53, 54, 55, 60}));
}

TEST_F(AngleLayerTest, OnlyADragThatBeganInsideTheSquareAimsAndAFingerOnThePivotChangesNothing) {
    auto* screen = myTurn();
    auto* dial = screen->angleLayer();
    const Point pivot = pivotOnScreen(*screen);
    // Begun outside the 80 x 80 square: it does not aim.
    down(1, pivot + Point(60, 0));
    moveTouch(1, pivot + Point(60, 40));
    up(1, pivot + Point(60, 40));
    frames(20);
    EXPECT_EQ(dial->getDegree(), 0);
    EXPECT_FALSE(screen->firstTouchOnMainCharacter);
    // Begun inside: it keeps aiming once the finger leaves the square. The dragged needle shows
    // its dragging picture, three times its rest size, until the finger lifts.
    ASSERT_NE(dial->kimTextNormal(), nullptr);
    EXPECT_EQ(dial->needle()->getTexture(), dial->kimTextNormal());
    down(1, pivot + Point(5, 5));
    moveTouch(1, pivot + Point(70, 70));
    EXPECT_TRUE(screen->firstTouchOnMainCharacter);
    EXPECT_EQ(dial->needle()->getTexture(), dial->kimTextClick());
    EXPECT_FLOAT_EQ(dial->needle()->getScale(), AngleLayer::kDragScale);
    frames(20);
    EXPECT_EQ(dial->getDegree(), 45);
    // The finger right on the pivot points nowhere: the aim stays.
    moveTouch(1, pivot);
    frames(20);
    EXPECT_EQ(dial->getDegree(), 45);
    EXPECT_EQ(dial->newAngle(), 45);
    up(1, pivot);
    EXPECT_FALSE(screen->firstTouchOnMainCharacter);
    EXPECT_EQ(dial->needle()->getTexture(), dial->kimTextNormal());
    EXPECT_FLOAT_EQ(dial->needle()->getScale(), AngleLayer::kRestScale);
}

TEST_F(AngleLayerTest, TheGroundsSlopeTiltsTheRingAndAddsToTheFiringAngle) {
    auto* screen = myTurn();
    auto* dial = screen->angleLayer();
    auto* me = fighterOf(kMe);
    // The ground rises to the right by 10 degrees.
    me->player().mDirection().setYValue(float(std::cos(10 * M_PI / 180)), float(std::sin(10 * M_PI / 180)));
    dial->update(0);
    EXPECT_EQ(dial->deltaAngle(), -10);
    dial->moveAngle(60, 60, true);
    EXPECT_EQ(dial->getDegree(), 70);
    EXPECT_EQ(dial->number()->getString(), "70");
    dial->moveAngle(0, 0, true);
    EXPECT_EQ(dial->getDegree(), 10);
    // The left side under the same slope.
    dial->leftFace();
    dial->moveAngle(120, 120, false);
    EXPECT_EQ(dial->getDegree(), 130);
    EXPECT_EQ(dial->number()->getString(), "50");
    // A slope that is not a number (a place the physics could not work out) leaves the tilt.
    for (const float nan : {std::nanf(""), -std::nanf("")}) {
        me->player().mDirection().setYValue(nan, 1);
        dial->update(0);
        EXPECT_EQ(dial->deltaAngle(), -10);
        me->player().mDirection().setYValue(std::numeric_limits<float>::infinity(), nan);
        dial->update(0);
        EXPECT_EQ(dial->deltaAngle(), -10);
    }
}

TEST_F(AngleLayerTest, WalkingTurnsTheDialOverAndDeathRemovesItForGood) {
    auto* screen = myTurn();
    auto* dial = screen->angleLayer();
    dragTo(*screen, 30);
    ASSERT_EQ(dial->getDegree(), 30);
    auto* hud = hudOf(screen);
    down(1, middleOf(*hud->btnLeft()));
    frames(2);
    up(1, middleOf(*hud->btnLeft()));
    frames(20);
    EXPECT_TRUE(dial->isFaceLeft());
    EXPECT_EQ(dial->getDegree(), 150);
    EXPECT_EQ(dial->number()->getString(), "30");

    fighterOf(kMe)->handleDie();
    frames(1);
    EXPECT_TRUE(dial->isDead());
    EXPECT_EQ(dial->getParent(), nullptr);
    fighterOf(kMe)->handleReborn();
    frames(5);
    EXPECT_TRUE(dial->isDead()) << "it does not come back in this battle";
}

}  // namespace
}  // namespace tavix::battle::test
