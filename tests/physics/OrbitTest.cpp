/*
 * Checks how a bullet's curved flight and a body's straight fall are computed, ended and played
 * back. In these tests setupOrbit fixes the path and searches for its end against the plans,
 * spheres and wind the world holds at that moment, so the world is filled first. The duration it
 * stores carries the outcome: -1 for a bullet that meets nothing, 0 for motion that is over at
 * once, otherwise seconds. getPos and getCollisionPos then read the path, while getNextPos steps a
 * clock along it.
 */
#include "TerrainArt.h"
#include "physics/SkarnelPhysicSystem.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(OrbitTest, StraightUpReachesItsApexAndFlightIsUnboundedWhenNothingIsHit) {
    SkarnelPhysicSystem world;
    OrbitBullet orbit;
    world.setupOrbit(orbit, Vector2(100, 100), Vector2(0, 1), 300);
    // Ay is the factor of t squared, half the real acceleration of -200. At 1.5 s the height is
    // 100 + 300 * 1.5 - 100 * 2.25 = 325, and the speed 300 - 200 * 1.5 is 0.
    EXPECT_EQ(orbit.Ay, -100);
    EXPECT_EQ(orbit.mDurationMove(), -1);
    Vector2 apex, velocity;
    world.getPos(orbit, &apex, 1.5f);
    EXPECT_EQ(apex, Vector2(100, 325));
    orbit.getVelocity(velocity, 1.5f);
    EXPECT_EQ(velocity, Vector2(0, 0));
    EXPECT_FALSE(world.getCollisionPos(orbit, &apex, &velocity));
}

TEST(OrbitTest, WindBendsTheShotAndTheEndIsTheLastFreeSample) {
    SkarnelPhysicSystem world;
    test::place(world, test::flatTerrain(1000, 200, 20));
    world.setWind(Vector2(40, -40));
    OrbitBullet orbit;
    world.setupOrbit(orbit, Vector2(100, 300), Vector2(0.6f, 0.8f), 150);
    // Wind is halved like gravity before it is added: 40 / 2 = 20 across and -100 - 40 / 2 = -120
    // down. After 0.5 s x is 100 + 90 * 0.5 + 20 * 0.25 = 150.
    EXPECT_EQ(world.mAcclerator(), Vector2(20, -120));
    Vector2 apex;
    orbit.getPos(apex, 0.5f);
    EXPECT_EQ(apex, Vector2(150, 330));

    const float flight = orbit.mDurationMove();
    ASSERT_GT(flight, 0);
    Vector2 end, endVelocity, next;
    ASSERT_TRUE(world.getCollisionPos(orbit, &end, &endVelocity));
    orbit.getPos(next, flight + OrbitBullet::kSearchStep);
    // The ground fills rows 0 to 19 and a point is tested against the row below it, so heights
    // from 20 up to 21 already count as a hit.
    EXPECT_GE(end.y(), 21) << "the last sample still stands above the ground";
    EXPECT_LT(next.y(), 21) << "the next one rests on the top solid row";
    EXPECT_NEAR(end.x(), 20 * flight * flight + 90 * flight + 100, 1e-3);
    EXPECT_NEAR(endVelocity.y(), -240 * flight + 120, 1e-3);
}

TEST(OrbitTest, ShotFromInsideTheShootersSphereEndsAtOnce) {
    SkarnelPhysicSystem world;
    GamePlayer shooter(Vector2(100, 100), 10, 10, 60, true);
    world.addPlayer(shooter);
    OrbitBullet orbit;
    world.setupOrbit(orbit, Vector2(100, 100), Vector2(1, 1), 200);
    // The search finds the starting point already inside the sphere, so no flight time is left.
    EXPECT_EQ(orbit.mDurationMove(), 0);
}

// With the wind cancelling gravity the shot flies level: it is tested against the plan it is
// in, hits the higher ground of the next plan, and without ground the search still ends.
TEST(OrbitTest, LevelShotMeetsTheNextPlanAndAnEndlessSearchIsBounded) {
    SkarnelPhysicSystem world;
    world.setWind(Vector2(0, 200));
    test::place(world, test::flatTerrain(100, 100, 10), Vector2(0, 0));
    test::place(world, test::flatTerrain(100, 100, 50), Vector2(100, 0));
    OrbitBullet orbit;
    world.setupOrbit(orbit, Vector2(50, 40), Vector2(1, 0), 100);
    Vector2 end;
    ASSERT_TRUE(world.getCollisionPos(orbit, &end, nullptr));
    // The second plan starts at x 100 and is solid up to height 50, above the shot at 40. One step
    // of 0.016 s at speed 100 covers 1.6, so the last free sample lies at 98.4 or beyond.
    EXPECT_GE(end.x(), 98.4f);
    EXPECT_LT(end.x(), 100);

    world.reset();
    // reset also clears the wind; without setting it again gravity would bend the shot.
    world.setWind(Vector2(0, 200));
    world.setupOrbit(orbit, Vector2(50, 40), Vector2(1, 0), 100);
    EXPECT_EQ(orbit.mDurationMove(), -1);
}

TEST(OrbitTest, FallLandsTwoRowsAboveTheFirstSolidRowBelow) {
    struct Case { float footY; float landing; float duration; };
    const Case cases[] = {
        {10, 10, 0},                  // resting on the ground
        {11, 11, 0},                  // one row above it
        {20, 11, 9 * 0.016f},
        {10.5f, 10, 0.5f * 0.016f},
    };
    for (const Case& c : cases) {
        SkarnelPhysicSystem world;
        test::place(world, test::flatTerrain(20, 40, 10));
        OrbitPlayer fall;
        world.setupOrbit(fall, Vector2(5, c.footY), Vector2(), 0);
        EXPECT_FLOAT_EQ(fall.y1, c.landing) << c.footY;
        // A fall takes 0.016 s per unit of height: from 20 down to 11 is 9 units, 0.144 s.
        EXPECT_FLOAT_EQ(fall.mDurationMove(), c.duration) << c.footY;
    }
}

TEST(OrbitTest, FallOverNothingEndsBelowTheWorld) {
    SkarnelPhysicSystem world;
    test::place(world, test::flatTerrain(20, 40, 10));
    OrbitPlayer fall;
    world.setupOrbit(fall, Vector2(30, 30), Vector2(), 0);
    // The plan ends at x 20 and the body is at 30, so the fall runs from 30 to the fixed floor at
    // -24, which is 54 units.
    EXPECT_EQ(fall.y1, -24);
    EXPECT_FLOAT_EQ(fall.mDurationMove(), 54 * 0.016f);
}

// A plan that is not under the body is skipped; the scan goes on to the plans after it.
TEST(OrbitTest, FallLooksAtEveryPlanUnderTheBody) {
    SkarnelPhysicSystem world;
    test::place(world, test::flatTerrain(20, 40, 30), Vector2(100, 0));
    test::place(world, test::flatTerrain(20, 40, 10), Vector2(0, 0));
    OrbitPlayer fall;
    world.setupOrbit(fall, Vector2(5, 30), Vector2(), 0);
    EXPECT_EQ(fall.y1, 11);
}

TEST(OrbitTest, ClockDeliversTheEndPointOnceThenReportsTheEnd) {
    SkarnelPhysicSystem world;
    test::place(world, test::flatTerrain(20, 40, 10));
    OrbitPlayer fall;
    world.setupOrbit(fall, Vector2(5, 20), Vector2(), 0);
    Vector2 position(-1, -1);
    // 0.072 s is 4.5 units of fall, so 20 becomes 15.5. The next call overshoots the 0.144 s
    // total, yet still returns true with the exact landing point; a caller that stopped one call
    // earlier would leave the body in the air.
    ASSERT_TRUE(world.getNextPos(fall, &position, 0.072f));
    EXPECT_FLOAT_EQ(position.y(), 15.5f);
    ASSERT_TRUE(world.getNextPos(fall, &position, 1));
    EXPECT_EQ(position, Vector2(5, 11));
    EXPECT_FALSE(world.getNextPos(fall, &position, 1));

    OrbitPlayer stays(false);
    world.setupOrbit(stays, Vector2(5, 30), Vector2(), 0);
    EXPECT_EQ(stays.mDurationMove(), 0);
    position.setYValue(-1, -1);
    EXPECT_FALSE(world.getNextPos(stays, &position, 0.016f));
    EXPECT_EQ(position, Vector2(-1, -1)) << "nothing written";

    OrbitBullet bullet;
    world.setupOrbit(bullet, Vector2(0, 100), Vector2(1, 0), 10);
    // The duration is set by hand to 2 s so that a step of 3 s runs past the end.
    bullet.setMDurationMove(2);
    EXPECT_TRUE(SkarnelPhysicSystem::getNextPosBullet(bullet, &position, 3));
    EXPECT_EQ(bullet.mTimeLastMove(), 3) << "the bullet clock is not clamped";
}

}  // namespace
}  // namespace tavix
