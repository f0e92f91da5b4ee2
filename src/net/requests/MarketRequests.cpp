#include "net/requests/MarketRequests.h"

#include "net/requests/RequestBodies.h"
#include "net/requests/TypedAmount.h"
#include "platform/foundation/Log.h"

namespace tavix {

using namespace request_bodies;

namespace {

constexpr std::int8_t kMarket = 126;  // the flea-market and trade command

bool isPriceOrNothing(std::int64_t amount) { return amount == 0 || isSendableAmount(amount); }

}  // namespace

void MarketRequests::doSubmitMarketItem(std::int32_t inventoryId, std::int32_t goldPrize, std::int32_t stonePrize) {
    if (!isPriceOrNothing(goldPrize) || !isPriceOrNothing(stonePrize) || (goldPrize == 0 && stonePrize == 0)) {
        platform::consoleWarning("CS_SUBMIT_MARKET_ITEM refused: the price is not positive");
        return;
    }
    Message message = subRequest(kMarket, 53);
    message.writeInt(inventoryId);
    message.writeInt(stonePrize);
    message.writeInt(goldPrize);
    sendRequest("CS_SUBMIT_MARKET_ITEM", std::move(message));
}

void MarketRequests::doCancelMarketItem(std::int32_t inventoryId) {
    sendRequest("CS_CANCEL_MARKET_ITEM", subRequestWithInt(kMarket, 54, inventoryId));
}

void MarketRequests::doBuyMarketItem(std::int32_t itemId, std::int32_t gold, std::int32_t stone) {
    Message message = subRequest(kMarket, 55);
    message.writeInt(itemId);
    message.writeInt(stone);
    message.writeInt(gold);
    sendRequest("CS_BUY_MARKET_ITEM", std::move(message));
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

void MarketRequests::doConfirmItemTransaction(std::int32_t transactionKey, bool isConfirm, std::int32_t gold,
                                              std::int32_t stone, std::int32_t itemInventoryID, std::int32_t count) {
    if (isConfirm && (!isPriceOrNothing(gold) || !isPriceOrNothing(stone))) {
        platform::consoleWarning("CS_CONFIRMED_ITEM refused: the offer is negative");
        return;
    }
    Message message = subRequestWithInt(kMarket, 62, transactionKey);
    message.writeBool(isConfirm ? 1 : 0);
    if (isConfirm) {
        message.writeLong(gold);  // sign-extended
        message.writeLong(stone);
        message.writeInt(itemInventoryID);
        message.writeInt(count);
    }
    sendRequest("CS_CONFIRMED_ITEM", std::move(message));
}

void MarketRequests::doConfirmTransaction(std::int32_t transactionKey) {
    sendRequest("CS_CONFIRMED_TRANSACTION", subRequestWithInt(kMarket, 63, transactionKey));
}

void MarketRequests::doLeaveTransaction(std::int32_t transactionKey) {
    sendRequest("CS_LEAVE_TRANSACTION", subRequestWithInt(kMarket, 64, transactionKey));
}

void MarketRequests::doChatTransaction(std::int32_t transactionKey, std::string_view content) {
    Message message = subRequestWithInt(kMarket, 67, transactionKey);
    message.writeUTF(content);
    sendRequest("CS_CHAT_TRANSACTION", std::move(message));
}

}  // namespace tavix
