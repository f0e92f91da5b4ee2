/*
 * Checks how explosion masks carve collision terrain in the physics world. Terrain is placed
 * first, a mask is registered next, and processExplosion then carves with that mask by its index.
 * One test replays a list of cases from the data folder and compares whole terrains, while the
 * others build small terrains in code and look at single points or at the plan's dirty flag. Each
 * test has a world of its own.
 */
#include "TerrainArt.h"
#include "physics/CollisionMapFile.h"
#include "physics/SkarnelPhysicSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace tavix {
namespace {

using test::place;
using test::terrainFromArt;

const std::string kData = TAVIX_TEST_DATA_DIR;

// A missing or damaged fixture is recorded as a failure and an empty map is returned, so the
// caller can go on. ASSERT_TRUE cannot be used here, since it needs a function that returns void.
CollisionMap loadFixture(const std::string& name) {
    std::optional<CollisionMap> map = CollisionMapFile::load(kData + "/" + name);
    EXPECT_TRUE(map.has_value()) << name;
    return map ? *map : CollisionMap{};
}

// The encoded form holds the size as well as the bits, so one comparison also catches a plan of
// the wrong width or height.
std::vector<std::uint8_t> planBytes(const BitmapVolume& plan) {
    return CollisionMapFile::encode(plan.width, plan.height, plan.pData.get());
}

// Golden vectors: terrain, carves and the terrain expected after them, computed point by
// point by the fixture generator. Any change that alters carved terrain fails here.
TEST(CarveTest, GoldenTerrainAfterCarves) {
    std::ifstream list(kData + "/golden.txt");
    ASSERT_TRUE(list);
    std::string line;
    int cases = 0;
    SkarnelPhysicSystem world;
    std::string expectedFile;
    std::string caseName;
    // A case has no closing line in the list: its carves end where the next case begins or the
    // file ends. The empty name skips the call made before the first case.
    const auto check = [&] {
        if (caseName.empty()) return;
        const CollisionMap expected = loadFixture(expectedFile);
        EXPECT_EQ(planBytes(*world.mListPlan().front()),
                  CollisionMapFile::encode(expected.width, expected.height, expected.bits.get()))
            << caseName;
    };
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "case") {
            // Must run before the names are read below. The lambda sees the variables themselves,
            // and would otherwise compare the old terrain with the new case's file.
            check();
            std::string input;
            float x, y;
            words >> caseName >> input >> expectedFile >> x >> y;
            // One world serves all the cases, so both the placed plans and the registered
            // templates of the last case go before the new terrain is placed.
            world.reset();
            world.cleanRegistry();
            const CollisionMap terrain = loadFixture(input);
            place(world, {terrain.width, terrain.height, terrain.bits}, Vector2(x, y));
            ++cases;
        } else if (kind == "carve") {
            std::string maskName;
            float x, y, centreX, centreY, scale;
            words >> maskName >> x >> y >> centreX >> centreY >> scale;
            // Clears the registered masks but not the placed terrain, so several carves in one
            // case add up on the same plan.
            world.cleanRegistry();
            const CollisionMap mask = loadFixture(maskName);
            const int index = world.registerExplosion(mask.bits, mask.width, mask.height);
            // Scale 1 takes the call without a scale, so the list covers both overloads.
            if (scale == 1.0f) {
                world.processExplosion(index, Vector2(x, y), Vector2(centreX, centreY));
            } else {
                world.processExplosion(index, Vector2(x, y), Vector2(centreX, centreY),
                                                          scale);
            }
        }
    }
    check();
    // An empty list would otherwise pass without having compared anything.
    EXPECT_GE(cases, 1);
}

TEST(CarveTest, FirstCarveCopiesTheBitsAndLeavesTheTemplateIntact) {
    SkarnelPhysicSystem world;
    const test::Terrain terrain = test::flatTerrain(16, 8, 8);
    const auto plan = place(world, terrain);
    const test::Terrain mask = terrainFromArt({"##", "##"});
    world.registerExplosion(mask.bits, mask.width, mask.height);
    // A copy of the template's 16 bytes (16 columns of 8 bits), taken before the carve so that a
    // write through the shared bits would show.
    const std::vector<std::uint8_t> before(terrain.bits.get(), terrain.bits.get() + 16);

    // The 2 x 2 mask is centred on the point and covers (3, 3) to (5, 5), upper edge excluded:
    // columns and rows 3 and 4 go, column 5 stays.
    world.processExplosion(0, Vector2(4, 4), Vector2());
    ASSERT_TRUE(plan->dirty);
    EXPECT_NE(plan->pData, terrain.bits);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), terrain.bits.get())) << "template untouched";
    EXPECT_FALSE(plan->solid(3, 3));
    EXPECT_FALSE(plan->solid(4, 4));
    EXPECT_TRUE(plan->solid(5, 4));

    // A placed plan shares the template's bits until its first carve, which gives it a copy of its
    // own. Copying again on each carve would change this address.
    const std::uint8_t* copy = plan->pData.get();
    world.processExplosion(0, Vector2(10, 4), Vector2());
    EXPECT_EQ(plan->pData.get(), copy) << "the second carve reuses the private copy";
    EXPECT_FALSE(plan->solid(9, 3));
}

TEST(CarveTest, MaskPartlyOutsideThePlanCarvesOnlyTheOverlap) {
    SkarnelPhysicSystem world;
    const auto plan = place(world, test::flatTerrain(8, 8, 8));
    const test::Terrain mask = test::flatTerrain(4, 4, 4);
    world.registerExplosion(mask.bits, mask.width, mask.height);
    // Only the mask's upper right quarter, its columns and rows 2 and 3, falls on the plan and
    // clears the points 0 and 1 each way.
    world.processExplosion(0, Vector2(0, 0), Vector2());  // box (-2, -2)..(2, 2)
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(plan->solid(column, row), !(column < 2 && row < 2)) << column << "," << row;
        }
    }
}

TEST(CarveTest, BoxTouchingOnlyAnEdgeIsSkipped) {
    SkarnelPhysicSystem world;
    const auto plan = place(world, test::flatTerrain(8, 8, 8));
    const test::Terrain mask = test::flatTerrain(4, 4, 4);
    world.registerExplosion(mask.bits, mask.width, mask.height);
    // The box runs from x = -4 to 0 and the plan starts at 0, so they share an edge but no point.
    // The plan must not even be given its private copy.
    world.processExplosion(0, Vector2(-2, 4), Vector2());  // box ends at x = 0
    EXPECT_FALSE(plan->dirty);
}

TEST(CarveTest, UnknownMaskOrEmptyCraterCarvesNothing) {
    SkarnelPhysicSystem world;
    const auto plan = place(world, test::flatTerrain(8, 8, 8));
    const test::Terrain mask = test::flatTerrain(4, 4, 4);
    world.registerExplosion(mask.bits, mask.width, mask.height);
    // One mask is registered, so 0 is the only valid index: 3 lies past the end and -1 before the
    // start.
    world.processExplosion(3, Vector2(4, 4), Vector2());
    world.processExplosion(-1, Vector2(4, 4), Vector2(), 1.5f);
    // 4 * 0.2 is 0.8, which is cut to 0. Rounding up would leave a crater of one point.
    world.processExplosion(0, Vector2(4, 4), Vector2(), 0.2f);  // 0 x 0 crater
    world.processExplosion(0, Vector2(4, 4), Vector2(), -1);
    EXPECT_FALSE(plan->dirty);
}

}  // namespace
}  // namespace tavix
