#include "handlers/MarketMessages.h"

#include "core/model/ServerBounds.h"
#include "handlers/ItemFields.h"
#include "handlers/WireLists.h"
#include "net/Message.h"

namespace tavix::market_messages {
namespace {

using item_fields::readItemStats;
using item_fields::readMagic;

// The smallest listing: ids, prices, stats, extras and magic as ints, empty texts.
constexpr std::size_t kListingBytes = 4 + 2 + 4 + 2 + 1 + 3 * 4 + 4 + 6 * 4 + 4 + 6 * 4 + 4 * 4 + 2 + 4;

// The extras in the order the flea market and the trade carry them.
void readSixExtras(Message& m, ItemInfo& item) {
    item.setExtraAttack(m.readInt());
    item.setExtraDefend(m.readInt());
    item.setExtraAccuaracy(m.readInt());
    item.setExtraStrength(m.readInt());
    item.setExtraHp(m.readInt());
    item.setExtraEvade(m.readInt());
}

// The level required, the stats, the extras and the magic, as every market and trade item ends.
void readRequirementAndStats(Message& m, ItemInfo& item) {
    item.setItemLevelRequire(m.readInt());
    readItemStats(m, item);
    item.setIncreaseStatsLevel(m.readInt());
    readSixExtras(m, item);
    readMagic(m, item);
}

// From the image id on, as the buy answer and a received trade item carry an item.
std::shared_ptr<ItemInfo> readPlacedItem(Message& m, std::int32_t inventoryId) {
    auto item = std::make_shared<ItemInfo>();
    item->setInventoryItemId(inventoryId);
    item->setItemIdForImage(m.readInt());
    item->setItemType(m.readInt());
    item->setItemName(m.readUTF());
    item->setTopPosition(m.readInt());
    item->setLeftPosition(m.readInt());
    item->setItemGenderRequire(m.readInt());
    item->setItemIndex(m.readInt());
    item->setItemExpiredTime(m.readInt());
    item->setItemCost(m.readInt());
    readRequirementAndStats(m, *item);
    return item;
}

std::shared_ptr<ItemInfo> readListingRecord(Message& m) {
    auto item = std::make_shared<ItemInfo>();
    item->setSellerID(m.readInt());
    item->setSellerName(m.readUTF());
    item->setItemId(m.readInt());
    item->setItemName(m.readUTF());
    item->setItemGenderRequire(m.readByte());  // one byte here, an int in the buy and trade messages
    item->setItemExpiredTime(m.readInt());
    item->setItemFlaeGoldCost(m.readInt());    // gold before stone in a listing
    item->setItemFlaeStoneCost(m.readInt());
    readRequirementAndStats(m, *item);
    item->setItemDescription(m.readUTF());
    item->setItemIdForImage(m.readInt());
    return item;
}

std::shared_ptr<ItemInfo> readBoughtListing(Message& m) {
    const std::int32_t stone = m.readInt();  // stone before gold in the buy answer
    const std::int32_t gold = m.readInt();
    const std::int32_t inventoryId = m.readInt();
    auto item = readPlacedItem(m, inventoryId);
    item->setItemFlaeStoneCost(stone);
    item->setItemFlaeGoldCost(gold);
    return item;
}

std::shared_ptr<ItemInfo> readOfferedItem(Message& m, std::int32_t inventoryId) {
    auto item = std::make_shared<ItemInfo>();
    item->setInventoryItemId(inventoryId);
    item->setItemIdForImage(m.readInt());
    item->setItemType(m.readInt());
    item->setItemName(m.readUTF());
    item->setItemGenderRequire(m.readInt());
    readRequirementAndStats(m, *item);
    item->setCount(m.readInt());
    return item;
}

std::shared_ptr<ItemInfo> readReceivedItem(Message& m, std::int32_t inventoryId) {
    auto item = readPlacedItem(m, inventoryId);
    item->setCount(m.readInt());
    return item;
}

}  // namespace

ListingAnswer readListing(Message& m) {
    ListingAnswer answer;
    answer.success = m.readByte() != 0;
    if (answer.success) answer.inventoryId = m.readInt();
    else answer.reason = m.readUTF();
    return answer;
}

MarketList readMarketList(Message& m) {
    MarketList list;
    list.success = m.readByte() != 0;
    if (!list.success) {
        list.reason = m.readUTF();
        return list;
    }
    list.itemType = m.readByte();
    const int count = wire_lists::fitCount(m, m.readInt(), kListingBytes);
    list.listings = wire_lists::readCounted(m, count, bounds::kListRows, readListingRecord);
    for (auto& listing : list.listings) listing->setItemType(list.itemType);  // a listing is of its list's kind
    // A listing priced outside the price rule (core/model/Money.h) is not for sale: not listed.
    std::erase_if(list.listings, [](const auto& item) { return !item->hasOfferedListingPrices(); });
    return list;
}

MarketBuyAnswer readMarketBuy(Message& m) {
    MarketBuyAnswer answer;
    answer.success = m.readByte() != 0;
    if (answer.success) answer.item = readBoughtListing(m);
    else answer.reason = m.readUTF();
    return answer;
}

SaleNotice readSaleNotice(Message& m) {
    SaleNotice notice;
    notice.inventoryId = m.readInt();
    notice.text = m.readUTF();
    notice.stone = m.readInt();
    notice.gold = m.readInt();
    return notice;
}

std::optional<std::int32_t> readTradeRequestAnswer(Message& m) {
    if (m.readBool() == 0) return std::nullopt;
    return m.readInt();
}

TradeInvitation readInvitation(Message& m) {
    TradeInvitation invitation;
    invitation.transactionKey = m.readInt();
    invitation.userId = m.readInt();
    invitation.content = m.readUTF();
    return invitation;
}

TradeOpened readTradeOpened(Message& m) {
    TradeOpened opened;
    opened.transactionKey = m.readInt();
    opened.userA = m.readInt();
    opened.nameA = m.readUTF();
    opened.userB = m.readInt();
    opened.nameB = m.readUTF();
    return opened;
}

TradeOffer readTradeOffer(Message& m, std::int32_t ownId) {
    TradeOffer offer;
    offer.locked = m.readBool() != 0;
    offer.userId = m.readInt();
    if (!offer.locked) return offer;
    offer.gold = m.readLong();
    offer.stone = m.readLong();
    offer.inventoryId = m.readInt();
    if (offer.inventoryId != -1 && offer.userId != ownId) {
        offer.item = readOfferedItem(m, offer.inventoryId);
    } else {
        offer.item = std::make_shared<ItemInfo>();  // no fields follow; the inventory id is still set
        offer.item->setInventoryItemId(offer.inventoryId);
    }
    return offer;
}

std::int32_t readUserId(Message& m) { return m.readInt(); }

TradeDone readTradeDone(Message& m) {
    TradeDone done;
    done.gold = m.readLong();
    done.stone = m.readLong();
    const std::int32_t receivedId = m.readInt();
    if (receivedId != -1) {
        done.received = readReceivedItem(m, receivedId);
    } else {
        done.received = std::make_shared<ItemInfo>();  // nothing received: inventory id -1
        done.received->setInventoryItemId(-1);
    }
    done.givenInventoryId = m.readInt();
    done.amount = m.readInt();
    return done;
}

std::pair<std::int32_t, std::string> readTradeChat(Message& m) {
    const std::int32_t userId = m.readInt();
    return {userId, m.readUTF()};
}

}  // namespace tavix::market_messages
