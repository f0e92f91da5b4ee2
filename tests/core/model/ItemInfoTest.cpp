/*
 * Checks the comparators that order item listings by price, stars, age and type. Each returns -1
 * when the item it is called on comes first, 1 when it comes later and 0 for a tie. The price
 * comparators also depend on the gold-to-stone ratio held by the shared ConfigController, so the
 * fixture resets that controller around each test and the price tests set the ratio before
 * comparing.
 */
#include "core/ConfigController.h"
#include "core/model/ItemInfo.h"

#include "platform/foundation/MainQueue.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

class ItemInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainQueue::reset();
        ConfigController::reset();
    }
    void TearDown() override { ConfigController::reset(); }

    static ItemInfo listing(std::int32_t gold, std::int32_t stone) {
        ItemInfo item;
        item.setItemFlaeGoldCost(gold);
        item.setItemFlaeStoneCost(stone);
        return item;
    }
};

TEST_F(ItemInfoTest, FreshRecordNamesNoOwnedCopyAndShowsNoStack) {
    const ItemInfo item;
    EXPECT_EQ(item.inventoryItemId(), 0);
    EXPECT_EQ(item.count(), 0);
    EXPECT_FALSE(item.itemInUsed());
    EXPECT_TRUE(item.itemName().empty());
}

TEST_F(ItemInfoTest, PriceComparatorsWeighGoldByTheCurrentRatio) {
    struct Case {
        const char* what;
        std::int32_t ratio;
        ItemInfo mine;
        ItemInfo theirs;
        // The price key is gold times ratio plus stone, and the dearer item gives -1. At ratio
        // 100, 1 gold weighs 100, which beats 99 stone.
        int highToLow;  // compareByPrizeHighToLow of mine against theirs
    };
    // In the last row the key is about 4.6e18, still below the 64-bit limit of about 9.2e18, so
    // the extra stone decides.
    const Case cases[] = {
        {"1 gold is 100 stone at ratio 100", 100, listing(1, 0), listing(0, 100), 0},
        {"gold outweighs less stone", 100, listing(1, 0), listing(0, 99), -1},
        {"ratio 0 leaves the stone price alone", 0, listing(1000, 5), listing(0, 6), 1},
        {"ratio 0, equal stone prices", 0, listing(1000, 5), listing(0, 5), 0},
        // 30,000,000 gold x 100 = 3,000,000,000 stone: beyond 32 bits, still the dearer one
        {"64-bit price key", 100, listing(30'000'000, 0), listing(0, 2'000'000'000), -1},
        {"largest prices", 2'147'483'647, listing(2'147'483'647, 2'147'483'647), listing(2'147'483'647, 0), -1},
    };
    for (const auto& c : cases) {
        ConfigController::getInstance().setGold_to_stone_ratio(c.ratio);
        EXPECT_EQ(c.mine.compareByPrizeHighToLow(c.theirs), c.highToLow) << c.what;
        EXPECT_EQ(c.mine.compareByPrizeLowToHigh(c.theirs), -c.highToLow) << c.what;
        // Swapping the two items must flip the sign, as a sort needs a consistent order.
        EXPECT_EQ(c.theirs.compareByPrizeHighToLow(c.mine), -c.highToLow) << c.what;
    }
}

TEST_F(ItemInfoTest, PriceComparatorReadsTheRatioAtEachComparison) {
    const ItemInfo gold = listing(1, 0);
    const ItemInfo stone = listing(0, 50);
    ConfigController::getInstance().setGold_to_stone_ratio(100);
    EXPECT_EQ(gold.compareByPrizeHighToLow(stone), -1);
    // The same pair changes places: 1 gold weighed 100 against 50 stone, and now weighs 10. A list
    // sorted under one ratio may therefore be out of order under another.
    ConfigController::getInstance().setGold_to_stone_ratio(10);
    EXPECT_EQ(gold.compareByPrizeHighToLow(stone), 1);
}

TEST_F(ItemInfoTest, StarAgeAndTypeComparators) {
    // Stars are the sum of both levels: 2 + 3 = 5 here, against 0 + 4 = 4 below.
    ItemInfo fiveStars;
    fiveStars.setMagicLevel(2);
    fiveStars.setIncreaseStatsLevel(3);
    ItemInfo fourStars;
    fourStars.setIncreaseStatsLevel(4);
    EXPECT_EQ(fiveStars.compareByStarHighToLow(fourStars), -1);
    EXPECT_EQ(fiveStars.compareByStarLowToHigh(fourStars), 1);
    EXPECT_EQ(fourStars.compareByStarHighToLow(fourStars), 0);

    ItemInfo first;
    first.setItemSortNew(0);
    ItemInfo second;
    second.setItemSortNew(1);
    // The higher sort number is the newer item, so 1 comes before 0 here and after it in the
    // opposite comparator.
    EXPECT_EQ(second.compareByNewest(first), -1);
    EXPECT_EQ(second.compareByLastest(first), 1);

    ItemInfo stone;
    stone.setItemType(ItemInfo::kMagicStone);
    ItemInfo staff;
    staff.setItemType(ItemInfo::kStaff);
    EXPECT_EQ(stone.compareByItemType(staff), -1);
    EXPECT_EQ(staff.compareByItemType(stone), 1);
}

}  // namespace
}  // namespace tavix
