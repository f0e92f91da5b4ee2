// Another player's walk replayed step by step through the walking physics, pushes and
// teleports.

#include "battle/BattleFixture.h"

namespace tavix::battle::test {
namespace {

TEST_F(BattleTest, AWalkIsReplayedOneStepAFrameAndEndsInTheStandPose) {
    auto* screen = begin(kFoe);
    settleFighters();
    auto* foe = fighterOf(kFoe);
    const float x = foe->player().mFootPosition().x();
    // Five steps left, three right: 5 + 1 + 3 + 1 + 1 frames of the walk, plus taking and removing.
    testing::deliver(fight::move(3, kBoard, kFoe, 0, 0, {{1, 5}, {2, 3}}));
    EXPECT_EQ(drain(), 13);
    EXPECT_EQ(foe->player().mFootPosition().x(), x - 2);
    EXPECT_EQ(foe->shooter()->animation_type(), ANIM_STAND);
    EXPECT_EQ(foe->faceDir(), 1);
    // A stretch of no steps takes a frame to drop; an empty walk ends standing.
    testing::deliver(fight::move(3, kBoard, kFoe, 0, 0, {{1, 0}, {1, 1}}));
    EXPECT_EQ(drain(), 6);
    EXPECT_EQ(foe->player().mFootPosition().x(), x - 3);
    testing::deliver(fight::move(3, kBoard, kFoe, 0, 0, {}));
    EXPECT_EQ(drain(), 3);
    EXPECT_EQ(foe->shooter()->animation_type(), ANIM_STAND);
    (void)screen;
}

TEST_F(BattleTest, AWalkWaitsWhileItsWalkerFallsAndGoesOnOnceHeHasLanded) {
    begin(kFoe);
    settleFighters();
    auto* foe = fighterOf(kFoe);
    foe->transformToPosX(600, 250, 600, 262);
    foe->resetOrbir();
    testing::deliver(fight::move(3, kBoard, kFoe, 0, 0, {{2, 4}}));
    frames(30);
    EXPECT_TRUE(foe->isDroping());
    EXPECT_EQ(foe->player().mFootPosition().x(), 600) << "no step while falling";
    drain();
    EXPECT_FALSE(foe->isDroping());
    EXPECT_EQ(foe->player().mFootPosition().x(), 604);
    EXPECT_NEAR(foe->player().mFootPosition().y(), kGround, 2);
}

TEST_F(BattleTest, APushTakesItsStepsInTheHurtPoseThenStandsWhereTheServerSays) {
    begin(kFoe);
    settleFighters();
    auto* foe = fighterOf(kFoe);
    testing::deliver(fight::push(3, kBoard, kFoe, 540, 101, 1, 3));
    frames(2);
    EXPECT_EQ(foe->shooter()->animation_type(), ANIM_DAMAGED);
    EXPECT_EQ(foe->player().mFootPosition().x(), 599);
    frames(2);
    EXPECT_EQ(foe->player().mFootPosition().x(), 597) << "three steps left, one a frame";
    frames(1);
    EXPECT_EQ(foe->player().mPosition(), Vector2(540, 101)) << "then the server's end point";
    EXPECT_EQ(drain(), 1);
    // A second push starts from its own count; one of no steps places at once.
    testing::deliver(fight::push(3, kBoard, kFoe, 560, 101, 2, 0));
    EXPECT_EQ(drain(), 3);
    EXPECT_EQ(foe->player().mPosition(), Vector2(560, 101));
}

TEST_F(BattleTest, ATeleportPlacesTheFighterAtOnceAndSlidesTheCameraThere) {
    auto* screen = begin(kFoe);
    settleFighters();
    testing::deliver(fight::teleport(kFoe, 120, kGround, 120, kGround + 12));
    frames(2);
    EXPECT_EQ(fighterOf(kFoe)->player().mFootPosition(), Vector2(120, kGround));
    EXPECT_FALSE(CameraView::isFinish()) << "a slide";
    frames(20);
    EXPECT_TRUE(CameraView::isFinish());
    EXPECT_EQ(screen->getPosition().x, 0) << "the left end of the map";
}

}  // namespace
}  // namespace tavix::battle::test
