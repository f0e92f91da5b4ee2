#pragma once
// Bookkeeping on the signed-in player's record that the item, workshop, gift and trade
// companions share (main thread): owned copies by inventory id, worn extras, and 32-bit
// amounts against the 64-bit balances (sign-extended, saturating, never narrowed).

#include "core/model/ItemInfo.h"
#include "core/model/Player.h"
#include "core/model/ServerBounds.h"

#include <algorithm>
#include <cstdint>
#include <functional>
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

// Whether giving `amount` of the item away takes its entry: a magic stone's stack keeps its
// entry while some are left; any other item goes whole.
inline bool goesWhole(const ItemInfo& item, std::int32_t amount) {
    return !(item.itemType() == ItemInfo::kMagicStone && amount > 0 && item.count() > amount);
}

// The own item given away in a finished trade: a magic stone's stack loses `amount` (its entry
// goes when none is left); any other item goes whole.
inline void giveAway(std::vector<std::shared_ptr<ItemInfo>>& items, std::int32_t inventoryId, std::int32_t amount) {
    const auto item = findByInventoryId(items, inventoryId);
    if (!item) return;
    if (!goesWhole(*item, amount)) {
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

// A bought record into the bag: it grows `owned`, the owned stack of its inventory id, when
// there is one; otherwise it becomes an owned item.
inline void takeIntoBag(Player& player, const std::shared_ptr<ItemInfo>& item, const std::shared_ptr<ItemInfo>& owned) {
    if (owned)
        addToStack(*owned, item->count());
    else
        player.addOwnedItem(item);
}

// Bought records into the bag, each (null ones skipped) growing the owned stack of its
// inventory id or becoming an owned item.
inline void takeAllIntoBag(Player& player, const std::vector<std::shared_ptr<ItemInfo>>& items) {
    for (const auto& item : items)
        if (item) takeIntoBag(player, item, findByInventoryId(player.itemList(), item->inventoryItemId()));
}

// A purchase booked: the price leaves the balances only together with what it paid for, which
// `addItems` puts into the bag (each record whose inventory id the player owns growing that
// stack, every other one becoming an owned item). When the new items do not all fit under the
// bag's bound (bounds::kOwnedItems), nothing is booked and the answer is false.
inline bool bookPurchase(Player& player, std::int32_t stone, std::int32_t gold,
                         const std::vector<std::shared_ptr<ItemInfo>>& items,
                         const std::function<void(const std::vector<std::shared_ptr<ItemInfo>>&)>& addItems) {
    std::size_t newItems = 0;
    for (const auto& item : items)
        if (item && !findByInventoryId(player.itemList(), item->inventoryItemId())) ++newItems;
    if (!player.hasRoomFor(newItems)) return false;
    spend(player, stone, gold);
    addItems(items);
    return true;
}

// Whether the bag takes an item a trade brings, under its bound (bounds::kOwnedItems) once the
// own item given away (none: -1) has gone.
inline bool takesTradedItem(const Player& player, std::int32_t givenInventoryId, std::int32_t amount) {
    const auto given = givenInventoryId == -1 ? nullptr : findByInventoryId(player.itemList(), givenInventoryId);
    const std::size_t kept = player.itemList().size() - (given && goesWhole(*given, amount) ? 1 : 0);
    return kept < std::size_t{bounds::kOwnedItems};
}

// A finished trade booked: the balances the server names, the own item given away and the item
// received. When the received item does not fit under the bag's bound, nothing is booked and the
// answer is false.
inline bool bookTrade(Player& player, std::int64_t gold, std::int64_t stone, const std::shared_ptr<ItemInfo>& received,
                      std::int32_t givenInventoryId, std::int32_t amount) {
    const bool receives = received && received->inventoryItemId() != -1;
    if (receives && !takesTradedItem(player, givenInventoryId, amount)) return false;
    player.setGold(gold);
    player.setGameMoney(stone);
    if (givenInventoryId != -1) giveAway(player.itemList(), givenInventoryId, amount);
    if (receives) player.addOwnedItem(received);
    return true;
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
