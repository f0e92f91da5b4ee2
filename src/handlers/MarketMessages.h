#pragma once
// The flea-market and trade messages (command 126) as the reader thread reads them: one
// typed value per message, filled completely before it is handed to the main thread. Each
// read function takes the message with its cursor after the sub-command byte and throws
// MessageRangeError when the body ends before a fixed field. Flea-market prices are ints,
// trade amounts longs carried at their full width.

#include "core/model/ItemInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

class Message;

// 126/53 and 126/54: byte result; the inventory id, or the reason of a refusal.
struct ListingAnswer {
    bool success = false;
    std::int32_t inventoryId = 0;
    std::string reason;
};

// 126/56 "SC_GET_MARKET_ITEMS_LIST".
struct MarketList {
    bool success = false;
    std::string reason;
    std::int8_t itemType = 0;
    std::vector<std::shared_ptr<ItemInfo>> listings;  // of the count the answer names, the first bounds::kListRows
                                                      // whose prices keep the price rule
};

// 126/55 "SC_BUY_MARKET_ITEM".
struct MarketBuyAnswer {
    bool success = false;
    std::string reason;
    std::shared_ptr<ItemInfo> item;  // the new owned copy with its two prices
};

// 126/57 "SC_ITEM_SOLD_NOTIFICATION".
struct SaleNotice {
    std::int32_t inventoryId = 0;
    std::string text;
    std::int32_t stone = 0;  // earned
    std::int32_t gold = 0;
};

// 126/61 "SC_ACCEPT_TRANSACTION": the two sides of an opened trade.
struct TradeOpened {
    std::int32_t transactionKey = 0;
    std::int32_t userA = 0;
    std::string nameA;
    std::int32_t userB = 0;
    std::string nameB;
};

// 126/65 "SC_INVITE_TRANSACTION".
struct TradeInvitation {
    std::int32_t transactionKey = 0;
    std::int32_t userId = 0;
    std::string content;
};

// 126/62 "SC_CONFIRMED_ITEM".
struct TradeOffer {
    bool locked = false;
    std::int32_t userId = 0;
    std::int64_t gold = 0;
    std::int64_t stone = 0;
    std::int32_t inventoryId = -1;
    std::shared_ptr<ItemInfo> item;  // locked: always made, with the inventory id; the fields
                                     // only for the partner's real item
};

// 126/66 "SC_FINISH_TRANSACTION".
struct TradeDone {
    std::int64_t gold = 0;                 // the own new totals
    std::int64_t stone = 0;
    std::shared_ptr<ItemInfo> received;    // always made; inventory id -1 when nothing was received
    std::int32_t givenInventoryId = -1;    // the own item given away
    std::int32_t amount = 0;
};

namespace market_messages {

ListingAnswer readListing(Message& message);          // 126/53, 126/54
MarketList readMarketList(Message& message);          // 126/56
MarketBuyAnswer readMarketBuy(Message& message);      // 126/55
SaleNotice readSaleNotice(Message& message);          // 126/57
// 126/60: bool accepted, then the key only when accepted; nullopt for a refusal.
std::optional<std::int32_t> readTradeRequestAnswer(Message& message);
TradeInvitation readInvitation(Message& message);     // 126/65
TradeOpened readTradeOpened(Message& message);        // 126/61
TradeOffer readTradeOffer(Message& message, std::int32_t ownId);  // 126/62: the own side carries no item
std::int32_t readUserId(Message& message);            // 126/63, also the key of 126/64
TradeDone readTradeDone(Message& message);            // 126/66
std::pair<std::int32_t, std::string> readTradeChat(Message& message);  // 126/67

}  // namespace market_messages
}  // namespace tavix
