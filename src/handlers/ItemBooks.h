#pragma once
// Bookkeeping on the signed-in player's record that the item, workshop, gift and trade
// companions share (main thread): owned copies by inventory id, worn extras, and 32-bit
// amounts against the 64-bit balances (sign-extended, saturating, never narrowed).

#include "core/model/ItemInfo.h"
#include "core/model/Player.h"
#include "core/model/ServerBounds.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace tavix::item_books {

// balance - amount, the amount sign-extended; saturates instead of wrapping.
constexpr std::int64_t takeAmount(std::int64_t balance, std::int32_t amount) {
    const std::int64_t widened = amount;
    if (widened > 0 && balance < std::numeric_limits<std::int64_t>::min() + widened)
        return std::numeric_limits<std::int64_t>::min();
    if (widened < 0 && balance > std::numeric_limits<std::int64_t>::max() + widened)
        return std::numeric_limits<std::int64_t>::max();
    return balance - widened;
}

inline void spend(Player& player, std::int32_t stone, std::int32_t gold) {
    player.setGameMoney(takeAmount(player.gameMoney(), stone));
    player.setGold(takeAmount(player.gold(), gold));
}

// The first item of the list with that inventory id, or nullptr.
inline std::shared_ptr<ItemInfo> findByInventoryId(const std::vector<std::shared_ptr<ItemInfo>>& items,
                                                   std::int32_t inventoryId) {
    for (const auto& item : items)
        if (item && item->inventoryItemId() == inventoryId) return item;
    return nullptr;
}

// Takes the first item with that inventory id out of the list; nullptr when none.
inline std::shared_ptr<ItemInfo> takeByInventoryId(std::vector<std::shared_ptr<ItemInfo>>& items,
                                                   std::int32_t inventoryId) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (*it && (*it)->inventoryItemId() == inventoryId) {
            auto item = *it;
            items.erase(it);
            return item;
        }
    }
    return nullptr;
}

// The own item given away in a finished trade: a magic stone's stack loses `amount` (its entry
// goes when none is left); any other item goes whole.
inline void giveAway(std::vector<std::shared_ptr<ItemInfo>>& items, std::int32_t inventoryId, std::int32_t amount) {
    const auto item = findByInventoryId(items, inventoryId);
    if (!item) return;
    if (item->itemType() == ItemInfo::kMagicStone && amount > 0 && item->count() > amount) {
        item->setCount(item->count() - amount);
        return;
    }
    takeByInventoryId(items, inventoryId);
}

// An owned stack grown (or shrunk) by a 32-bit amount from the server: its count stays within
// the 32-bit field, saturating instead of wrapping.
inline void addToStack(ItemInfo& owned, std::int64_t amount) {
    const std::int64_t count = std::int64_t{owned.count()} + amount;
    owned.setCount(bounds::withinInt(count));
}

// a + sign * b in 64 bits, brought back to the field's 32 bits (server values may be anything).
constexpr std::int32_t shifted(std::int32_t a, int sign, std::int32_t b) {
    return static_cast<std::int32_t>(std::int64_t{a} + sign * std::int64_t{b});
}

// The worn item's six extras out of (sign -1) or into (sign 1) the player's totals.
inline void moveExtras(Player& player, const ItemInfo& item, int sign) {
    player.setExtraAccuaracy(shifted(player.extraAccuaracy(), sign, item.extraAccuaracy()));
    player.setExtraAttack(shifted(player.extraAttack(), sign, item.extraAttack()));
    player.setExtraDefend(shifted(player.extraDefend(), sign, item.extraDefend()));
    player.setExtraAvade(shifted(player.extraAvade(), sign, item.extraEvade()));
    player.setExtraHp(shifted(player.extraHp(), sign, item.extraHp()));
    player.setExtraSrength(shifted(player.extraSrength(), sign, item.extraStrength()));
}

// The worn item's six stats out of (sign -1) or into (sign 1) the player's totals.
inline void moveStats(Player& player, const ItemInfo& item, int sign) {
    player.setAccurcy(shifted(player.accurcy(), sign, item.accuracy()));
    player.setAttack(shifted(player.attack(), sign, item.attack()));
    player.setDefend(shifted(player.defend(), sign, item.defend()));
    player.setEvade(shifted(player.evade(), sign, item.evade()));
    player.setHp(shifted(player.hp(), sign, item.hp()));
    player.setStreng(shifted(player.streng(), sign, item.strength()));
}

}  // namespace tavix::item_books
