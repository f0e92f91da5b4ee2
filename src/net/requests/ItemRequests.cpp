/*
 * Turns character, shop, bag and workshop operations into messages and queues them. Most
 * operations put a sub-command byte under the shop command, append their fields in the order the
 * wire expects, and pass the result to sendRequest. Those returning Sent first run amountToSend,
 * ownedToSend or both, and leave through refuse before a message exists. The one piece of shared
 * state is the card element of the latest add-magic request, which addMagicItem stores and
 * takeSentMagicCard empties when the answer is handled.
 */
#include "net/requests/ItemRequests.h"

#include "net/requests/OwnedItem.h"
#include "net/requests/RequestBodies.h"
#include "net/requests/TypedAmount.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <atomic>

namespace tavix {

using namespace request_bodies;

namespace {

constexpr std::int8_t kShop = 46;    // the shop, bag and workshop command

// Atomic because the storing and the taking side may run on different threads. 0 stands both for
// no waiting request and for one that used no card.
std::atomic<std::int32_t> sentMagicCard{0};  // card element of the add-magic request awaiting its answer

}  // namespace

void ItemRequests::getCharacter(std::int32_t userId) {
    sendRequest("CS_GET_CHARACTER", subRequestWithInt(kInRoom, 27, userId));
}

void ItemRequests::getShopItemListWithShopType(std::int8_t shopType, std::int8_t offset, std::int8_t limit) {
    // Offset and limit travel as single signed bytes, so neither can go above 127.
    Message message = subRequest(kShop, 1);
    message.writeByte(shopType);
    message.writeByte(offset);
    message.writeByte(limit);
    sendRequest("CS_LOAD_SHOP", std::move(message));
}

// Sends one order made of parallel lists. With lists of 3, 2 and 3 entries and a length of 5,
// available is 2 and count is 2, so the body holds the number 2 followed by two entries.
Sent ItemRequests::buyItemWithItemIds(std::span<const std::int32_t> itemIds, std::span<const std::int8_t> moneyTypes,
                                      std::span<const std::int32_t> amounts, std::int32_t length) {
    // The shortest list bounds the loops below, so no index runs past the end of any span.
    const std::size_t available = std::min({itemIds.size(), moneyTypes.size(), amounts.size()});
    // The test for zero or less comes before the cast: -1 converted to size_t would become a huge
    // number and let the whole lists through.
    const std::size_t count = length <= 0 ? 0 : std::min(available, static_cast<std::size_t>(length));
    // All amounts are checked before anything is written, so one bad amount refuses the whole
    // order. Entries past count are neither checked nor sent.
    for (std::size_t i = 0; i < count; ++i) {
        if (const Sent amount = amountToSend(amounts[i]); !amount.wentOut()) return refuse("CS_BUY_ITEM", amount);
    }
    Message message = subRequest(kShop, 2);
    // The count must lead and must match the number of entries written below, since it tells the
    // reader how many follow.
    message.writeInt(static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        message.writeByte(moneyTypes[i]);
        message.writeInt(itemIds[i]);
        message.writeInt(amounts[i]);
    }
    sendRequest("CS_BUY_ITEM", std::move(message));
    return Sent::out();
}

Sent ItemRequests::sellShopWithItemId(std::int32_t inventoryId, std::int32_t amount) {
    // The amount is judged before ownership, so a sale that fails both tests reports the amount's
    // reason.
    if (const Sent amountSent = amountToSend(amount); !amountSent.wentOut()) return refuse("CS_SUB_SELL_SHOP", amountSent);
    // The amount is passed along so that a stack of magic stones is measured against it: selling 6
    // from a stack of 5 is refused.
    if (const Sent owned = ownedToSend(inventoryId, amount); !owned.wentOut()) return refuse("CS_SUB_SELL_SHOP", owned);
    Message message = subRequestWithInt(kShop, 3, inventoryId);
    message.writeInt(amount);
    sendRequest("CS_SUB_SELL_SHOP", std::move(message));
    return Sent::out();
}

Sent ItemRequests::equipGearWithItemId(std::int32_t inventoryId) {
    // With no count given, ownedToSend uses 1, which asks for a copy with this inventory id.
    if (const Sent owned = ownedToSend(inventoryId); !owned.wentOut()) return refuse("CS_SUB_EQUIP_GEAR", owned);
    sendRequest("CS_SUB_EQUIP_GEAR", subRequestWithInt(kShop, 5, inventoryId));
    return Sent::out();
}

Sent ItemRequests::unEquipGearWithItemId(std::int32_t inventoryId) {
    if (const Sent owned = ownedToSend(inventoryId); !owned.wentOut()) return refuse("CS_SUB_UNEQUIP_GEAR", owned);
    sendRequest("CS_SUB_UNEQUIP_GEAR", subRequestWithInt(kShop, 6, inventoryId));
    return Sent::out();
}

void ItemRequests::verifyPassport() { sendRequest("CS_CHECK_PASSPORT", subRequest(kShop, 24)); }

Sent ItemRequests::transferItemClothes(std::int32_t inventoryId, std::int32_t targetItemId) {
    // Only the source is looked up in the bag. targetItemId is a catalogue id, so it would match
    // no inventory id there.
    if (const Sent owned = ownedToSend(inventoryId); !owned.wentOut()) return refuse("SUB_TRANSFORM_ITEM", owned);
    Message message = subRequestWithInt(kShop, 14, inventoryId);
    message.writeInt(targetItemId);
    sendRequest("SUB_TRANSFORM_ITEM", std::move(message));
    return Sent::out();
}

Sent ItemRequests::transferItemLevel(std::int32_t inventoryId, std::int32_t targetLevel, std::int32_t typeOfBuy) {
    if (const Sent owned = ownedToSend(inventoryId); !owned.wentOut()) return refuse("SUB_CHANGE_ITEM_LEVEL", owned);
    Message message = subRequestWithInt(kShop, 15, inventoryId);
    message.writeInt(targetLevel);
    // The buy type is narrowed to one byte, while the level before it stays a full int.
    message.writeByte(static_cast<std::int8_t>(typeOfBuy));
    sendRequest("SUB_CHANGE_ITEM_LEVEL", std::move(message));
    return Sent::out();
}

Sent ItemRequests::increaseItemStat(std::int32_t inventoryId) {
    if (const Sent owned = ownedToSend(inventoryId); !owned.wentOut()) return refuse("SUB_INCREASE_ITEM_STATS", owned);
    sendRequest("SUB_INCREASE_ITEM_STATS", subRequestWithInt(kShop, 16, inventoryId));
    return Sent::out();
}

Sent ItemRequests::addMagicItem(std::int32_t inventoryId, std::int32_t magicElement, std::int32_t magicElementCard) {
    // A refusal leaves before the store below, so the card element of an earlier request still
    // waiting is kept.
    if (const Sent owned = ownedToSend(inventoryId); !owned.wentOut()) return refuse("SUB_ADD_MAGIC_ITEM", owned);
    Message message = subRequestWithInt(kShop, 17, inventoryId);
    message.writeInt(magicElement);
    message.writeByte(static_cast<std::int8_t>(magicElementCard));
    // Stored before the message is queued, so an answer handled on another thread cannot look for
    // the card before it is there.
    sentMagicCard.store(static_cast<std::int8_t>(magicElementCard));  // as the wire carries it
    sendRequest("SUB_ADD_MAGIC_ITEM", std::move(message));
    return Sent::out();
}

// Reading and clearing are one atomic step, so two callers cannot both get the same card. After a
// request with card 103, the first call returns 103 and the next returns 0.
std::int32_t ItemRequests::takeSentMagicCard() { return sentMagicCard.exchange(0); }

void ItemRequests::getTransformClothesCost() { sendRequest("SUB_TRANSFORM_COST", subRequest(kShop, 18)); }
void ItemRequests::getTransformlevelCost() { sendRequest("SUB_GET_CHANGE_LEVEL_COST", subRequest(kShop, 19)); }
void ItemRequests::getIncreasestatsCost() { sendRequest("SUB_GET_INCREASE_STATS_COST", subRequest(kShop, 20)); }
void ItemRequests::getAddMagicCost() { sendRequest("SUB_GET_ADD_MAGIC_COST", subRequest(kShop, 21)); }

Sent ItemRequests::resetItemWithId(std::int32_t inventoryId) {
    if (const Sent owned = ownedToSend(inventoryId); !owned.wentOut()) return refuse("CS_SUB_RESET_ITEM", owned);
    sendRequest("CS_SUB_RESET_ITEM", subRequestWithInt(kShop, 22, inventoryId));
    return Sent::out();
}

// Carries the same single id as resetItemWithId under the neighbouring sub-command, but does not
// consult the player's record and reports no Sent.
void ItemRequests::previewItemWithId(std::int32_t inventoryId) {
    sendRequest("CS_SUB_RESET_ITEM_PREVIEW", subRequestWithInt(kShop, 23, inventoryId));
}

// The part of this class's interface that only the tests use.

void ItemRequests::loadInventory() { sendRequest("CS_SUB_LOAD_INVENTORY", subRequest(kShop, 4)); }
void ItemRequests::getHotShop() { sendRequest("CS_SUB_LOAD_HOT_SHOP", subRequest(kShop, 7)); }
void ItemRequests::getNewsShop() { sendRequest("CS_SUB_LOAD_NEWEST_SHOP", subRequest(kShop, 8)); }
void ItemRequests::getSaleOffShop() { sendRequest("CS_SUB_LOAD_SALEOFF_SHOP", subRequest(kShop, 9)); }

void ItemRequests::searchShopWithKeyword(std::string_view keyword, std::int8_t offset, std::int8_t limit) {
    Message message = subRequest(kShop, 10);
    // The keyword comes before the two paging bytes, and the fields must stay in this order
    // because the body has no field names.
    message.writeUTF(keyword);
    message.writeByte(offset);
    message.writeByte(limit);
    sendRequest("CS_SUB_LOAD_SEARCH_SHOP", std::move(message));
}

void ItemRequests::getBoostShopWithOffset(std::int8_t offset, std::int8_t limit) {
    Message message = subRequest(kShop, 11);
    message.writeByte(offset);
    message.writeByte(limit);
    sendRequest("CS_SUB_LOAD_BOOST_SHOP", std::move(message));
}

void ItemRequests::buyBoostWithMoneyType(std::int8_t moneyType, std::int32_t itemId, std::int32_t amount) {
    Message message = subRequest(kShop, 12);
    // Lays out money code, item id and amount like one entry of buyItemWithItemIds, but without a
    // leading count.
    message.writeByte(moneyType);
    message.writeInt(itemId);
    message.writeInt(amount);
    sendRequest("CS_BUY_BOOST", std::move(message));
}

void ItemRequests::getCategories() { sendRequest("CS_LOAD_CATEGORY", subRequest(kShop, 13)); }

}  // namespace tavix
