/*
 * Decodes character, shop, bag, workshop, gift and payment answers by consuming a message strictly
 * front to back, so the order of statements is the wire format. Item records go through private
 * readers whose layouts look alike but differ in field order and width, and each public reader
 * picks the one its message uses. Many answers branch on a result read early, and a refusal then
 * often carries a reason text in place of the payload, leaving the other members at their
 * defaults. Nothing is kept between calls except the cursor inside the message.
 */
#include "handlers/ItemMessages.h"

#include "core/model/Money.h"
#include "core/model/ServerBounds.h"
#include "handlers/ItemFields.h"
#include "handlers/WireLists.h"
#include "net/Message.h"
#include "platform/foundation/Log.h"

#include <exception>

namespace tavix::item_messages {
namespace {

using item_fields::readItemStats;
using item_fields::readMagic;
using item_fields::readOwnedItem;

// Fills the array in arrival order. This order is not that of readItemStats, which takes accuracy
// and strength before hp, so the two cannot replace each other.
SixStats readSix(Message& m) {
    SixStats six{};
    for (auto& value : six) value = m.readInt();
    return six;
}

ItemPtr readShopItem(Message& m) {
    auto item = std::make_shared<ItemInfo>();
    item->setId(m.readUTF());
    item->setItemId(m.readInt());
    item->setItemType(m.readInt());
    item->setItemName(m.readUTF());
    item->setTopPosition(m.readInt());
    item->setLeftPosition(m.readInt());
    item->setItemIndex(m.readInt());
    // The gender is a single byte here and in readInventoryItem, but an int in readBoughtItem;
    // reading the wrong width would misalign everything after it.
    item->setItemGenderRequire(m.readByte());
    item->setItemExpiredTime(m.readInt());
    item->setItemGoldCost(m.readInt());
    item->setItemCost(m.readInt());
    item->setItemLevelRequire(m.readInt());
    item->setItemValue(m.readInt());
    item->setItemTypeStats(m.readInt());
    item->setItemBaseStats(m.readInt());
    item->setItemEnchantStats(m.readInt());
    readItemStats(m, *item);
    item->setItemDescription(m.readUTF());
    // The image id arrives as a field of its own at the end of the record, so it may differ from
    // the item id.
    item->setItemIdForImage(m.readInt());
    return item;
}

ItemPtr readBoughtItem(Message& m) {
    auto item = std::make_shared<ItemInfo>();
    // The inventory id comes before the item id here, while readInventoryItem takes them the other
    // way round. Both are ints, so a mix-up would raise no error and just swap the ids.
    item->setInventoryItemId(m.readInt());
    item->setItemId(m.readInt());
    item->setItemType(m.readInt());
    item->setItemName(m.readUTF());
    item->setTopPosition(m.readInt());
    item->setLeftPosition(m.readInt());
    item->setItemGenderRequire(m.readInt());
    item->setItemIndex(m.readInt());
    item->setItemExpiredTime(m.readInt());
    item->setItemInUsed(m.readBool() != 0);
    item->setItemCost(m.readInt());
    readItemStats(m, *item);
    item->setItemLevelRequire(m.readInt());
    item->setItemIdForImage(m.readInt());
    item->setCount(m.readInt());
    return item;
}

// Neither an image id nor a count is read for this layout, so both keep whatever a new ItemInfo
// starts with.
ItemPtr readInventoryItem(Message& m) {
    auto item = std::make_shared<ItemInfo>();
    item->setItemId(m.readInt());
    item->setInventoryItemId(m.readInt());
    item->setItemType(m.readInt());
    item->setItemName(m.readUTF());
    item->setTopPosition(m.readInt());
    item->setLeftPosition(m.readInt());
    item->setItemIndex(m.readInt());
    item->setItemGenderRequire(m.readByte());
    item->setItemExpiredTime(m.readInt());
    item->setItemCost(m.readInt());
    item->setItemLevelRequire(m.readInt());
    item->setItemValue(m.readInt());
    item->setItemTypeStats(m.readInt());
    item->setItemBaseStats(m.readInt());
    item->setItemEnchantStats(m.readInt());
    item->setItemEnchantedAmount(m.readInt());
    readItemStats(m, *item);
    item->setItemInUsed(m.readBool() != 0);
    return item;
}

// The changed item of a workshop answer. The reset answer carries the gender as one byte.
ItemPtr readUpgradedItem(Message& m, bool byteGender, bool withMagic) {
    auto item = std::make_shared<ItemInfo>();
    item->setInventoryItemId(m.readInt());
    item->setItemId(m.readInt());
    item->setItemIdForImage(item->itemId());
    item->setItemType(m.readInt());
    item->setItemName(m.readUTF());
    item->setTopPosition(m.readInt());
    item->setLeftPosition(m.readInt());
    // Only the chosen read runs, so the cursor moves by exactly one byte or one int.
    item->setItemGenderRequire(byteGender ? m.readByte() : m.readInt());
    item->setItemIndex(m.readInt());
    item->setItemExpiredTime(m.readInt());
    item->setItemInUsed(m.readBool() != 0);
    item->setItemCost(m.readInt());
    readItemStats(m, *item);
    item->setItemLevelRequire(m.readInt());
    item->setIncreaseStatsLevel(m.readInt());
    // The extras arrive as attack, accuracy, defend, evade, hp, strength, an order different from
    // the one in readOwnedItem.
    item->setExtraAttack(m.readInt());
    item->setExtraAccuaracy(m.readInt());
    item->setExtraDefend(m.readInt());
    item->setExtraEvade(m.readInt());
    item->setExtraHp(m.readInt());
    item->setExtraStrength(m.readInt());
    // The caller decides whether magic follows, not the item type as in readOwnedItem, so an item
    // that is no staff has the four ints read too when the flag is set.
    if (withMagic) readMagic(m, *item);
    return item;
}

}  // namespace

OwnCharacter readOwnCharacter(Message& m) {
    OwnCharacter sheet;
    sheet.IDDB = m.readInt();
    sheet.gender = static_cast<std::int8_t>(m.readInt());
    sheet.username = m.readUTF();
    sheet.level = m.readInt();
    sheet.gold = m.readLong();
    sheet.gameMoney = m.readLong();
    sheet.stats = readSix(m);
    sheet.extras = readSix(m);
    // The owned items, as far as the bag keeps them.
    sheet.items = wire_lists::readToEnd(m, bounds::kOwnedItems, [](Message& r) { return readOwnedItem(r, true); });
    return sheet;
}

ShopList readShopList(Message& m) {
    ShopList list;
    list.shopType = m.readByte();
    // The total is only stored; the list below is not checked against it and may hold fewer items.
    list.totalItem = m.readInt();
    list.items = wire_lists::readToEnd(m, bounds::kCatalogueItems, readShopItem);
    return list;
}

BuyAnswer readBuy(Message& m) {
    BuyAnswer answer;
    // Any non-zero int counts as success. On a refusal only the reason follows, so cost and gold
    // stay 0 and the list stays empty.
    answer.success = m.readInt() != 0;
    if (!answer.success) {
        answer.reason = m.readUTF();
        return answer;
    }
    answer.cost = m.readInt();
    answer.gold = m.readInt();
    // One record past the bag's bound is kept, so that an answer beyond it is known as such.
    answer.items = wire_lists::readToEnd(m, std::size_t{bounds::kOwnedItems} + 1, readBoughtItem);
    return answer;
}

SellAnswer readSell(Message& m) {
    SellAnswer answer;
    answer.success = m.readBool() != 0;
    if (!answer.success) {
        answer.reason = m.readUTF();
        return answer;
    }
    answer.inventoryId = m.readInt();
    answer.sellCost = m.readInt();
    answer.amount = m.readInt();
    return answer;
}

InventoryList readInventory(Message& m) {
    InventoryList list;
    list.totalItem = m.readInt();
    list.items = wire_lists::readToEnd(m, bounds::kOwnedItems, readInventoryItem);
    return list;
}

GearAnswer readEquip(Message& m) {
    GearAnswer answer;
    // The inventory id precedes the success flag, so a refusal also tells which item it concerns.
    answer.inventoryId = m.readInt();
    answer.success = m.readBool() != 0;
    if (answer.success) answer.stats = readSix(m);
    else answer.reason = m.readUTF();
    return answer;
}

GearAnswer readUnEquip(Message& m) {
    GearAnswer answer;
    answer.inventoryId = m.readInt();
    answer.success = m.readBool() != 0;
    if (answer.success) answer.stats = readSix(m);  // a refusal carries nothing more
    return answer;
}

PassportAnswer readPassport(Message& m) {
    PassportAnswer answer;
    answer.result = m.readByte();
    // Only 1 is followed by the item id and count; every other value, negative ones included, is
    // read as a refusal with a text.
    if (answer.result != 1) {
        answer.reason = m.readUTF();
        return answer;
    }
    answer.itemId = m.readInt();
    answer.count = m.readInt();
    return answer;
}

ExchangeAnswer readExchange(Message& m) {
    ExchangeAnswer answer;
    answer.gold = m.readLong();
    answer.stone = m.readLong();
    return answer;
}

WorkshopAnswer readTransform(Message& m) {
    WorkshopAnswer answer;
    answer.result = m.readInt();
    // Stone and gold stand before the branch because both outcomes carry them.
    answer.stone = m.readInt();
    answer.gold = m.readInt();
    if (answer.result != 0) answer.item = readUpgradedItem(m, false, false);
    else answer.reason = m.readUTF();
    return answer;
}

WorkshopAnswer readAddMagic(Message& m) {
    WorkshopAnswer answer;
    answer.result = m.readInt();
    answer.stone = m.readInt();
    answer.gold = m.readInt();
    if (answer.result != 0) answer.item = readUpgradedItem(m, false, true);
    else answer.reason = m.readUTF();
    // The element follows the item or the reason, so it is read last and on a refusal as well.
    answer.cardElement = m.readInt();
    return answer;
}

ResetAnswer readReset(Message& m) {
    ResetAnswer answer;
    // The result is one byte here but an int in readResetPreview, and the gender width passed to
    // readUpgradedItem differs the same way, so the two readers are not interchangeable although
    // they fill the same type.
    answer.result = m.readByte();
    if (answer.result == 0) answer.reason = m.readUTF();
    else answer.item = readUpgradedItem(m, true, true);
    return answer;
}

ResetAnswer readResetPreview(Message& m) {
    ResetAnswer answer;
    answer.result = m.readInt();
    if (answer.result == 0) answer.reason = m.readUTF();
    else answer.item = readUpgradedItem(m, false, true);
    return answer;
}

LevelCost readTransformClothesCost(Message& m) {
    // Two separate statements fix the order of the reads. C++ leaves the evaluation order of
    // function arguments open, so with both reads inside the constructor call gold could be taken
    // first.
    const std::int32_t stone = m.readInt();
    const std::int32_t gold = m.readInt();
    return LevelCost(stone, gold, 0);
}

CostTable readTransformLevelCost(Message& m) {
    CostTable table;
    // Exactly four pairs are sent without a count, giving the keys 0 to 3; the maximum level comes
    // after them, whereas readIncreaseItemStatCost finds it in front.
    for (int type = 0; type < 4; ++type) {
        const std::int32_t stone = m.readInt();
        const std::int32_t gold = m.readInt();
        (*table.costs)[type] = LevelCost(stone, gold, type);
    }
    table.maxLevel = m.readByte();
    return table;
}

CostTable readIncreaseItemStatCost(Message& m) {
    CostTable table;
    table.maxLevel = m.readByte();
    // A price a strengthening step: every pair is read, the first 500 are kept.
    for (int index = 0; m.available(); ++index) {
        // The loop tests for data only before a pair, so a body that ends after a stone value
        // makes the gold read run past the end and throw.
        const std::int32_t stone = m.readInt();
        const std::int32_t gold = m.readInt();
        // Index 499 is still stored, while index 500 is read and dropped. Reading on is what moves
        // the cursor to the end and so ends the loop.
        if (index < bounds::kListRows) (*table.costs)[index] = LevelCost(stone, gold, index);
    }
    return table;
}

MagicCostTable readAddMagicCost(Message& m) {
    MagicCostTable table;
    table.maxLevel = m.readByte();
    // The count byte is signed: zero or a negative value leaves the list empty, and 127 entries is
    // the most it can announce.
    for (int i = 0; i < table.maxLevel; ++i) {
        MagicCost cost;
        cost.setStone(m.readInt());
        cost.setGold(m.readInt());
        table.costs.push_back(cost);
    }
    return table;
}

std::optional<GiftMessage> readGiftMessage(Message& m) {
    GiftMessage gift;
    gift.occasion = m.readByte();
    gift.result = m.readByte();
    switch (gift.result) {
        case 0:
            gift.reason = m.readUTF();
            return gift;
        case 100: {
            const std::int8_t count = m.readByte();
            for (int i = 0; i < count; ++i) {
                auto entry = std::make_shared<GiftBonusItem>();
                entry->setItemType(m.readByte());
                // The kind decides the record's length: an item carries an image id and a count,
                // any other kind a single value with the count set to 1.
                if (entry->itemType() == GiftBonusItem::kItem) {
                    entry->setImageId(m.readInt());
                    entry->setValue(entry->imageId());
                    entry->setCount(m.readInt());
                } else {
                    entry->setValue(m.readInt());
                    entry->setCount(1);
                }
                // An amount outside the price rule (core/model/Money.h) is not offered.
                const bool offered = isOfferedPrice(entry->itemType() == GiftBonusItem::kItem ? entry->count()
                                                                                              : entry->value());
                // The check runs after the whole entry has been read, so leaving one out does not
                // disturb the next. With a count of 3 and one entry rejected, the list holds 2.
                if (offered) gift.gifts.push_back(std::move(entry));
            }
            return gift;
        }
        case 1:
            // The catch covers just the granted gift; a body that ends early in a refusal or in
            // the offered list throws to the caller.
            try {
                gift.grantedKind = m.readByte();
                switch (gift.grantedKind) {
                    case GiftBonusItem::kGold:
                    case GiftBonusItem::kStone: gift.amount = m.readInt(); return gift;
                    case GiftBonusItem::kExperience:
                        gift.amount = m.readInt();
                        gift.expRemain = m.readInt();
                        gift.expRequire = m.readInt();
                        gift.level = m.readInt();
                        return gift;
                    // A granted item comes without the original id, hence false; true would read
                    // one int beyond the record.
                    case GiftBonusItem::kItem: gift.item = readOwnedItem(m, false); return gift;
                    default: return std::nullopt;
                }
            } catch (const std::exception& e) {
                platform::consoleWarning(std::string("exception nhan thuong:") + e.what());
                return std::nullopt;
            }
        default: return std::nullopt;
    }
}

GiftExchangeList readGiftExchangeList(Message& m) {
    GiftExchangeList list;
    list.giftCount = m.readByte();
    platform::consoleDebug("gift count " + std::to_string(list.giftCount));
    list.gifts = wire_lists::readToEnd(m, bounds::kListRows, [](Message& r) {
        GiftItem gift;
        gift.setGiftId(r.readInt());
        gift.setCount(r.readInt());
        platform::consoleDebug("gift id " + std::to_string(gift.giftId()) + " count " + std::to_string(gift.count()));
        return gift;
    });
    return list;
}

GiftExchangeAnswer readGiftExchange(Message& m) {
    GiftExchangeAnswer answer;
    answer.result = m.readByte();
    // A refusal returns before the price check, so its amount of 0 is never tested.
    if (answer.result == 0) {
        answer.reason = m.readUTF();
        return answer;
    }
    answer.amount = m.readInt();
    answer.itemId = m.readInt();
    if (!isOfferedPrice(answer.amount)) throw MessageValueError();  // an exchange never adds gifts
    return answer;
}

PaymentOptions readPaymentOptions(Message& m) {
    PaymentOptions options;
    options.kind = m.readByte();
    // Both strings are read whatever the kind is, and the kind itself is passed on unchecked.
    options.thumpUrl = m.readUTF();
    options.data = m.readUTF();
    return options;
}

}  // namespace tavix::item_messages
