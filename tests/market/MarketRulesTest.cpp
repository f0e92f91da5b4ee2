// The flea market's rules without views: the sort buttons' cycle, the six orders, whole pages
// in the grid, the own items by kind and the length rule of typed amounts.

#include "core/ConfigController.h"
#include "market/MarketRules.h"

#include <gtest/gtest.h>

namespace tavix::market {
namespace {

// Sets only the fields the sort orders read. Stars left at 0 tie under the star orders, and the
// place in time is given separately through setItemSortNew.
std::shared_ptr<ItemInfo> listing(int id, int gold, int stone, int stars = 0) {
    auto item = std::make_shared<ItemInfo>();
    item->setItemId(id);
    item->setItemFlaeGoldCost(gold);
    item->setItemFlaeStoneCost(stone);
    item->setIncreaseStatsLevel(stars);
    return item;
}

// Turns a list into its item ids, so one comparison checks the whole order and a failure prints
// it.
std::vector<int> ids(const Items& items) {
    std::vector<int> out;
    for (const auto& item : items) out.push_back(item->itemId());
    return out;
}

TEST(MarketRulesTest, EachSortButtonAppliesTheOtherOrderOfItsPair) {
    // The start: newest (0), price tagged dearest (2), stars tagged most (4).
    EXPECT_EQ(pressSortPrize(kDearest), kCheapest) << "the first press of the price button: cheapest first";
    EXPECT_EQ(pressSortPrize(kCheapest), kDearest);
    EXPECT_EQ(pressSortNew(kNewest), kOldest) << "the first press of the newest button: oldest first";
    EXPECT_EQ(pressSortNew(kOldest), kNewest);
    EXPECT_EQ(pressSortStar(kMostStars), kFewestStars);
    EXPECT_EQ(pressSortStar(kFewestStars), kMostStars);
    // Re-applying an order tags the button so that its press lands on that order.
    for (std::int32_t sort = kNewest; sort <= kFewestStars; ++sort) {
        const auto tag = tagBeforePress(sort);
        ASSERT_TRUE(tag);
        // A round trip through the button that owns the order: 0 and 1 belong to newest, 2 and 3
        // to price, 4 and 5 to stars. For order 3 the tag is 2, because a press at 2 applies 3.
        const ListingSort applied = sort <= kOldest ? pressSortNew(*tag) : sort <= kCheapest ? pressSortPrize(*tag)
                                                                                             : pressSortStar(*tag);
        EXPECT_EQ(applied, sort);
        EXPECT_EQ(arrowTurned(sort), sort % 2 == 0);
    }
    // Outside 0 to 5 there is no tag, so a caller has to test the result before using it.
    EXPECT_FALSE(tagBeforePress(6));
    EXPECT_FALSE(tagBeforePress(-1));
}

TEST(MarketRulesTest, OrdersCompareOnlyTheirKeyAndKeepTiesInPlace) {
    // The ratio lives in a shared controller; it is reset here and again at the end so that it
    // does not reach other tests.
    ConfigController::reset();
    ConfigController::getInstance().setGold_to_stone_ratio(100);
    // Prices in stone: 1 gold = 100 stone. 30 and 31 cost the same (200).
    const Items listings{listing(30, 2, 0), listing(31, 1, 100), listing(32, 0, 50, 3), listing(33, 5, 0, 1)};
    // A higher number means a newer listing: 33 gets 3 and leads the newest order.
    for (std::size_t i = 0; i < listings.size(); ++i) listings[i]->setItemSortNew(static_cast<std::int32_t>(i));
    // In stone the four cost 200, 200, 50 and 500. The tied 30 and 31 stay in list order in both
    // directions, so dearest first is not simply cheapest first reversed.
    EXPECT_EQ(ids(sortedListings(listings, kCheapest)), (std::vector<int>{32, 30, 31, 33}));
    EXPECT_EQ(ids(sortedListings(listings, kDearest)), (std::vector<int>{33, 30, 31, 32}));
    EXPECT_EQ(ids(sortedListings(listings, kOldest)), (std::vector<int>{30, 31, 32, 33}));
    EXPECT_EQ(ids(sortedListings(listings, kNewest)), (std::vector<int>{33, 32, 31, 30}));
    EXPECT_EQ(ids(sortedListings(listings, kMostStars)), (std::vector<int>{32, 33, 30, 31}));
    EXPECT_EQ(ids(listings), (std::vector<int>{30, 31, 32, 33})) << "a sorted copy; the list keeps its order";
    // A price beyond 32 bits still orders rightly.
    const Items dear{listing(40, 2'000'000'000, 0), listing(41, 1, 0)};
    // 2,000,000,000 gold is 200,000,000,000 stone. Cut to 32 signed bits that would be
    // -1,863,462,912, and listing 40 would fall behind the 100 stone of 41.
    EXPECT_EQ(ids(sortedListings(dear, kDearest)), (std::vector<int>{40, 41}));
    ConfigController::reset();
}

TEST(MarketRulesTest, TheGridFillsWholePagesOfTwelve) {
    struct Case {
        int listed, cells;
        float height;
    };
    // Each started page counts in full: 13 listings need two pages, so 24 cells and 2 x 210 of
    // height. An empty list gets no page at all.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 12, 210}, Case{12, 12, 210}, Case{13, 24, 420}, Case{24, 24, 420}}) {
        EXPECT_EQ(paddedCellCount(c.listed), c.cells) << c.listed;
        EXPECT_EQ(gridContentHeight(paddedCellCount(c.listed)), c.height) << c.listed;
    }
}

TEST(MarketRulesTest, OwnItemsAreSplitByKindAndOtherKindsLeftOut) {
    Items items;
    for (int type : {ItemInfo::kHat, ItemInfo::kStaff, 9, ItemInfo::kMagicStone, ItemInfo::kHat}) {
        auto item = std::make_shared<ItemInfo>();
        item->setItemType(type);
        // The id is the position in the input, so finding 4 on the second hat shows that the split
        // keeps the input order.
        item->setInventoryItemId(int(items.size()));
        items.push_back(item);
    }
    const OwnItems own = splitOwnItems(items);
    ASSERT_EQ(own.hat.size(), 2u);
    EXPECT_EQ(own.hat[1]->inventoryItemId(), 4);
    EXPECT_EQ(own.staff.size(), 1u);
    // Four of the five records are accounted for: two hats, one staff and one here. The fifth has
    // a kind that belongs to no group and is dropped.
    EXPECT_EQ(own.other.size(), 1u);
    EXPECT_TRUE(own.clothes.empty() && own.hair.empty());
    EXPECT_EQ(own.hat[0], items[0]) << "the records are shared, not copied";
}

TEST(MarketRulesTest, ATypedChangePastTheLimitKeepsWhatFits) {
    struct Case {
        const char* what;
        std::string text;
        // Start and length of the part being replaced. {1, 2} on 12345 takes out 23, which leaves
        // room for two of the limit's five, so 9876 adds only 98: 19845.
        platform::ui::TextRange range;
        std::string replacement;
        std::optional<std::string> result;  // nullopt: the change goes in as typed
    };
    const Case cases[] = {
        {"a digit that fits", "1234", {4, 0}, "5", std::nullopt},
        {"a sixth digit", "12345", {5, 0}, "6", "12345"},
        {"nine digits pasted into an empty field", "", {0, 0}, "123456789", "12345"},
        {"pasted over a selection", "12345", {1, 2}, "9876", "19845"},
        {"pasted into the middle", "1245", {2, 0}, "3333", "12345"},
        {"a character beyond the basic plane counts two", "1234", {4, 0}, "\xF0\x9F\x98\x80", "1234"},
        {"never half a character", "123", {3, 0}, "a\xF0\x9F\x98\x80", "123a"},
        {"deleting", "12345", {2, 1}, "", std::nullopt},
    };
    // The length counts UTF-16 units. After 123 there is room for two: the a takes one, the emoji
    // needs two and is left out whole, giving 123a.
    for (const Case& c : cases) EXPECT_EQ(fitTypedChange(c.text, c.range, c.replacement, 5), c.result) << c.what;
}

}  // namespace
}  // namespace tavix::market
