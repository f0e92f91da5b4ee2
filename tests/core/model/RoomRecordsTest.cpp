/*
 * Checks how a map turns the layers it receives into drawing and collision layers, and how map
 * lists are ordered. Layers at depth 0 are terrain and are split in two, while the others pass
 * through unchanged. The lookup functions then find the terrain halves and the middle background
 * in the resulting list, and return null when there is none.
 */
#include "core/model/RoomRecords.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

namespace tavix {
namespace {

MapPlan layer(std::int32_t id, std::int32_t depth, std::int32_t x = 0, std::int32_t y = 0) {
    MapPlan plan;
    plan.setImgID(id);
    plan.setPosZ(depth);
    plan.setPosX(x);
    plan.setPosY(y);
    return plan;
}

// Flattens the layers to tuples of id, depth, x and y, so one comparison checks content and order
// together.
std::vector<std::tuple<int, int, int, int>> idsDepthsAndPositions(const Map& map) {
    std::vector<std::tuple<int, int, int, int>> out;
    for (const auto& plan : map.plans()) out.emplace_back(plan.imgID(), plan.posZ(), plan.posX(), plan.posY());
    return out;
}

TEST(RoomRecordsTest, TerrainLayersAreSplitIntoCollisionAndColourHalves) {
    Map map;
    map.setReceivedPlans({layer(7, 2), layer(8, 0, 40, 60), layer(9, -1)});

    using Row = std::tuple<int, int, int, int>;
    // Layer 8 at depth 0 becomes two entries at the same position: the collision half with the
    // negated id -8, then the colour half with 8. The order of the received layers is kept.
    EXPECT_EQ(idsDepthsAndPositions(map),
              (std::vector<Row>{{7, 2, 0, 0}, {-8, 0, 40, 60}, {8, 0, 40, 60}, {9, -1, 0, 0}}));
    ASSERT_NE(map.terrainCollisionPlan(), nullptr);
    EXPECT_EQ(map.terrainCollisionPlan()->imgID(), -8);
    ASSERT_NE(map.terrainColourPlan(), nullptr);
    EXPECT_EQ(map.terrainColourPlan()->imgID(), 8);
    ASSERT_NE(map.middleBackgroundPlan(), nullptr);
    EXPECT_EQ(map.middleBackgroundPlan()->imgID(), 9);
}

TEST(RoomRecordsTest, EveryTerrainLayerGetsItsCollisionHalfAndOtherLayersNone) {
    Map map;
    map.setReceivedPlans({layer(3, 0), layer(4, 0), layer(5, 1)});
    using Row = std::tuple<int, int, int, int>;
    EXPECT_EQ(idsDepthsAndPositions(map),
              (std::vector<Row>{{-3, 0, 0, 0}, {3, 0, 0, 0}, {-4, 0, 0, 0}, {4, 0, 0, 0}, {5, 1, 0, 0}}));
    EXPECT_EQ(map.terrainCollisionPlan()->imgID(), -3);  // the first terrain layer is the terrain
    // The remaining layer has depth 1, which does not make it a middle background, whereas depth
    // -1 did in the test above.
    EXPECT_EQ(map.middleBackgroundPlan(), nullptr);

    Map rebuilt = map;
    rebuilt.setReceivedPlans({layer(6, 2)});  // a new layer list replaces the old one
    EXPECT_EQ(rebuilt.plans().size(), 1u);
    // The copied map had terrain at first. After the new list, no lookup may still answer from the
    // old layers.
    EXPECT_EQ(rebuilt.terrainCollisionPlan(), nullptr);
    EXPECT_EQ(rebuilt.terrainColourPlan(), nullptr);

    // The lowest id cannot be negated: that layer stands alone, and nothing overflows.
    rebuilt.setReceivedPlans({layer(std::numeric_limits<std::int32_t>::min(), 0)});
    // The lowest 32-bit value is -2147483648, and its positive counterpart is one more than the
    // largest value.
    EXPECT_EQ(idsDepthsAndPositions(rebuilt), (std::vector<Row>{{std::numeric_limits<std::int32_t>::min(), 0, 0, 0}}));
}

TEST(RoomRecordsTest, MapListsSortByLevelThenId) {
    auto map = [](std::int32_t id, std::int32_t level) {
        auto record = std::make_shared<Map>();
        record->setMapID(id);
        record->setMapLevel(level);
        return record;
    };
    std::vector<std::shared_ptr<Map>> maps{map(9, 5), map(3, 5), map(12, 4), map(1, 7)};
    Map::sortMapList(maps);
    // a second answer of the same kind appends again; the list stays sorted
    maps.push_back(map(3, 5));
    Map::sortMapList(maps);

    std::vector<std::pair<int, int>> order;
    for (const auto& m : maps) order.emplace_back(m->mapLevel(), m->mapID());
    // Pairs are level, then id: 12 comes first because its level is 4, and the two entries for id
    // 3 both stay, since sorting does not remove duplicates.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{4, 12}, {5, 3}, {5, 3}, {5, 9}, {7, 1}}));
}

}  // namespace
}  // namespace tavix
