/*
 * Covers the bookkeeping of the world and its basic geometry: registering and placing plans, the
 * point, box and bit tests, and how a body is tied to a plan and a collision sphere. A bit map is
 * registered first, which yields an index, and addPlan then uses that index to place it. Bodies
 * look up their plan when they are added, so plans come first. The tests pin the edge rules, such
 * as which border counts as inside, that the movement and flight code builds on.
 */
#include "TerrainArt.h"
#include "physics/SkarnelPhysicSystem.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(WorldTest, RegistrationIndexesStartAgainAfterCleaning) {
    SkarnelPhysicSystem world;
    EXPECT_EQ(world.registerPlan(BitVector::allocate(4), 2, 2), 0);
    EXPECT_EQ(world.registerPlan(BitVector::allocate(4), 2, 2), 1);
    // Explosions are numbered apart from plans, so the first one gets 0 even though two plans
    // exist.
    EXPECT_EQ(world.registerExplosion(BitVector::allocate(4), 2, 2), 0);
    world.cleanRegistry();
    EXPECT_EQ(world.registeredPlanCount(), 0);
    EXPECT_EQ(world.registerPlan(BitVector::allocate(4), 2, 2), 0);
    EXPECT_EQ(world.registerExplosion(BitVector::allocate(4), 2, 2), 0);
}

TEST(WorldTest, PlacedPlanBoundsUseWholeHalves) {
    struct Case { int width, height; Vector2 centre; Vector2 lower, upper; };
    const Case cases[] = {
        {1000, 600, {500, 300}, {50, 20}, {1050, 620}},
        {999, 600, {499, 300}, {50, 20}, {50 + 998, 620}},  // odd width: one column short
    };
    for (const Case& c : cases) {
        SkarnelPhysicSystem world;
        // One bit per cell, multiplied in 64 bits so that a large plan cannot overflow int.
        const int index = world.registerPlan(BitVector::allocate(std::int64_t{c.width} * c.height),
                                             c.width, c.height);
        world.addPlan(index, Vector2(50, 20), c.centre);
        ASSERT_EQ(world.mListPlan().size(), 1u);
        const BitmapVolume& plan = *world.mListPlan().front();
        EXPECT_EQ(plan.lowerBound, c.lower);
        // The upper bound is the lower one plus twice the centre: 50 + 2 * 499 = 1048 for width
        // 999, while width still holds 999.
        EXPECT_EQ(plan.upperBound, c.upper);
        EXPECT_FALSE(plan.dirty);
        EXPECT_EQ(plan.width, c.width);
    }
    SkarnelPhysicSystem world;
    world.addPlan(0, Vector2(), Vector2());
    EXPECT_TRUE(world.mListPlan().empty()) << "an unregistered index places nothing";
}

TEST(WorldTest, PointAndBitTests) {
    const Vector2 lower(50, 20), upper(1050, 620);
    // The volume is half open: its lower edge belongs to it and its upper edge does not, so a
    // point on the border of two adjoining plans is in just one. The upper corner is passed first.
    EXPECT_TRUE(SkarnelPhysicSystem::isInsideVolume(upper, lower, Vector2(50, 20)));
    EXPECT_FALSE(SkarnelPhysicSystem::isInsideVolume(upper, lower, Vector2(1050, 100)));
    EXPECT_FALSE(SkarnelPhysicSystem::isInsideVolume(upper, lower, Vector2(100, 620)));

    BitmapVolume plan;
    plan.width = 4;
    plan.height = 6;
    // Bits are stored column by column, so the index is x * height + (y - 1) = 14. Positions
    // without a row below or outside the plan give -1, which BitVector::get reads as clear.
    EXPECT_EQ(SkarnelPhysicSystem::getIndext(plan, 2, 3), 2 * 6 + 2) << "a foot rests on the row below";
    EXPECT_EQ(SkarnelPhysicSystem::getIndext(plan, 2, 0), -1);
    EXPECT_EQ(SkarnelPhysicSystem::getIndext(plan, 4, 3), -1);
    EXPECT_EQ(SkarnelPhysicSystem::getIndext(plan, -1, 3), -1);
    EXPECT_EQ(SkarnelPhysicSystem::getIndext(plan, 0, 7), -1);

    SphereVolume sphere;
    // sRadius holds the squared radius, 25 for a radius of 5. The point (3, 3.9) gives 24.21 and
    // is inside; (3, 4) gives exactly 25 and is not.
    sphere.sRadius = 25;
    sphere.lowerBound = Vector2(-5, -5);
    sphere.upperBound = Vector2(5, 5);
    EXPECT_TRUE(SkarnelPhysicSystem::isInsideVolumeWithSphere(sphere, Vector2(3, 3.9f)));
    EXPECT_FALSE(SkarnelPhysicSystem::isInsideVolumeWithSphere(sphere, Vector2(3, 4)))
        << "exactly on the radius is outside";

    EXPECT_TRUE(SkarnelPhysicSystem::isCollapse(Vector2(2, 2), Vector2(0, 0), Vector2(3, 3), Vector2(1, 1)));
    EXPECT_FALSE(SkarnelPhysicSystem::isCollapse(Vector2(1, 2), Vector2(0, 0), Vector2(3, 3), Vector2(1, 1)))
        << "boxes that only touch do not overlap";
}

TEST(WorldTest, PointInsideBitMapReadsThePointsOwnRow) {
    SkarnelPhysicSystem world;
    const auto plan = test::place(world, test::flatTerrain(4, 4, 2), Vector2(10, 10));
    // Height 11.9 is row 1 of the plan, the top solid one, and 12 is row 2. Unlike getIndext, this
    // test does not shift down by one row.
    EXPECT_TRUE(SkarnelPhysicSystem::isInsideVolumeWithBitMap(*plan, Vector2(11.5f, 11.9f)));
    EXPECT_FALSE(SkarnelPhysicSystem::isInsideVolumeWithBitMap(*plan, Vector2(11.5f, 12)));
    // An offset of -0.5 cast to int would become column 0, which is solid, so the bounds must be
    // tested before the cast.
    EXPECT_FALSE(SkarnelPhysicSystem::isInsideVolumeWithBitMap(*plan, Vector2(9.5f, 10)));
}

TEST(WorldTest, BodyTakesThePlanUnderItsFootOrKeepsTheEmptyPlan) {
    SkarnelPhysicSystem world;
    // The raw pointer is used for comparison; the world's list keeps the plan alive until reset.
    const BitmapVolume* plan = test::place(world, test::flatTerrain(20, 20, 5), Vector2(100, 0)).get();
    GamePlayer onPlan(Vector2(110, 15), 8, 10, 60, true);
    GamePlayer beside(Vector2(10, 15), 8, 10, 60, true);
    // The foot lies 10 below the centre, the third constructor argument.
    EXPECT_EQ(onPlan.mFootPosition(), Vector2(110, 5));
    world.addPlayer(onPlan);
    world.addPlayer(beside);
    EXPECT_EQ(onPlan.mCurrentPlan().get(), plan);
    ASSERT_NE(beside.mCurrentPlan(), nullptr);
    EXPECT_EQ(beside.mCurrentPlan()->width, 0) << "the empty plan";
    EXPECT_EQ(world.mListSphere().size(), 2u);
    // The list shares the sphere with the body, so a later move of the body shows in the world
    // too.
    EXPECT_EQ(world.mListSphere().front(), onPlan.collisionVolume());

    world.setWind(Vector2(3, 4));
    world.reset();
    EXPECT_EQ(world.mWind(), Vector2());
    EXPECT_TRUE(world.mListSphere().empty());
    EXPECT_EQ(onPlan.mCurrentPlan(), nullptr) << "a removed plan is no plan, never a dangling one";
}

TEST(WorldTest, CentreSitsOffTheFootAlongTheGroundNormal) {
    struct Case { Vector2 direction; Vector2 centre; };
    const Case cases[] = {
        {{-1, 0}, {10, 15}},          // flat ground, direction towards smaller x
        {{1, 0}, {10, 15}},           // flat ground while falling
        {{0, 0}, {10, 10}},           // no slope: the centre sits on the foot
        {{-0.6f, -0.8f}, {6, 13}},    // ground rising to the right: normal (-0.8, 0.6)
    };
    // The centre is the foot plus 5 times the normal, which is the direction turned a quarter and
    // kept pointing up. For (-0.6, -0.8) the normal is (-0.8, 0.6), so (10, 10) moves by (-4, 3)
    // to (6, 13).
    for (const Case& c : cases) {
        GamePlayer body(Vector2(0, 0), 8, 5, 60, true);
        body.setFootPosition(Vector2(10, 10));
        body.mDirection().set(c.direction);
        body.refreshPositionCenter();
        EXPECT_NEAR(body.mPosition().x(), c.centre.x(), 1e-5);
        EXPECT_NEAR(body.mPosition().y(), c.centre.y(), 1e-5);
        EXPECT_EQ(body.collisionVolume()->center, body.mPosition());
        // The sphere must follow the centre, with its box reaching 8, the second constructor
        // argument, above it.
        EXPECT_NEAR(body.collisionVolume()->upperBound.y(), c.centre.y() + 8, 1e-5);
    }
}

}  // namespace
}  // namespace tavix
