/*
 * Tests walking one column at a time over terrain built from column heights, and the slope and
 * height queries made on that terrain. A Walker sets up a world with one plan and one body, and
 * the tests then call move, which answers 1 for a step, 0 for blocked and -1 when the body loses
 * its ground. Results are read back in plan coordinates. On -1 the body has no current plan, and
 * where a fall was started its orbit holds the landing height.
 */
#include "TerrainArt.h"
#include "physics/SkarnelPhysicSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix {
namespace {

// A plan whose column c is solid from row 0 up to heights[c] - 1.
test::Terrain columns(const std::vector<int>& heights, int planHeight) {
    // Each height must be at most planHeight, or the row index below would run under zero.
    std::vector<std::string> rows(static_cast<std::size_t>(planHeight), std::string(heights.size(), '.'));
    for (std::size_t column = 0; column < heights.size(); ++column) {
        for (int row = 0; row < heights[column]; ++row) {
            rows[static_cast<std::size_t>(planHeight - 1 - row)][column] = '#';
        }
    }
    return test::terrainFromArt(rows);
}

// The plan sits at (100, 50) rather than at the origin, so code that mixes up world and plan
// coordinates fails.
struct Walker {
    SkarnelPhysicSystem world;
    std::shared_ptr<BitmapVolume> plan;
    GamePlayer body{Vector2(), 8, 10, 60, true};
    Walker(const test::Terrain& terrain, int column, int footHeight) {
        plan = test::place(world, terrain, Vector2(100, 50));
        // The foot is placed before addPlayer because that call picks the plan under the foot.
        body.setFootPosition(Vector2(float(100 + column), float(50 + footHeight)));
        world.addPlayer(body);
    }
    Vector2 footInPlan() const {
        return Vector2(body.mFootPosition().x() - 100, body.mFootPosition().y() - 50);
    }
};

TEST(WalkingTest, StepUpToThreeRowsClimbsFourBlocksFourDownFalls) {
    struct Case { const char* name; int nextColumnHeight; int result; int footHeight; };
    // The foot rests on ground 10 rows high (foot height 10) and steps right.
    const Case cases[] = {
        {"level ground ends one row up", 10, 1, 11},
        {"rise of one", 11, 1, 12},
        {"rise of three", 13, 1, 14},
        {"rise of four blocks", 14, 0, 10},
        {"drop of one", 9, 1, 9},
        {"drop of three", 7, 1, 7},
        {"drop of four falls", 6, -1, 10},
    };
    for (const Case& c : cases) {
        Walker walker(columns({10, 10, 10, c.nextColumnHeight, c.nextColumnHeight, 10}, 20), 2, 10);
        EXPECT_EQ(walker.world.move(walker.body, 1), c.result) << c.name;
        // A blocked body stays in column 2. A falling one has already moved to column 3, at its
        // old height.
        const int column = c.result == 0 ? 2 : 3;
        EXPECT_EQ(walker.footInPlan(), Vector2(float(column), float(c.footHeight))) << c.name;
        if (c.result == -1) {
            EXPECT_EQ(walker.body.mCurrentPlan(), nullptr) << c.name;
            // The column is 6 rows high, so its top solid row is 5 and the fall ends at plan
            // height 7, world height 57.
            EXPECT_FLOAT_EQ(walker.body.orbit().y1, 50 + 7) << "lands two rows above the ground top";
        }
    }
}

TEST(WalkingTest, LevelGroundBobsAndZeroVelocityGoesLeft) {
    Walker walker(test::flatTerrain(12, 20, 10), 5, 10);
    // From 10 a level step ends at 11. From 11 the same ground counts as a drop of one and ends at
    // 10, so the height alternates.
    const float expected[] = {11, 10, 11, 10};
    for (float height : expected) {
        ASSERT_EQ(walker.world.move(walker.body, 2.5f), 1);
        EXPECT_EQ(walker.footInPlan().y(), height);
    }
    // Four steps at velocity 2.5 lead from column 5 to 9: the velocity gives the direction, not
    // the distance.
    EXPECT_EQ(walker.footInPlan().x(), 9);
    ASSERT_EQ(walker.world.move(walker.body, 0), 1);
    EXPECT_EQ(walker.footInPlan().x(), 8);
}

TEST(WalkingTest, SteppingOffThePlanFallsAndTheNextStepFindsNoPlan) {
    Walker walker(test::flatTerrain(6, 20, 10), 5, 10);
    EXPECT_EQ(walker.world.move(walker.body, 1), -1);
    EXPECT_EQ(walker.footInPlan(), Vector2(6, 10));
    EXPECT_EQ(walker.body.mCurrentPlan(), nullptr);
    // The first step cleared the current plan and column 6 is past the edge, so this call has
    // nothing to stand on and leaves the foot alone.
    EXPECT_EQ(walker.world.move(walker.body, 1), -1) << "no placed plan contains the foot";
    EXPECT_EQ(walker.footInPlan(), Vector2(6, 10));
}

TEST(WalkingTest, BodyOnTheEmptyPlanStartsToFall) {
    SkarnelPhysicSystem world;
    GamePlayer body(Vector2(10, 30), 8, 10, 60, true);
    world.addPlayer(body);
    EXPECT_EQ(world.move(body, 1), -1);
    EXPECT_EQ(body.mCurrentPlan(), nullptr);
    EXPECT_FLOAT_EQ(body.orbit().y1, -24);
}

TEST(WalkingTest, SlopeOnFlatGroundAndOnAPillar) {
    Walker flat(test::flatTerrain(20, 30, 10), 10, 10);
    flat.world.setUpdirection(flat.body);
    // The ground is sampled 4 columns to either side of the foot at x 110. The direction runs from
    // mA2 to mA1, so level ground gives (-1, 0).
    EXPECT_EQ(flat.body.mA1(), Vector2(106, 60));
    EXPECT_EQ(flat.body.mA2(), Vector2(114, 60));
    EXPECT_EQ(flat.body.mDirection(), Vector2(-1, 0));

    // A pillar 15 rows high on ground 2 rows high: both samples lie 13 rows down.
    std::vector<int> heights(20, 2);
    heights[10] = 15;
    Walker pillar(columns(heights, 30), 10, 15);
    // A preset value shows that the zero direction is written and not just left over.
    pillar.body.mDirection().setYValue(5, 5);
    pillar.world.setUpdirection(pillar.body);
    EXPECT_EQ(pillar.body.mA1().x(), 106);
    EXPECT_LT(pillar.body.mA1().y(), 65 - 9) << "kept as measured; replaced only for the direction";
    EXPECT_EQ(pillar.body.mDirection(), Vector2(0, 0));
    pillar.body.refreshPositionCenter();
    // With no direction there is no normal to move along, so the centre falls onto the foot.
    EXPECT_EQ(pillar.body.mPosition(), pillar.body.mFootPosition());

    // A steady climb of one row per column.
    std::vector<int> ramp;
    // The foot column is 15 high, with 11 and 19 four columns to the left and right, so both parts
    // of the direction are negative.
    for (int column = 0; column < 20; ++column) ramp.push_back(5 + column);
    Walker climb(columns(ramp, 40), 10, 15);
    climb.world.setUpdirection(climb.body);
    EXPECT_LT(climb.body.mDirection().x(), 0);
    EXPECT_LT(climb.body.mDirection().y(), 0) << "towards smaller x the ground goes down";
}

TEST(WalkingTest, GroundHeightRisesOnlyTowardsANeighbourTwoRowsHigher) {
    struct Case { int neighbourHeight; float expected; };
    const Case cases[] = {{6, 5}, {7, 5 + 0.4f}};
    for (const Case& c : cases) {
        SkarnelPhysicSystem world;
        const auto plan = test::place(world, columns({5, 5, 5, 5, c.neighbourHeight}, 12));
        // Column 4, three columns from the queried one, is the only one that differs: one row more
        // changes nothing, two rows more add 0.4.
        EXPECT_FLOAT_EQ(SkarnelPhysicSystem::getYOnPlan(*plan, 1.5f, 5.2f), c.expected);
        EXPECT_FLOAT_EQ(SkarnelPhysicSystem::getYOnPlan(*plan, 1, 3), c.expected) << "from inside the ground";
    }
    struct ChangeCase { int x, y, answer; };
    SkarnelPhysicSystem world;
    const auto plan = test::place(world, columns({5, 4, 3, 8, 2}, 12));
    // Columns -1 and 5 lie outside the plan and answer 2, but so do some points inside it, so 2
    // alone does not mean outside. At (0, 5) the foot rests right on its ground, which gives 0; at
    // (1, 5) the ground is one row lower, which gives -1.
    const ChangeCase changes[] = {{-1, 5, 2}, {5, 5, 2}, {0, 0, -1}, {0, 1, -2}, {0, 11, 1},
                                  {0, 5, 0}, {1, 5, -1}, {2, 5, 2}, {3, 5, 1}, {3, 7, 2}};
    for (const ChangeCase& c : changes) {
        EXPECT_EQ(SkarnelPhysicSystem::Change(*plan, c.x, c.y), c.answer) << c.x << "," << c.y;
    }
    EXPECT_EQ(SkarnelPhysicSystem::sign(0), 1);
    EXPECT_EQ(SkarnelPhysicSystem::sign(-0.5f), -1);
}

}  // namespace
}  // namespace tavix
