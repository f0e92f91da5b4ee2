/*
 * Works out the workshop's choices from plain values and item lists, without keeping any state
 * between calls. Prices pass through offeredPrice, which decides whether the work may be offered,
 * and the two text functions turn the result into what a board shows. The item functions filter
 * and order lists without changing the ones they are given. The last two functions settle which
 * cell stays selected and which notice follows a refusal.
 */
#include "shop/UpgradeRules.h"

#include "core/PurchaseScreen.h"
#include "core/model/Money.h"
#include "shop/UpgradeScreen.h"

#include <algorithm>
#include <string>

namespace tavix::shop::upgrade {

// Makes one pass over the owned items for each type, so the result is grouped by type without a
// separate sort. In the add-magic mode the first and last type are the same and a single pass is
// made.
ItemVector eligibleItems(const ItemVector& owned, int mode) {
    ItemVector out;
    const std::int32_t lastType = mode == kAddMagic ? ItemInfo::kStaff : ItemInfo::kHair;
    for (std::int32_t type = ItemInfo::kStaff; type <= lastType; ++type) {
        ItemVector group;
        for (const auto& item : owned)
            if (item && item->itemType() == type) group.push_back(item);
        // Null entries were left out above; the sort reads through its pointers unchecked and
        // depends on that.
        UpgradeScreen::sortItemWithLevel_fix(group);
        out.insert(out.end(), group.begin(), group.end());
    }
    return out;
}

// An absent gold amount does not spoil the offer; only a gold amount that is present has to keep
// the rule.
Price offeredPrice(std::int64_t stone, std::optional<std::int64_t> gold) {
    return {stone, gold, isOfferedPrice(stone) && (!gold || isOfferedPrice(*gold))};
}

std::string stoneText(const Price& price) { return price.offered ? std::to_string(price.stone) : "-"; }

std::string goldText(const Price& price) { return price.offered && price.gold ? std::to_string(*price.gold) : "-"; }

// With base 1000, level 3 and ratio 100 the stone is 1000 + 200 x 3 = 1600 and the gold 1600 / 100
// = 16. The division drops any remainder. The base is widened first, so the sum is made in 64
// bits.
Price levelTransferPrice(std::int32_t base, int level, std::int32_t goldToStoneRatio) {
    const std::int64_t stone = std::int64_t{base} + kStonePerLevel * level;
    // No ratio yet: gold cannot pay.
    return offeredPrice(stone, goldToStoneRatio > 0 ? std::optional(stone / goldToStoneRatio) : std::nullopt);
}

Price increaseStatsPrice(const std::map<int, LevelCost>* table, int statsLevel) {
    if (table == nullptr) return {};
    const auto entry = table->find(statsLevel);
    if (entry == table->end()) return {};
    return offeredPrice(entry->second.stone(), entry->second.gold());
}

Price addMagicPrice(const std::vector<MagicCost>& list, int maxLevel, int magicLevel) {
    // Both limits count: with a highest level of 5 but only 3 entries, levels 0 to 2 have a price
    // and the index below stays inside the list.
    const int known = std::min<int>(maxLevel, static_cast<int>(list.size()));
    if (magicLevel < 0 || magicLevel >= known) return {};
    const MagicCost& cost = list[static_cast<std::size_t>(magicLevel)];
    return offeredPrice(cost.stone(), cost.gold());
}

ItemVector transferTargets(const ItemInfo& selected, const ItemVector& catalogue, std::int32_t playerGender) {
    ItemVector candidates(catalogue.begin(), catalogue.end());
    const std::int32_t original = selected.itemOriginalID();
    // Looks for the item's first look among the catalogue items of the same gender requirement, so
    // that it is not offered twice.
    const bool listed = std::any_of(candidates.begin(), candidates.end(), [&](const ItemPtr& candidate) {
        return candidate && candidate->itemIdForImage() == original &&
               candidate->itemGenderRequire() == selected.itemGenderRequire();
    });
    if (original > 0 && original != selected.itemIdForImage() && selected.itemGenderRequire() == playerGender && !listed) {
        auto first = std::make_shared<ItemInfo>();  // its own first look: this listing's record alone
        first->setItemId(original);
        first->setInventoryItemId(original);
        first->setItemIdForImage(original);
        first->setItemType(selected.itemType());
        first->setItemName(selected.itemName());
        first->setItemLevelRequire(selected.itemLevelRequire());
        first->setItemGenderRequire(selected.itemGenderRequire());
        candidates.push_back(std::move(first));
    }
    // The same filter runs over the catalogue and the added record, which stands last and so comes
    // out last.
    ItemVector out;
    for (const auto& candidate : candidates)
        if (candidate && candidate->itemIdForImage() != selected.itemIdForImage() &&
            candidate->itemGenderRequire() == selected.itemGenderRequire())
            out.push_back(candidate);
    return out;
}

std::optional<std::size_t> selectionAfterRebuild(const ItemVector& grid, std::optional<std::int32_t> rememberedId,
                                                 int index) {
    if (grid.empty()) return std::nullopt;
    // A remembered id decides alone: if it is not found, the index is not tried, since another
    // item may now stand there.
    if (rememberedId) {
        for (std::size_t i = 0; i < grid.size(); ++i)
            if (grid[i] && grid[i]->inventoryItemId() == *rememberedId) return i;
        return std::nullopt;  // sold or traded away: nothing is selected
    }
    if (index >= 0 && static_cast<std::size_t>(index) < grid.size()) return static_cast<std::size_t>(index);
    // An index of -1 with nothing remembered ends here and selects the first cell.
    return 0;
}

// For a price of 500 stone and balances of 300 stone and 150 gold, stone is short and 150 is above
// 100, so the exchange tab is named. With exactly 100 gold it is the top-up tab instead.
std::optional<ShortfallNotice> shortfall(int mode, std::int64_t stoneShown, std::int64_t goldShown, const Price& price,
                                         std::optional<bool> paidWithStone) {
    const bool weighStone = !paidWithStone || *paidWithStone;
    const bool weighGold = !paidWithStone || !*paidWithStone;
    if (weighStone && stoneShown < price.stone) {
        if (goldShown > kGoldForExchange) return ShortfallNotice{"UPGRADE_NOT_ENOUGH_STONE", PurchaseScreen::kExchangeTab};
        return ShortfallNotice{"UPGRADE_NOT_ENOUGH_STONE_GOLD", PurchaseScreen::kTopUpTab};
    }
    if (weighGold && price.gold && goldShown < *price.gold)
        return ShortfallNotice{"UPGRADE_TYPE_" + std::to_string(mode) + "_NOT_ENOUGH_GOLD", PurchaseScreen::kGoldTopUpTab};
    return std::nullopt;
}

}  // namespace tavix::shop::upgrade
