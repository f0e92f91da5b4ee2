#include "net/requests/ItemRequests.h"

#include "net/requests/TypedAmount.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <atomic>

namespace tavix {
namespace {

constexpr std::int8_t kShop = 46;    // the shop, bag and workshop command
constexpr std::int8_t kInRoom = 104; // the in-room command (the own character)

std::atomic<std::int32_t> sentMagicCard{0};  // card element of the add-magic request awaiting its answer

Message shop(std::int8_t subCommand) {
    Message message(kShop);
    message.writeByte(subCommand);
    return message;
}

Message shopWithItem(std::int8_t subCommand, std::int32_t inventoryId) {
    Message message = shop(subCommand);
    message.writeInt(inventoryId);
    return message;
}

}  // namespace

void ItemRequests::getCharacter(std::int32_t userId) {
    Message message(kInRoom);
    message.writeByte(27);
    message.writeInt(userId);
    sendRequest("CS_GET_CHARACTER", std::move(message));
}

void ItemRequests::getShopItemListWithShopType(std::int8_t shopType, std::int8_t offset, std::int8_t limit) {
    Message message = shop(1);
    message.writeByte(shopType);
    message.writeByte(offset);
    message.writeByte(limit);
    sendRequest("CS_LOAD_SHOP", std::move(message));
}

void ItemRequests::buyItemWithItemIds(std::span<const std::int32_t> itemIds, std::span<const std::int8_t> moneyTypes,
                                      std::span<const std::int32_t> amounts, std::int32_t length) {
    const std::size_t available = std::min({itemIds.size(), moneyTypes.size(), amounts.size()});
    const std::size_t count = length <= 0 ? 0 : std::min(available, static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < count; ++i) {
        if (!isSendableAmount(amounts[i])) {
            platform::consoleLog("CS_BUY_ITEM refused: the amount is not positive");
            return;
        }
    }
    Message message = shop(2);
    message.writeInt(static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        message.writeByte(moneyTypes[i]);
        message.writeInt(itemIds[i]);
        message.writeInt(amounts[i]);
    }
    sendRequest("CS_BUY_ITEM", std::move(message));
}

void ItemRequests::sellShopWithItemId(std::int32_t inventoryId, std::int32_t amount) {
    if (!isSendableAmount(amount)) {
        platform::consoleLog("CS_SUB_SELL_SHOP refused: the amount is not positive");
        return;
    }
    Message message = shopWithItem(3, inventoryId);
    message.writeInt(amount);
    sendRequest("CS_SUB_SELL_SHOP", std::move(message));
}

void ItemRequests::loadInventory() { sendRequest("CS_SUB_LOAD_INVENTORY", shop(4)); }

void ItemRequests::equipGearWithItemId(std::int32_t inventoryId) {
    sendRequest("CS_SUB_EQUIP_GEAR", shopWithItem(5, inventoryId));
}

void ItemRequests::unEquipGearWithItemId(std::int32_t inventoryId) {
    sendRequest("CS_SUB_UNEQUIP_GEAR", shopWithItem(6, inventoryId));
}

void ItemRequests::getHotShop() { sendRequest("CS_SUB_LOAD_HOT_SHOP", shop(7)); }
void ItemRequests::getNewsShop() { sendRequest("CS_SUB_LOAD_NEWEST_SHOP", shop(8)); }
void ItemRequests::getSaleOffShop() { sendRequest("CS_SUB_LOAD_SALEOFF_SHOP", shop(9)); }

void ItemRequests::searchShopWithKeyword(std::string_view keyword, std::int8_t offset, std::int8_t limit) {
    Message message = shop(10);
    message.writeUTF(keyword);
    message.writeByte(offset);
    message.writeByte(limit);
    sendRequest("CS_SUB_LOAD_SEARCH_SHOP", std::move(message));
}

void ItemRequests::getBoostShopWithOffset(std::int8_t offset, std::int8_t limit) {
    Message message = shop(11);
    message.writeByte(offset);
    message.writeByte(limit);
    sendRequest("CS_SUB_LOAD_BOOST_SHOP", std::move(message));
}

void ItemRequests::buyBoostWithMoneyType(std::int8_t moneyType, std::int32_t itemId, std::int32_t amount) {
    Message message = shop(12);
    message.writeByte(moneyType);
    message.writeInt(itemId);
    message.writeInt(amount);
    sendRequest("CS_BUY_BOOST", std::move(message));
}

void ItemRequests::getCategories() { sendRequest("CS_LOAD_CATEGORY", shop(13)); }

void ItemRequests::verifyPassport() { sendRequest("CS_CHECK_PASSPORT", shop(24)); }

void ItemRequests::transferItemClothes(std::int32_t inventoryId, std::int32_t targetItemId) {
    Message message = shopWithItem(14, inventoryId);
    message.writeInt(targetItemId);
    sendRequest("SUB_TRANSFORM_ITEM", std::move(message));
}

void ItemRequests::transferItemLevel(std::int32_t inventoryId, std::int32_t targetLevel, std::int32_t typeOfBuy) {
    Message message = shopWithItem(15, inventoryId);
    message.writeInt(targetLevel);
    message.writeByte(static_cast<std::int8_t>(typeOfBuy));
    sendRequest("SUB_CHANGE_ITEM_LEVEL", std::move(message));
}

void ItemRequests::increaseItemStat(std::int32_t inventoryId) {
    sendRequest("SUB_INCREASE_ITEM_STATS", shopWithItem(16, inventoryId));
}

void ItemRequests::addMagicItem(std::int32_t inventoryId, std::int32_t magicElement, std::int32_t magicElementCard) {
    Message message = shopWithItem(17, inventoryId);
    message.writeInt(magicElement);
    message.writeByte(static_cast<std::int8_t>(magicElementCard));
    sentMagicCard.store(static_cast<std::int8_t>(magicElementCard));  // as the wire carries it
    sendRequest("SUB_ADD_MAGIC_ITEM", std::move(message));
}

std::int32_t ItemRequests::takeSentMagicCard() { return sentMagicCard.exchange(0); }

void ItemRequests::getTransformClothesCost() { sendRequest("SUB_TRANSFORM_COST", shop(18)); }
void ItemRequests::getTransformlevelCost() { sendRequest("SUB_GET_CHANGE_LEVEL_COST", shop(19)); }
void ItemRequests::getIncreasestatsCost() { sendRequest("SUB_GET_INCREASE_STATS_COST", shop(20)); }
void ItemRequests::getAddMagicCost() { sendRequest("SUB_GET_ADD_MAGIC_COST", shop(21)); }

void ItemRequests::resetItemWithId(std::int32_t inventoryId) {
    sendRequest("CS_SUB_RESET_ITEM", shopWithItem(22, inventoryId));
}

void ItemRequests::previewItemWithId(std::int32_t inventoryId) {
    sendRequest("CS_SUB_RESET_ITEM_PREVIEW", shopWithItem(23, inventoryId));
}

}  // namespace tavix
