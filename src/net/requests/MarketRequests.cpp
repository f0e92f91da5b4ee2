/*
 * Builds the flea-market and trade requests, checking what the player offers or pays before
 * anything is queued. A listing runs through its prices and then the bag, a purchase through the
 * listing's prices, and a locked trade offer through its amounts and then the offered item. The
 * first failed check goes to refuse and ends the operation. The trade operations after the
 * invitation are tied together by the transaction key that opens their bodies; no trade state is
 * kept here.
 */
#include "net/requests/MarketRequests.h"

#include "net/requests/OwnedItem.h"
#include "net/requests/RequestBodies.h"
#include "net/requests/TypedAmount.h"

namespace tavix {

using namespace request_bodies;

namespace {

constexpr std::int8_t kMarket = 126;  // the flea-market and trade command

// Two prices a request carries: each 0 or sendable (the first refusal found otherwise).
Sent pricesToSend(std::int64_t gold, std::int64_t stone) {
    // Gold is judged first, so when both prices are bad the caller receives gold's refusal, and
    // stone is looked at only after gold passes.
    const Sent goldSent = priceToSend(gold);
    return goldSent.wentOut() ? priceToSend(stone) : goldSent;
}

}  // namespace

Sent MarketRequests::doSubmitMarketItem(std::int32_t inventoryId, std::int32_t goldPrize, std::int32_t stonePrize) {
    constexpr const char* kName = "CS_SUBMIT_MARKET_ITEM";
    if (const Sent prices = pricesToSend(goldPrize, stonePrize); !prices.wentOut()) return refuse(kName, prices);
    // pricesToSend accepts 0 for either currency, so a listing without any price needs its own
    // test: 500 gold and 0 stone passes, 0 and 0 is refused with kNoPrice.
    if (goldPrize == 0 && stonePrize == 0) return refuse(kName, Sent::refused(refusal::kNoPrice));
    // A listed item is no longer in the bag: it cannot be listed twice.
    if (const Sent owned = ownedToSend(inventoryId); !owned.wentOut()) return refuse(kName, owned);
    Message message = subRequest(kMarket, 53);
    message.writeInt(inventoryId);
    // Stone goes before gold, the reverse of the parameters. For 500 gold and 0 stone the body is
    // 53, the inventory id, 0, 500; swapping these two lines would swap the currencies.
    message.writeInt(stonePrize);
    message.writeInt(goldPrize);
    sendRequest(kName, std::move(message));
    return Sent::out();
}

Sent MarketRequests::doCancelMarketItem(std::int32_t inventoryId) {
    // No ownership check is made here, because a listed item has already left the bag and the
    // lookup would refuse it.
    sendRequest("CS_CANCEL_MARKET_ITEM", subRequestWithInt(kMarket, 54, inventoryId));
    return Sent::out();
}

Sent MarketRequests::doBuyMarketItem(std::int32_t itemId, std::int32_t gold, std::int32_t stone) {
    // A listing whose price is outside the rule is not for sale: no answer could book it.
    if (!isOfferedPrice(gold) || !isOfferedPrice(stone))
        return refuse("CS_BUY_MARKET_ITEM", Sent::refused(refusal::kNotForSale));
    Message message = subRequest(kMarket, 55);
    message.writeInt(itemId);
    message.writeInt(stone);
    message.writeInt(gold);
    sendRequest("CS_BUY_MARKET_ITEM", std::move(message));
    return Sent::out();
}

void MarketRequests::doGetItemList(std::int8_t itemType) {
    Message message = subRequest(kMarket, 56);
    message.writeByte(itemType);
    sendRequest("CS_GET_MARKET_ITEMS_LIST", std::move(message));
}

void MarketRequests::doRequireTransactionWith(std::int32_t userId) {
    sendRequest("CS_REQUIRE_TRANSACTION", subRequestWithInt(kMarket, 60, userId));
}

void MarketRequests::doAcceptTransaction(std::int32_t transactionKey, bool accept) {
    Message message = subRequestWithInt(kMarket, 61, transactionKey);
    message.writeBool(accept ? 1 : 0);
    sendRequest("CS_ACCEPT_TRANSACTION", std::move(message));
}

Sent MarketRequests::doConfirmItemTransaction(std::int32_t transactionKey, bool isConfirm, std::int32_t gold,
                                              std::int32_t stone, std::int32_t itemInventoryID, std::int32_t count) {
    // Checks apply only when locking an offer. Unlocking carries no amounts or item, so it goes
    // out whatever the other arguments hold.
    if (isConfirm) {
        if (const Sent offer = pricesToSend(gold, stone); !offer.wentOut()) return refuse("CS_CONFIRMED_ITEM", offer);
        // -1 means money only and skips the lookup, which would otherwise search the bag for an
        // item with id -1.
        const Sent owned = itemInventoryID == -1 ? Sent::out() : ownedToSend(itemInventoryID, count);
        if (!owned.wentOut()) return refuse("CS_CONFIRMED_ITEM", owned);
    }
    Message message = subRequestWithInt(kMarket, 62, transactionKey);
    message.writeBool(isConfirm ? 1 : 0);
    // The flag decides the length of the body: with false it ends here, with true four more fields
    // follow. This condition must agree with the flag written above.
    if (isConfirm) {
        message.writeLong(gold);  // sign-extended
        message.writeLong(stone);
        message.writeInt(itemInventoryID);
        message.writeInt(count);
    }
    sendRequest("CS_CONFIRMED_ITEM", std::move(message));
    return Sent::out();
}

Sent MarketRequests::doConfirmTransaction(std::int32_t transactionKey) {
    sendRequest("CS_CONFIRMED_TRANSACTION", subRequestWithInt(kMarket, 63, transactionKey));
    return Sent::out();
}

void MarketRequests::doLeaveTransaction(std::int32_t transactionKey) {
    sendRequest("CS_LEAVE_TRANSACTION", subRequestWithInt(kMarket, 64, transactionKey));
}

// The part of this class's interface that only the tests use.

void MarketRequests::doChatTransaction(std::int32_t transactionKey, std::string_view content) {
    Message message = subRequestWithInt(kMarket, 67, transactionKey);
    message.writeUTF(content);
    sendRequest("CS_CHAT_TRANSACTION", std::move(message));
}

}  // namespace tavix
