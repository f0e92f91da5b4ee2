/*
 * Decodes runs of item fields from a message into an ItemInfo. Each read moves the message's
 * cursor, so the order of the setter calls is the wire layout, and swapping or dropping one shifts
 * every field after it. The owned-item reader builds on the other two and needs the item type
 * before it can tell whether magic fields follow.
 */
#include "handlers/ItemFields.h"

#include "net/Message.h"

namespace tavix::item_fields {

void readItemStats(Message& m, ItemInfo& item) {
    item.setAttack(m.readInt());
    item.setDefend(m.readInt());
    item.setAccuracy(m.readInt());
    item.setStrength(m.readInt());
    item.setHp(m.readInt());
    item.setEvade(m.readInt());
}

void readMagic(Message& m, ItemInfo& item) {
    item.setMagicType(m.readInt());
    item.setMagicLevel(m.readInt());
    item.setMagicBasicPoint(m.readInt());
    item.setMagicExtraPoint(m.readInt());
}

std::shared_ptr<ItemInfo> readOwnedItem(Message& m, bool withOriginalId) {
    auto item = std::make_shared<ItemInfo>();
    item->setInventoryItemId(m.readInt());
    item->setItemId(m.readInt());
    // This layout sends no image id, so the catalogue id stands in for it; the item id must
    // already be set.
    item->setItemIdForImage(item->itemId());
    item->setItemType(m.readInt());
    item->setItemName(m.readUTF());
    item->setItemGenderRequire(m.readInt());
    item->setItemIndex(m.readInt());
    item->setItemExpiredTime(m.readInt());
    item->setItemInUsed(m.readBool() != 0);
    readItemStats(m, *item);
    item->setItemLevelRequire(m.readInt());
    item->setItemCost(m.readInt());
    item->setIncreaseStatsLevel(m.readInt());
    item->setExtraAttack(m.readInt());
    item->setExtraDefend(m.readInt());
    item->setExtraHp(m.readInt());
    item->setExtraStrength(m.readInt());
    item->setExtraAccuaracy(m.readInt());
    item->setExtraEvade(m.readInt());
    if (item->itemType() == ItemInfo::kStaff) readMagic(m, *item);  // a staff carries four more ints
    item->setCount(m.readInt());
    // The flag has to match the message: a wrong value leaves the next record starting one int
    // off.
    if (withOriginalId) item->setItemOriginalID(m.readInt());
    return item;
}

}  // namespace tavix::item_fields
