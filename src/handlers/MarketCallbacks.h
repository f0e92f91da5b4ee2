#pragma once
// What the flea-market, trade and payment handlers ask of the screens: one small interface
// per callback, answered by deriving from it (see handlers/ItemCallbacks.h for the pattern).
// Flea-market callbacks go to the current screen, trade callbacks to the trade view's slot
// (GameController::getTransactionScreen), payment callbacks to the workshop slot or the
// current screen. Main thread.
//
//   callback                                   answered by
//   onSubmitMarketItemWithID, onCancleMarketItemWithID, onBuyMarketItemWithInfo,
//   onSoldMarketItemWithID, onViewStaff .. onViewOther
//                                              flea market (each books its own change; when
//                                              no screen answers, the handler books it)
//   onConfirmItemTransactionWithID, onUnconfirmItemTransactionWithID,
//   onConfirmTransactionWithID, onFinishTransactionWithGold, onLeaveTransactionWithKey,
//   onChatTransactionWithID                    trade view
//   onSysPaymentData                           workshop, workshop menu, shop, top-up
//   responseInAppPayment                       top-up
//
// The trade pop-up and the trade view are made through TradeViews, installed by the trade
// screens at start-up (tests install fakes).

#include "core/model/ItemInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

class Screen;

// ---- flea market

class OnSubmitMarketItemWithID {
public:
    virtual ~OnSubmitMarketItemWithID() = default;
    // Moves the owned item with that inventory id to ObjectRegistry's own listings.
    virtual void onSubmitMarketItemWithID(int inventoryId) = 0;
};

class OnCancleMarketItemWithID {
public:
    virtual ~OnCancleMarketItemWithID() = default;
    // Moves the listing with that inventory id back to the player's items.
    virtual void onCancleMarketItemWithID(int inventoryId) = 0;
};

class OnBuyMarketItemWithInfo {
public:
    virtual ~OnBuyMarketItemWithInfo() = default;
    // Adds the bought item to the player's items and takes its two prices off the balances.
    virtual void onBuyMarketItemWithInfo(const std::shared_ptr<ItemInfo>& item) = 0;
};

class OnSoldMarketItemWithID {
public:
    virtual ~OnSoldMarketItemWithID() = default;
    // onSoldMarketItemWithID:goldGet:stoneGet: — removes the listing and adds the earnings.
    virtual void onSoldMarketItemWithID(int inventoryId, std::int32_t goldGet, std::int32_t stoneGet) = 0;
};

class OnViewMarketList {
public:
    virtual ~OnViewMarketList() = default;
    using Listings = std::vector<std::shared_ptr<ItemInfo>>;
    virtual void onViewStaff(const Listings& listings) = 0;
    virtual void onViewClothes(const Listings& listings) = 0;
    virtual void onViewHat(const Listings& listings) = 0;
    virtual void onViewHair(const Listings& listings) = 0;
    virtual void onViewOther(const Listings& listings) = 0;  // magic stones
};

// ---- trade view

class OnConfirmItemTransactionWithID {
public:
    virtual ~OnConfirmItemTransactionWithID() = default;
    // onConfirmItemTransactionWithID:gold:stone:item: — that side's offer is locked; the item
    // carries the offered inventory id (-1 none) and, for the partner's real item, its fields.
    virtual void onConfirmItemTransactionWithID(int userId, std::int64_t gold, std::int64_t stone,
                                                const std::shared_ptr<ItemInfo>& item) = 0;
};

class OnUnconfirmItemTransactionWithID {
public:
    virtual ~OnUnconfirmItemTransactionWithID() = default;
    virtual void onUnconfirmItemTransactionWithID(int userId) = 0;
};

class OnConfirmTransactionWithID {
public:
    virtual ~OnConfirmTransactionWithID() = default;
    virtual void onConfirmTransactionWithID(int userId) = 0;
};

class OnFinishTransactionWithGold {
public:
    virtual ~OnFinishTransactionWithGold() = default;
    // onFinishTransactionWithGold:stone:item:inventoryID:amount: — the own new totals, the
    // received item (inventory id -1 for none), the own item given away (-1 none) and the amount. The
    // view stores the totals, moves the items and closes.
    virtual void onFinishTransactionWithGold(std::int64_t gold, std::int64_t stone,
                                             const std::shared_ptr<ItemInfo>& item, int inventoryId,
                                             int amount) = 0;
};

class OnLeaveTransactionWithKey {
public:
    virtual ~OnLeaveTransactionWithKey() = default;
    virtual void onLeaveTransactionWithKey(int transactionKey) = 0;  // the view closes
};

class OnChatTransactionWithID {
public:
    virtual ~OnChatTransactionWithID() = default;
    virtual void onChatTransactionWithID(int userId, const std::string& content) = 0;
};

// ---- the screen under the trade pop-up and the trade view (each answered only where wanted)

// SubViewHost: a screen that stops taking its own touches while a trade overlay covers it
// (enterSubView), and takes them again and registers itself as the current screen when the
// overlay has gone (exitFromSubView). Screens that answer neither are left untouched.
class SubViewHost {
public:
    virtual ~SubViewHost() = default;
    virtual void enterSubView() = 0;
    virtual void exitFromSubView() = 0;
};

// What the screen that was current when a trade opened redraws once the trade is done, each
// only where answered: the workshop's own items (drawAllMyItems with the index to select), the
// bag's items and money (resetItem), the flea market's money and own items (updateMoney).
class DrawAllMyItems {
public:
    virtual ~DrawAllMyItems() = default;
    virtual void drawAllMyItems(int index) = 0;
};

class ResetItem {
public:
    virtual ~ResetItem() = default;
    virtual void resetItem() = 0;
};

class UpdateMoney {
public:
    virtual ~UpdateMoney() = default;
    virtual void updateMoney() = 0;
};

// The trade pop-up and the trade view, made and added over the engine's view.
class TradeViews {
public:
    virtual ~TradeViews() = default;
    // TransactionController initWithKey:content: — the invitation pop-up (tag -997); its
    // answers send the accept request.
    virtual void showInvitation(int transactionKey, const std::string& content) = 0;
    // TransactionScreen initWithtransactionKey:userName:userID: — registers itself in the
    // trade slot.
    virtual void openTrade(int transactionKey, const std::string& partnerName, int partnerId) = 0;

    static std::shared_ptr<TradeViews> installed();          // nullptr when none
    static void install(std::shared_ptr<TradeViews> views);  // nullptr removes
};

// ---- payment

class OnSysPaymentData {
public:
    virtual ~OnSysPaymentData() = default;
    // onSysPaymentData:thumpUrl:data: — the option kind (0 SMS and card, 1 in-app), the base
    // link of the option pictures and the options as JSON text.
    virtual void onSysPaymentData(int kind, const std::string& thumpUrl, const std::string& data) = 0;
};

class ResponseInAppPayment {
public:
    virtual ~ResponseInAppPayment() = default;
    // The dictionary of "resultFlag" (the server's result byte) and "resultString".
    virtual void responseInAppPayment(int resultFlag, const std::string& resultString) = 0;
};

}  // namespace tavix
