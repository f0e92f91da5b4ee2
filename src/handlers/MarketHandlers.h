#pragma once
// Handlers of the flea market and trade messages (command 126): the network halves the
// command table routes to (reader thread) read a typed value (handlers/MarketMessages.h) and
// hand it to their companion (main thread), which calls the flea market (the current screen)
// or the trade view (its slot) through handlers/MarketCallbacks.h.
//
// Listing, withdrawal, sale and a finished trade change the player's record even when the
// screen that would book them has gone: the screen books them when it answers the callback,
// otherwise the companion books them itself, never both. A purchase is booked by its companion
// (its price only together with the item), and the flea market shows it. Each answer to a
// request that waits for it (handlers/MoneyWaits.h), accepted or refused, ends that wait. A base
// of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "handlers/MoneyWaits.h"
#include "net/Message.h"

#include <cstdint>
#include <string>

namespace tavix {

struct ListingAnswer;
struct MarketList;
struct MarketBuyAnswer;
struct SaleNotice;
struct TradeInvitation;
struct TradeOpened;
struct TradeOffer;
struct TradeDone;

class MarketHandlers {
public:
    // ---- network halves (the command table routes here)
    void onSubmitMarketItem(Message& message);        // 126/53
    void onCancelMarketItem(Message& message);        // 126/54
    void onBuyMarketItem(Message& message);           // 126/55
    void onGetMarketItemList(Message& message);       // 126/56
    void onItemSoldNotification(Message& message);    // 126/57
    void onRequireTransaction(Message& message);      // 126/60
    void onAcceptTransaction(Message& message);       // 126/61: the trade opens
    void onConfirmItemTransaction(Message& message);  // 126/62
    void onConfirmTransaction(Message& message);      // 126/63
    void onLeaveTransaction(Message& message);        // 126/64
    void onInviteTransaction(Message& message);       // 126/65
    void onFinishTransaction(Message& message);       // 126/66
    void onChatTransaction(Message& message);         // 126/67

    // ---- main-thread companions
    static void onShowUnsuccessError(const std::string& reason);  // a refusal's reason as a toast
    static void onSubmitMarketItemController(std::int32_t inventoryId);
    static void onCancelMarketItemController(std::int32_t inventoryId);
    static void onGetMarketItemListController(const MarketList& list);
    static void onBuyMarketItemController(const MarketBuyAnswer& answer);
    static void onItemSoldNotificationController(const SaleNotice& notice);
    static void onRequireTransactionController(std::int32_t transactionKey);
    static void onInviteTransactionController(const TradeInvitation& invitation);
    static void onAcceptTransactionController(const TradeOpened& opened);
    static void onConfirmItemTransactionController(const TradeOffer& offer);
    static void onUnconfirmItemTransactionController(std::int32_t userId);  // the partner withdrew his offer
    static void onConfirmTransactionController(std::int32_t userId);
    static void onFinishTransactionController(const TradeDone& done);
    static void onLeaveTransactionController(std::int32_t transactionKey);
    static void onChatTransactionController(std::int32_t userId, const std::string& content);
    // The trade is over (finished, left, or its view gone): neither its offer nor its
    // confirmation is awaited any more.
    static void endTradeWaits();

private:
    static void refused(MoneyAction action, const std::string& reason);  // its wait ends; the reason shows
};

}  // namespace tavix
