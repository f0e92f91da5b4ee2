#pragma once
// Reward records: what one player won or lost in a battle (`Bonus` with its `BonusItem`s)
// and one entry of an event gift list (`GiftBonusItem`). Plain data.

#include "core/model/RecordField.h"

#include <cstdint>
#include <vector>

namespace tavix {

// One reward item inside a battle result.
class BonusItem {
    TAVIX_VALUE_FIELD(std::int32_t, imageId, setImageId, 0)    // picture among the item images
    TAVIX_VALUE_FIELD(std::int32_t, numItems, setNumItems, 0)  // how many of that item
};

// The reward of one battle-result row.
class Bonus {
    TAVIX_VALUE_FIELD(std::int32_t, stone, setStone, 0)        // stone won
    TAVIX_VALUE_FIELD(std::int32_t, exp, setExp, 0)            // experience won
    TAVIX_VALUE_FIELD(std::int32_t, gold, setGold, 0)          // gold won; 0 draws no gold cell
    TAVIX_VALUE_FIELD(std::int8_t, numItems, setNumItems, 0)   // reward items the message announced
    TAVIX_VALUE_FIELD(bool, isWin, setIsWin, false)            // on the winning side
    TAVIX_VALUE_FIELD(bool, isLevelUp, setIsLevelUp, false)    // the battle raised the level
    TAVIX_OBJECT_FIELD(std::vector<BonusItem>, arrItems, setArrItems)  // in message order
};

// One entry of an event gift list.
class GiftBonusItem {
public:
    // Gift kinds (`itemType`).
    static constexpr std::int32_t kGold = 0;
    static constexpr std::int32_t kStone = 1;
    static constexpr std::int32_t kExperience = 2;
    static constexpr std::int32_t kItem = 3;

    TAVIX_VALUE_FIELD(std::int32_t, itemType, setItemType, 0)  // kGold .. kItem
    TAVIX_VALUE_FIELD(std::int32_t, imageId, setImageId, 0)    // item gifts: the picture; else 0
    TAVIX_VALUE_FIELD(std::int32_t, value, setValue, 0)        // the amount; an item gift's image id
    TAVIX_VALUE_FIELD(std::int32_t, count, setCount, 0)        // 1, or the number of items
};

}  // namespace tavix
