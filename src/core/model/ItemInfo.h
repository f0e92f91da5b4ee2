#pragma once
// The one item record: shop catalogue entries, owned items (the bag), bought, upgraded,
// gift and traded items, flea-market listings, spells and item-use results. Which fields
// are filled depends on the message that made the record; the others keep their initial
// value (numbers 0, flags false, texts empty). Owned copies are named by
// `inventoryItemId`, catalogue kinds by `itemId`. Lists share records through
// std::shared_ptr, so an answer that changes an owned copy is seen by every holder.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>

namespace tavix {

class ItemInfo {
public:
    // Item kinds (`itemType`); only magic stones stack (`count`).
    static constexpr std::int32_t kStaff = 0;
    static constexpr std::int32_t kClothes = 1;
    static constexpr std::int32_t kHat = 2;
    static constexpr std::int32_t kHair = 3;
    static constexpr std::int32_t kMagicStone = 4;

    TAVIX_OBJECT_FIELD(std::string, Id, setId)                               // text id of a shop entry
    TAVIX_VALUE_FIELD(std::int32_t, itemIdForImage, setItemIdForImage, 0)    // key of the item's picture
    TAVIX_VALUE_FIELD(std::int32_t, itemOriginalID, setItemOriginalID, 0)    // catalogue id before a transform
    TAVIX_VALUE_FIELD(std::int32_t, itemId, setItemId, 0)                    // catalogue id; spell id
    TAVIX_VALUE_FIELD(std::int32_t, inventoryItemId, setInventoryItemId, 0)  // owned copy; 0 none, -1 made-up default
    TAVIX_VALUE_FIELD(std::int32_t, itemType, setItemType, 0)                // kStaff .. kMagicStone
    TAVIX_OBJECT_FIELD(std::string, itemName, setItemName)
    TAVIX_VALUE_FIELD(std::int32_t, topPosition, setTopPosition, 0)
    TAVIX_VALUE_FIELD(std::int32_t, leftPosition, setLeftPosition, 0)
    TAVIX_VALUE_FIELD(std::int32_t, itemIndex, setItemIndex, 0)
    TAVIX_VALUE_FIELD(std::int32_t, itemGenderRequire, setItemGenderRequire, 0)  // 1 male, 0 female, -1 both
    TAVIX_VALUE_FIELD(std::int32_t, itemExpiredTime, setItemExpiredTime, 0)
    TAVIX_VALUE_FIELD(std::int32_t, itemGoldCost, setItemGoldCost, 0)        // shop price in gold
    TAVIX_VALUE_FIELD(std::int32_t, itemFlaeGoldCost, setItemFlaeGoldCost, 0)    // listing price in gold
    TAVIX_VALUE_FIELD(std::int32_t, itemFlaeStoneCost, setItemFlaeStoneCost, 0)  // listing price in stone
    TAVIX_VALUE_FIELD(std::int32_t, itemCost, setItemCost, 0)                // price in stone
    TAVIX_VALUE_FIELD(std::int32_t, itemLevelRequire, setItemLevelRequire, 0)
    TAVIX_VALUE_FIELD(std::int32_t, itemValue, setItemValue, 0)
    TAVIX_VALUE_FIELD(std::int32_t, itemTypeStats, setItemTypeStats, 0)
    TAVIX_VALUE_FIELD(std::int32_t, itemBaseStats, setItemBaseStats, 0)
    TAVIX_VALUE_FIELD(std::int32_t, itemEnchantStats, setItemEnchantStats, 0)
    TAVIX_VALUE_FIELD(std::int32_t, itemEnchantedAmount, setItemEnchantedAmount, 0)
    TAVIX_VALUE_FIELD(std::int32_t, attack, setAttack, 0)                    // the six bonuses
    TAVIX_VALUE_FIELD(std::int32_t, defend, setDefend, 0)
    TAVIX_VALUE_FIELD(std::int32_t, accuracy, setAccuracy, 0)
    TAVIX_VALUE_FIELD(std::int32_t, strength, setStrength, 0)
    TAVIX_VALUE_FIELD(std::int32_t, hp, setHp, 0)
    TAVIX_VALUE_FIELD(std::int32_t, evade, setEvade, 0)
    TAVIX_OBJECT_FIELD(std::string, itemDescription, setItemDescription)
    TAVIX_VALUE_FIELD(std::int32_t, sellerID, setSellerID, 0)                // seller of a listing
    TAVIX_OBJECT_FIELD(std::string, sellerName, setSellerName)
    TAVIX_VALUE_FIELD(std::int32_t, magicType, setMagicType, 0)              // inlaid element code; 0 none
    TAVIX_VALUE_FIELD(std::int32_t, magicLevel, setMagicLevel, 0)
    TAVIX_VALUE_FIELD(std::int32_t, magicExtraPoint, setMagicExtraPoint, 0)
    TAVIX_VALUE_FIELD(std::int32_t, magicBasicPoint, setMagicBasicPoint, 0)
    TAVIX_VALUE_FIELD(bool, itemInUsed, setItemInUsed, false)                // the owned item is equipped
    TAVIX_VALUE_FIELD(bool, isSkill, setIsSkill, false)                      // a skill, not a spell item
    TAVIX_VALUE_FIELD(std::int32_t, strengRequire, setStrengRequire, 0)      // strength a use costs
    TAVIX_VALUE_FIELD(std::int32_t, cooldown, setCooldown, 0)                // turns; in battle: still to wait
    TAVIX_VALUE_FIELD(std::int32_t, cooldownForShow, setCooldownForShow, 0)  // full cooldown shown
    TAVIX_VALUE_FIELD(std::int32_t, whoUse, setWhoUse, 0)                    // user of an item in battle
    TAVIX_VALUE_FIELD(std::int32_t, count, setCount, 0)                      // magic-stone stack size
    TAVIX_VALUE_FIELD(std::int32_t, increaseStatsLevel, setIncreaseStatsLevel, 0)  // strengthen level (stars)
    TAVIX_VALUE_FIELD(std::int32_t, extraHp, setExtraHp, 0)                  // the six extras, in percent
    TAVIX_VALUE_FIELD(std::int32_t, extraAccuaracy, setExtraAccuaracy, 0)
    TAVIX_VALUE_FIELD(std::int32_t, extraDefend, setExtraDefend, 0)
    TAVIX_VALUE_FIELD(std::int32_t, extraAttack, setExtraAttack, 0)
    TAVIX_VALUE_FIELD(std::int32_t, extraStrength, setExtraStrength, 0)
    TAVIX_VALUE_FIELD(std::int32_t, extraEvade, setExtraEvade, 0)
    TAVIX_VALUE_FIELD(std::int32_t, itemSortNew, setItemSortNew, 0)          // place in the server's listing order
    TAVIX_VALUE_FIELD(std::int32_t, itemStoneCost, setItemStoneCost, 0)

public:
    // Sort comparators: -1 this record sorts first, 0 same, 1 the other sorts first.
    // Equal keys compare as the same; nothing else breaks the tie.
    int compareByPrizeHighToLow(const ItemInfo& other) const;  // dearer listing first
    int compareByPrizeLowToHigh(const ItemInfo& other) const;  // cheaper listing first
    int compareByStarHighToLow(const ItemInfo& other) const;   // more stars first
    int compareByStarLowToHigh(const ItemInfo& other) const;   // fewer stars first
    int compareByNewest(const ItemInfo& other) const;          // larger itemSortNew first
    int compareByLastest(const ItemInfo& other) const;         // smaller itemSortNew first
    int compareByItemType(const ItemInfo& other) const;        // larger itemType first

    // A listing's price in stone: gold price x gold-to-stone ratio + stone price, in 64 bits
    // so that no price overflows. The comparators read the ratio from the game
    // configuration afresh for each comparison (main thread).
    std::int64_t fleaPrice(std::int32_t goldToStoneRatio) const;
    std::int64_t stars() const;  // magicLevel + increaseStatsLevel

    // The price rule (isOfferedPrice, core/model/Money.h) on both prices of the record: the shop's
    // and the bag's (itemGoldCost, itemCost), or the flea market's (itemFlaeGoldCost,
    // itemFlaeStoneCost). False: the item is not for sale.
    bool hasOfferedPrices() const;
    bool hasOfferedListingPrices() const;
};

}  // namespace tavix
