// The workshop's rules apart from its views: which items each mode works on, the prices from
// the cost tables (64-bit, no gold price without an exchange ratio), the looks a transfer
// offers, the selection after a rebuild, and the shortfall a refusal reports.

#include "shop/UpgradeRules.h"

#include "core/PurchaseScreen.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavix::shop::upgrade {
namespace {

// One number fills the inventory id, the item id and the image id, so a test can name a piece by a
// single figure and recognise it again in the result. Gender, original id and name stay at the
// defaults of ItemInfo; a test that depends on them sets them on the returned record.
ItemPtr item(std::int32_t inventoryId, std::int32_t type, std::int32_t level) {
    auto record = std::make_shared<ItemInfo>();
    record->setInventoryItemId(inventoryId);
    record->setItemId(inventoryId);
    record->setItemIdForImage(inventoryId);
    record->setItemType(type);
    record->setItemLevelRequire(level);
    return record;
}

// Comparing the ids in order checks two things at once, which items were kept and where each one
// stands, and a failed comparison prints numbers instead of pointers.
std::vector<std::int32_t> ids(const ItemVector& items) {
    std::vector<std::int32_t> out;
    for (const auto& i : items) out.push_back(i->inventoryItemId());
    return out;
}

TEST(UpgradeRulesTest, EachModeWorksOnGearByTypeThenLevelAndTheInlayOnStaffsOnly) {
    // The ids follow the order of the bag, so the expected list shows what the sort moved. Staff 5
    // (level 2) passes staff 2 (level 9), clothes 6 come next, then hat 8 (level 1) before hats 1
    // and 7, which tie at level 5 and stay in bag order, and hair 4 ends the list.
    const ItemVector owned{item(1, ItemInfo::kHat, 5),  item(2, ItemInfo::kStaff, 9), item(3, ItemInfo::kMagicStone, 1),
                           item(4, ItemInfo::kHair, 1), item(5, ItemInfo::kStaff, 2), item(6, ItemInfo::kClothes, 3),
                           item(7, ItemInfo::kHat, 5),  item(8, ItemInfo::kHat, 1)};
    for (int mode : {kTransferClothes, kTransferLevel, kIncreaseStats, kResetItem}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(ids(eligibleItems(owned, mode)), (std::vector<std::int32_t>{5, 2, 6, 8, 1, 7, 4}))
            << "staffs, clothes, hats, hair; equal levels keep their order; no magic stone";
    }
    EXPECT_EQ(ids(eligibleItems(owned, kAddMagic)), (std::vector<std::int32_t>{5, 2}));
    EXPECT_TRUE(eligibleItems({item(3, ItemInfo::kMagicStone, 1)}, kTransferClothes).empty());
}

TEST(UpgradeRulesTest, PricesComeFromTheTablesIn64BitsWithoutDividingByAMissingRatio) {
    // The stone price is the base plus 200 for each level, and the gold price is that sum divided
    // by the ratio, rounded down. Base 50 at level 3 gives 50 + 600 = 650 stone, and 650 / 100
    // gives 6 gold. A ratio of 0 or below leaves gold without a value but still sells for stone.
    const struct {
        std::int32_t base;
        int level;
        std::int32_t ratio;
        Price price;
    } levels[] = {
        {0, 1, 3, {200, 66}},  // the remainder is dropped
        {0, 2, 3, {400, 133}},
        {50, 3, 100, {650, 6}},
        {0, 1, 0, {200, std::nullopt}},   // no ratio yet: gold cannot pay
        {0, 1, -5, {200, std::nullopt}},
        // Past the price rule: not offered.
        {std::numeric_limits<std::int32_t>::max(), 100, 1,
         {std::int64_t{std::numeric_limits<std::int32_t>::max()} + 20000, std::int64_t{std::numeric_limits<std::int32_t>::max()} + 20000,
          false}},
    };
    for (const auto& c : levels) {
        SCOPED_TRACE(std::to_string(c.base) + " at level " + std::to_string(c.level));
        // The last row needs the 64 bits: 2147483647 + 200 x 100 is 2147503647, more than a 32-bit
        // amount can hold, and the ratio of 1 makes the gold price just as large.
        EXPECT_EQ(levelTransferPrice(c.base, c.level, c.ratio), c.price);
    }

    // The table is keyed by strengthen level and may have gaps. Level 1 lies between the entries 0
    // and 3 and must cost 0 and 0, not take the price of a neighbour; a missing table and an empty
    // one end the same way.
    const std::map<int, LevelCost> strengthen{{0, LevelCost(400, 10, 0)}, {3, LevelCost(1600, 40, 3)}};
    EXPECT_EQ(increaseStatsPrice(&strengthen, 0), (Price{400, 10}));
    EXPECT_EQ(increaseStatsPrice(&strengthen, 3), (Price{1600, 40}));
    EXPECT_EQ(increaseStatsPrice(&strengthen, 1), (Price{0, 0})) << "a level the table lacks";
    EXPECT_EQ(increaseStatsPrice(nullptr, 0), (Price{0, 0})) << "no table yet";
    const std::map<int, LevelCost> empty;
    EXPECT_EQ(increaseStatsPrice(&empty, 0), (Price{0, 0}));

    MagicCost first, second;
    first.setStone(600);
    first.setGold(20);
    second.setStone(1200);
    second.setGold(40);
    // Here the magic level is a position in the list, so level 1 reads the second entry, 1200 and
    // 40. Level 2 is already one past the end and gets the zero price.
    const std::vector<MagicCost> magic{first, second};
    const struct {
        int maxLevel, magicLevel;
        Price price;
    } inlays[] = {{2, 0, {600, 20}}, {2, 1, {1200, 40}}, {2, 2, {0, 0}}, {2, 7, {0, 0}},
                  {2, -1, {0, 0}},   // a negative level is no index
                  {-3, 0, {0, 0}},   // a highest level read as a negative byte
                  {9, 1, {1200, 40}}};  // never past the list, whatever the highest level says
    for (const auto& c : inlays) {
        SCOPED_TRACE(std::to_string(c.magicLevel) + " of " + std::to_string(c.maxLevel));
        EXPECT_EQ(addMagicPrice(magic, c.maxLevel, c.magicLevel), c.price);
    }
    EXPECT_EQ(addMagicPrice({}, 0, 0), (Price{0, 0}));
}

TEST(UpgradeRulesTest, APriceWithAnAmountOutsideThePriceRuleIsNotOfferedAndShowsADash) {
    // Both ends of the range count as valid, 0 and 2147483647, while -1 and 2147483648 do not. One
    // bad amount spoils the whole price, so 400 stone with -1 gold shows two dashes. Absent gold
    // is not a bad amount: just the gold text becomes a dash.
    const struct {
        std::int64_t stone;
        std::optional<std::int64_t> gold;
        bool offered;
        const char* stoneShown;
        const char* goldShown;
    } cases[] = {
        {400, 10, true, "400", "10"},
        {0, 0, true, "0", "0"},
        {200, std::nullopt, true, "200", "-"},  // no gold price: offered in stone
        {std::numeric_limits<std::int32_t>::min(), 0, false, "-", "-"},
        {400, -1, false, "-", "-"},
        {std::numeric_limits<std::int32_t>::max(), 5, true, "2147483647", "5"},
        {1'000'000'001, std::nullopt, true, "1000000001", "-"},
        {std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1, 5, false, "-", "-"},  // a 64-bit level price past it
        {400, std::int64_t{1} << 40, false, "-", "-"},
    };
    for (const auto& c : cases) {
        const Price price = offeredPrice(c.stone, c.gold);
        EXPECT_EQ(price.offered, c.offered) << c.stone;
        EXPECT_EQ(stoneText(price), c.stoneShown) << c.stone;
        EXPECT_EQ(goldText(price), c.goldShown) << c.stone;
    }
    // Every table's price goes through the rule.
    const std::map<int, LevelCost> strengthen{{0, LevelCost(-400, 10, 0)}};
    EXPECT_FALSE(increaseStatsPrice(&strengthen, 0).offered);
    MagicCost wrapped;
    wrapped.setStone(100);
    // The opposite of the entry before: the stone amount is fine and the gold alone makes the
    // price unusable.
    wrapped.setGold(std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(addMagicPrice({wrapped}, 1, 0).offered);
    // The sum is below 0 as well: -1000 + 200 x 1 = -800.
    EXPECT_FALSE(levelTransferPrice(-1000, 1, 3).offered) << "a base below 0";
    EXPECT_TRUE(levelTransferPrice(0, 1, 3).offered);
}

TEST(UpgradeRulesTest, ATransferOffersOtherLooksOfTheItemsGenderAndItsFirstLookLast) {
    const auto look = [](std::int32_t id, std::int32_t gender) {
        auto record = item(id, ItemInfo::kClothes, 1);
        record->setItemGenderRequire(gender);
        return record;
    };
    // Look 35 is for both genders, yet an item of gender 1 is not offered it: the gender values
    // must be equal, it is not enough that the player could wear the look.
    const ItemVector catalogue{look(31, 1), look(33, 1), look(34, 0), look(35, -1), look(37, 1)};
    // With 37 worn and 36 as the first look, the catalogue gives 31 and 33, and 36, which it
    // lacks, is added at the end. The gender of the player decides about that added look alone:
    // player 0 loses 36 but still sees 31 and 33.
    const struct {
        const char* what;
        std::int32_t wearing, original, gender, player;
        std::vector<std::int32_t> targets;
    } cases[] = {
        {"its own look and other genders are left out", 33, 33, 1, 1, {31, 37}},
        {"another look worn: its first look comes last", 37, 36, 1, 1, {31, 33, 36}},
        {"a first look the catalogue lists is not listed twice", 37, 33, 1, 1, {31, 33}},
        {"no first look when the original id is 0", 37, 0, 1, 1, {31, 33}},
        {"nor when it is negative", 37, -4, 1, 1, {31, 33}},
        {"nor when the item is made for the other gender", 37, 36, 1, 0, {31, 33}},
        {"an item for both genders sees only looks for both", 35, 35, -1, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto selected = look(c.wearing, c.gender);
        // look() gives a record the same inventory id and item id. The 900 parts the two, so
        // leaving out the worn look has to work by item id.
        selected->setInventoryItemId(900);
        selected->setItemOriginalID(c.original);
        selected->setItemName("mine");
        std::vector<std::int32_t> got;
        for (const auto& target : transferTargets(*selected, catalogue, c.player)) got.push_back(target->itemId());
        EXPECT_EQ(got, c.targets);
    }
    // The first look is a record of this listing: the catalogue keeps its own.
    auto transformed = look(37, 1);
    transformed->setItemOriginalID(33);
    transformed->setItemName("Blue tunic");
    // With an empty catalogue the first look is the one possible target. It takes its picture from
    // the original id 33, not from the worn 37, and its name and type from the worn item.
    const ItemVector first = transferTargets(*transformed, {}, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->itemIdForImage(), 33);
    EXPECT_EQ(first[0]->itemName(), "Blue tunic");
    EXPECT_EQ(first[0]->itemType(), ItemInfo::kClothes);
}

TEST(UpgradeRulesTest, ARebuildKeepsTheRememberedItemWhereverItStandsAndNeverAnotherInItsPlace) {
    const ItemVector grid{item(10, 0, 1), item(11, 0, 2), item(12, 1, 1)};
    // A remembered id outranks the index: 11 is found at position 1 although the index says 0.
    // When the id is gone nothing is selected, even with a valid index, or the player could spend
    // on an item never chosen. The index counts just when no id is remembered.
    const struct {
        const char* what;
        std::optional<std::int32_t> remembered;
        int index;
        std::optional<std::size_t> selected;
    } cases[] = {
        {"moved by its new level", 11, 0, 1},
        {"sold or traded away: nothing", 99, 0, std::nullopt},
        {"nothing remembered: the index", std::nullopt, 2, 2},
        {"nothing remembered, an index past the grid: the first", std::nullopt, 7, 0},
        {"nothing remembered, a negative index: the first", std::nullopt, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(selectionAfterRebuild(grid, c.remembered, c.index), c.selected);
    }
    // Falling back to the first item needs an item to fall back to, so an empty grid gives no
    // selection instead of 0.
    EXPECT_EQ(selectionAfterRebuild({}, std::nullopt, 0), std::nullopt);
}

TEST(UpgradeRulesTest, AShortfallIsStoneFirstWithTheExchangeOnlyPastAHundredGold) {
    const int topUp = PurchaseScreen::kTopUpTab, exchange = PurchaseScreen::kExchangeTab;
    const int forGold = PurchaseScreen::kGoldTopUpTab;  // the exchange giving gold
    const struct {
        const char* what;
        int mode;
        // The last row holds 2 to the power of 40, whose lower 32 bits are all 0: balances cut to
        // 32 bits would look empty and report a shortfall.
        std::int64_t stone, gold;
        Price price;
        // Left empty, both amounts of the price are due. True weighs the stone alone and false the
        // gold alone, so 0 stone does not matter to a level paid with 133 gold.
        std::optional<bool> paidWithStone;
        std::optional<ShortfallNotice> notice;
    } cases[] = {
        {"stone short with exactly 100 gold", kIncreaseStats, 100, 100, {400, 10}, {}, {{"UPGRADE_NOT_ENOUGH_STONE_GOLD", topUp}}},
        {"stone short with 101 gold", kIncreaseStats, 100, 101, {400, 10}, {}, {{"UPGRADE_NOT_ENOUGH_STONE", exchange}}},
        {"gold short", kAddMagic, 500, 5, {400, 10}, {}, {{"UPGRADE_TYPE_3_NOT_ENOUGH_GOLD", forGold}}},
        {"both cover it: the server's reason", kTransferClothes, 400, 10, {400, 10}, {}, std::nullopt},
        {"a reset costs nothing", kResetItem, 0, 0, {0, 0}, {}, std::nullopt},
        {"a level paid in stone weighs stone only", kTransferLevel, 5000, 0, {400, 133}, true, std::nullopt},
        {"a level paid in gold weighs gold only", kTransferLevel, 0, 133, {400, 133}, false, std::nullopt},
        {"a level paid in gold, one short", kTransferLevel, 9999, 132, {400, 133}, false,
         {{"UPGRADE_TYPE_1_NOT_ENOUGH_GOLD", forGold}}},
        {"a level paid in stone, one short", kTransferLevel, 399, 500, {400, 133}, true,
         {{"UPGRADE_NOT_ENOUGH_STONE", exchange}}},
        {"a price without gold is never short of gold", kTransferLevel, 400, 0, {400, std::nullopt}, {}, std::nullopt},
        {"balances beyond 32 bits", kIncreaseStats, std::int64_t{1} << 40, std::int64_t{1} << 40, {400, 10}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shortfall(c.mode, c.stone, c.gold, c.price, c.paidWithStone), c.notice);
    }
}

}  // namespace
}  // namespace tavix::shop::upgrade
