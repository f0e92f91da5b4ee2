/*
 * Ranks item records for sorted lists and checks their prices against the price rule. Each
 * comparator reduces both records to one 64-bit key (listing price, stars, listing order or item
 * type) and hands the pair to a shared three-way helper. The price comparators also need the
 * configured gold-to-stone ratio.
 */
#include "core/model/ItemInfo.h"

#include "core/ConfigController.h"
#include "core/model/Money.h"

namespace tavix {
namespace {

// -1 when the first key should sort first under a larger-first order.
int higherFirst(std::int64_t mine, std::int64_t theirs) {
    if (mine > theirs) return -1;
    if (mine < theirs) return 1;
    return 0;
}

int lowerFirst(std::int64_t mine, std::int64_t theirs) {
    // Negating is enough to reverse the order, as the helper returns only -1, 0 or 1.
    return -higherFirst(mine, theirs);
}

std::int32_t currentGoldToStoneRatio() {
    return ConfigController::getInstance().gold_to_stone_ratio();
}

}  // namespace

std::int64_t ItemInfo::fleaPrice(std::int32_t goldToStoneRatio) const {
    // Widened before the multiplication, which would otherwise run in 32 bits: 3 gold at ratio
    // 1000 plus 250 stone gives 3250.
    return std::int64_t{itemFlaeGoldCost_} * goldToStoneRatio + itemFlaeStoneCost_;
}

bool ItemInfo::hasOfferedPrices() const { return isOfferedPrice(itemGoldCost_) && isOfferedPrice(itemCost_); }

bool ItemInfo::hasOfferedListingPrices() const {
    return isOfferedPrice(itemFlaeGoldCost_) && isOfferedPrice(itemFlaeStoneCost_);
}

std::int64_t ItemInfo::stars() const {
    return std::int64_t{magicLevel_} + increaseStatsLevel_;
}

int ItemInfo::compareByPrizeHighToLow(const ItemInfo& other) const {
    // Read once per comparison, so both listings are priced at the same ratio.
    const std::int32_t ratio = currentGoldToStoneRatio();
    return higherFirst(fleaPrice(ratio), other.fleaPrice(ratio));
}

int ItemInfo::compareByPrizeLowToHigh(const ItemInfo& other) const {
    const std::int32_t ratio = currentGoldToStoneRatio();
    return lowerFirst(fleaPrice(ratio), other.fleaPrice(ratio));
}

int ItemInfo::compareByStarHighToLow(const ItemInfo& other) const {
    return higherFirst(stars(), other.stars());
}

int ItemInfo::compareByStarLowToHigh(const ItemInfo& other) const {
    return lowerFirst(stars(), other.stars());
}

int ItemInfo::compareByNewest(const ItemInfo& other) const {
    return higherFirst(itemSortNew_, other.itemSortNew_);
}

int ItemInfo::compareByLastest(const ItemInfo& other) const {
    return lowerFirst(itemSortNew_, other.itemSortNew_);
}

int ItemInfo::compareByItemType(const ItemInfo& other) const {
    return higherFirst(itemType_, other.itemType_);
}

}  // namespace tavix
