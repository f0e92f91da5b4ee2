#pragma once
// The flea market and trade requests (command 126). A base of GlobalService:
// callers write GlobalService::getInstance().operation(...). Each operation names itself in the
// client log, builds its Message (command, sub-command, fields in wire order) and queues it
// with sendRequest; the answer arrives later through the dispatcher.
//
// Prices: the operations take the gold price first, the wire carries the stone price first.
// Every trade request after the invitation carries the server's trade key first; only the
// trade request itself (60) names a user.
//
// The requests that spend money or move an item say whether they went out (Sent): a listing
// whose prices are negative, above 2,147,483,647 or both 0, a purchase whose listing's price is
// outside the price rule, a locked offer with a negative or too large amount, and a listing or
// an offer of an item the player no longer owns (a listed one included) are refused and nothing
// is sent (net/requests/Sent.h).

#include "net/requests/RequestSender.h"
#include "net/requests/Sent.h"

#include <cstdint>
#include <string_view>

namespace tavix {

class MarketRequests {
public:
    // ---- flea market
    Sent doSubmitMarketItem(std::int32_t inventoryId, std::int32_t goldPrize, std::int32_t stonePrize);  // 126/53 "CS_SUBMIT_MARKET_ITEM"
    Sent doCancelMarketItem(std::int32_t inventoryId);                                     // 126/54 "CS_CANCEL_MARKET_ITEM"
    Sent doBuyMarketItem(std::int32_t itemId, std::int32_t gold, std::int32_t stone);     // 126/55 "CS_BUY_MARKET_ITEM"
    void doGetItemList(std::int8_t itemType);                                              // 126/56 "CS_GET_MARKET_ITEMS_LIST": 0..4

    // ---- trade
    void doRequireTransactionWith(std::int32_t userId);                                    // 126/60 "CS_REQUIRE_TRANSACTION"
    void doAcceptTransaction(std::int32_t transactionKey, bool accept);                    // 126/61 "CS_ACCEPT_TRANSACTION"
    // 126/62 "CS_CONFIRMED_ITEM": the key and the flag; when locking (true) also gold and stone
    // as longs (sign-extended), the offered item's inventory id (-1 none) and the count.
    Sent doConfirmItemTransaction(std::int32_t transactionKey, bool isConfirm, std::int32_t gold, std::int32_t stone,
                                  std::int32_t itemInventoryID, std::int32_t count);
    Sent doConfirmTransaction(std::int32_t transactionKey);                                // 126/63 "CS_CONFIRMED_TRANSACTION"
    void doLeaveTransaction(std::int32_t transactionKey);                                  // 126/64 "CS_LEAVE_TRANSACTION"

    // The part of this class's interface that only the tests use.
    void doChatTransaction(std::int32_t transactionKey, std::string_view content);         // 126/67 "CS_CHAT_TRANSACTION"
};

}  // namespace tavix
