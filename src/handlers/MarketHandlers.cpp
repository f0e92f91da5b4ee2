/*
 * Applies the game server's market and trade answers on the main thread. Each message method reads
 * its message into a plain value and passes a lambda owning that value to HandlerFrame::handOver,
 * so the Controller method it runs never touches the message. Controllers look up the screen, the
 * trade view and the player only when they run, and test each for null, since any may have gone
 * since the answer was read. Where an answer ends a MoneyWaits entry, that comes first, before any
 * early return. Items listed for sale are shared with other code through ObjectRegistry's selling
 * list.
 */
#include "handlers/MarketHandlers.h"

#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/model/Player.h"
#include "handlers/BattleCallbacks.h"
#include "handlers/HandlerFrame.h"
#include "handlers/ItemBooks.h"
#include "handlers/MarketCallbacks.h"
#include "handlers/MarketMessages.h"
#include "handlers/MoneyWaits.h"
#include "net/GlobalService.h"
#include "platform/foundation/Log.h"

#include <mutex>

namespace tavix {
namespace {

// Guards the pointer below, not the object it points to; both accessors take it.
std::mutex tradeViewsMutex;
std::shared_ptr<TradeViews> tradeViews;

// The battle screen is the one that plays the turns.
bool battleIsCurrent() { return HandlerFrame::screenAnswering<OnNextTurnHandler>() != nullptr; }

// Asks the transaction screen's slot rather than the current screen, so trade answers reach the
// view wherever it is shown. Callers test the result, and where no view answers the call is
// dropped, except for a finished trade, which is then booked.
template <class Callback>
Callback* tradeView() {
    return HandlerFrame::answering<Callback>(GameController::getTransactionScreen());
}

}  // namespace

// Returns a copy made under the lock, so the caller's views stay alive even if install() replaces
// them meanwhile. Null until something is installed.
std::shared_ptr<TradeViews> TradeViews::installed() {
    std::lock_guard guard(tradeViewsMutex);
    return tradeViews;
}

// Passing null uninstalls. The previous views are released while the lock is held, so their
// destructor must not call installed() or install().
void TradeViews::install(std::shared_ptr<TradeViews> views) {
    std::lock_guard guard(tradeViewsMutex);
    tradeViews = std::move(views);
}

void MarketHandlers::onShowUnsuccessError(const std::string& reason) { HandlerFrame::toast(reason); }

// The wait ends before the toast, so the callbacks stored for that action have already run when
// the reason shows.
void MarketHandlers::refused(MoneyAction action, const std::string& reason) {
    MoneyWaits::end(action);
    onShowUnsuccessError(reason);
}

// ---- listing (126/53) and withdrawal (126/54)

void MarketHandlers::onSubmitMarketItem(Message& message) {
    // The same layout serves listing and withdrawal: the id is set only on success and the reason
    // only on refusal, hence the two separate captures below.
    const ListingAnswer answer = market_messages::readListing(message);
    if (!answer.success)
        return HandlerFrame::handOver([reason = answer.reason] { refused(MoneyAction::listing, reason); });
    HandlerFrame::handOver([id = answer.inventoryId] { onSubmitMarketItemController(id); });
}

void MarketHandlers::onSubmitMarketItemController(std::int32_t inventoryId) {
    // Ends the wait ahead of both branches; left running, it would make MoneyWaits::send turn down
    // every later listing.
    MoneyWaits::end(MoneyAction::listing);
    if (auto* screen = HandlerFrame::screenAnswering<OnSubmitMarketItemWithID>()) {
        screen->onSubmitMarketItemWithID(inventoryId);
        return;
    }
    // The flea market has gone: the item is listed all the same.
    if (const auto me = UIController::myInfo()) {
        // The result is tested because the id may not be in the bag; then nothing is added to the
        // selling list.
        if (auto item = item_books::takeByInventoryId(me->itemList(), inventoryId))
            ObjectRegistry::getInstance().sellingItemList().push_back(std::move(item));
    }
}

void MarketHandlers::onCancelMarketItem(Message& message) {
    const ListingAnswer answer = market_messages::readListing(message);
    if (!answer.success)
        return HandlerFrame::handOver([reason = answer.reason] { refused(MoneyAction::withdrawal, reason); });
    HandlerFrame::handOver([id = answer.inventoryId] { onCancelMarketItemController(id); });
}

// Mirror of the listing controller: the item moves from the selling list back to the player,
// unless a screen answers and does it.
void MarketHandlers::onCancelMarketItemController(std::int32_t inventoryId) {
    MoneyWaits::end(MoneyAction::withdrawal);
    if (auto* screen = HandlerFrame::screenAnswering<OnCancleMarketItemWithID>()) {
        screen->onCancleMarketItemWithID(inventoryId);
        return;
    }
    // The flea market has gone: the item comes back to the bag all the same; one this session did
    // not list comes back with the own-character answer, as the server keeps it.
    const auto me = UIController::myInfo();
    // Checked before the selling list is touched, so without a player the item is not taken out
    // with nowhere to go.
    if (!me) return;
    if (auto item = item_books::takeByInventoryId(ObjectRegistry::getInstance().sellingItemList(), inventoryId))
        me->addOwnedItem(std::move(item));
    else
        GlobalService::getInstance().getCharacter(me->IDDB());
}

// ---- listings (126/56)

void MarketHandlers::onGetMarketItemList(Message& message) {
    // Not const, so the rows can be moved into the lambda; a const list would be copied without
    // any warning.
    MarketList list = market_messages::readMarketList(message);
    // Browsing has no wait of its own here, so a refusal shows its reason directly instead of
    // going through refused().
    if (!list.success) return HandlerFrame::handOver([reason = list.reason] { onShowUnsuccessError(reason); });
    HandlerFrame::handOver([list = std::move(list)] { onGetMarketItemListController(list); });
}

// The list is for display only, so with no screen to show it nothing is kept or booked.
void MarketHandlers::onGetMarketItemListController(const MarketList& list) {
    auto* screen = HandlerFrame::screenAnswering<OnViewMarketList>();
    if (!screen) return;
    // The type byte picks the tab: type 2 with no rows still calls onViewHat with an empty vector,
    // while an unlisted type such as 7 shows nothing.
    switch (list.itemType) {
        case 0: screen->onViewStaff(list.listings); break;
        case 1: screen->onViewClothes(list.listings); break;
        case 2: screen->onViewHat(list.listings); break;
        case 3: screen->onViewHair(list.listings); break;
        case 4: screen->onViewOther(list.listings); break;
        default: break;
    }
}

// ---- buying a listing (126/55)

void MarketHandlers::onBuyMarketItem(Message& message) {
    MarketBuyAnswer answer = market_messages::readMarketBuy(message);
    if (!answer.success)
        return HandlerFrame::handOver([reason = answer.reason] { refused(MoneyAction::marketBuy, reason); });
    HandlerFrame::handOver([answer = std::move(answer)] { onBuyMarketItemController(answer); });
}

// Expects a successful answer only: item is dereferenced without a null check, and readMarketBuy
// sets it just on success.
void MarketHandlers::onBuyMarketItemController(const MarketBuyAnswer& answer) {
    MoneyWaits::end(MoneyAction::marketBuy);
    const auto me = UIController::myInfo();
    if (!me) return;
    // The price is booked only with the item it bought: a bag at its bound books neither.
    const auto& item = answer.item;
    // Holds me by reference, so it must not be kept beyond this call.
    const auto intoBag = [&me](const std::vector<std::shared_ptr<ItemInfo>>& bought) {
        item_books::takeAllIntoBag(*me, bought);
    };
    // Stone comes before gold here, while the sale callback below takes gold first. Both are plain
    // integers, so the compiler will not catch a swap.
    if (!item_books::bookPurchase(*me, item->itemFlaeStoneCost(), item->itemFlaeGoldCost(), {item}, intoBag)) {
        HandlerFrame::toastKey("BAG_FULL");
        return;
    }
    // Told only after the booking succeeded, so the screen finds the player's record already
    // changed.
    if (auto* screen = HandlerFrame::screenAnswering<OnBuyMarketItemWithInfo>())
        screen->onBuyMarketItemWithInfo(answer.item);  // the flea market shows it
}

// ---- an own listing sold (126/57)

void MarketHandlers::onItemSoldNotification(Message& message) {
    HandlerFrame::handOver(
        [notice = market_messages::readSaleNotice(message)] { onItemSoldNotificationController(notice); });
}

void MarketHandlers::onItemSoldNotificationController(const SaleNotice& notice) {
    const auto me = UIController::myInfo();
    // Done whichever branch follows, so a sold item cannot stay in the bag; the returned item is
    // dropped on purpose.
    if (me) item_books::takeByInventoryId(me->itemList(), notice.inventoryId);
    if (auto* screen = HandlerFrame::screenAnswering<OnSoldMarketItemWithID>()) {
        // The flea market removes the listing and books the earnings.
        screen->onSoldMarketItemWithID(notice.inventoryId, notice.gold, notice.stone);
    } else {
        // Elsewhere (or with no screen) the sale is booked here.
        item_books::takeByInventoryId(ObjectRegistry::getInstance().sellingItemList(), notice.inventoryId);
        // Without a player the listing is still removed, but there is no one to credit. These are
        // earnings to add: stone 5 and gold 200 raise game money by 5 and gold by 200.
        if (me) {
            me->addGameMoney(notice.stone);
            me->addGold(notice.gold);
        }
    }
    // Only the toast is held back during a battle; the sale itself has been booked or handed to
    // the screen by now.
    if (!battleIsCurrent()) HandlerFrame::toast(notice.text);
}

// ---- trade: request answer (126/60), invitation (126/65), opened (126/61)

void MarketHandlers::onRequireTransaction(Message& message) {
    const auto key = market_messages::readTradeRequestAnswer(message);
    // Tests whether a key is present, not its value, so an accepted request with key 0 still goes
    // on.
    if (!key) return;  // refused: silent
    HandlerFrame::handOver([key = *key] { onRequireTransactionController(key); });
}

// Acceptance of the request only shows a toast; the trade view opens later, through
// onAcceptTransactionController.
void MarketHandlers::onRequireTransactionController(std::int32_t) { HandlerFrame::toastKey("TRANSACTION_INVITE"); }

void MarketHandlers::onInviteTransaction(Message& message) {
    HandlerFrame::handOver(
        [invitation = market_messages::readInvitation(message)] { onInviteTransactionController(invitation); });
}

void MarketHandlers::onInviteTransactionController(const TradeInvitation& invitation) {
    if (battleIsCurrent()) return;  // ignored during a battle: no answer goes out
    if (auto views = TradeViews::installed()) views->showInvitation(invitation.transactionKey, invitation.content);
}

void MarketHandlers::onAcceptTransaction(Message& message) {
    HandlerFrame::handOver([opened = market_messages::readTradeOpened(message)] { onAcceptTransactionController(opened); });
}

// Opens the trade from this player's side, whichever of the two places the message gives him.
void MarketHandlers::onAcceptTransactionController(const TradeOpened& opened) {
    if (battleIsCurrent()) return;
    const auto me = UIController::myInfo();
    // A missing player is dropped by the same test, so me can be used freely below.
    if (!me || (opened.userA != me->IDDB() && opened.userB != me->IDDB())) {
        platform::consoleDebug("SC_ACCEPT_TRANSACTION dropped: a trade between two other players");
        return;
    }
    // With own id 7, userA 3 and userB 7, aIsMe is false, so the partner is 3 and his name is
    // nameA.
    const bool aIsMe = opened.userA == me->IDDB();
    const std::int32_t partnerId = aIsMe ? opened.userB : opened.userA;
    const std::string& partnerName = aIsMe ? opened.nameB : opened.nameA;
    if (auto views = TradeViews::installed()) views->openTrade(opened.transactionKey, partnerName, partnerId);
}

// ---- offers (126/62), confirmation (126/63)

void MarketHandlers::onConfirmItemTransaction(Message& message) {
    // The own id is needed while reading: the own offer carries no item fields, so reading them
    // would run past its data. Without a player -1 stands in.
    const auto me = UIController::myInfo();
    const std::int32_t ownId = me ? me->IDDB() : -1;
    HandlerFrame::handOver([offer = market_messages::readTradeOffer(message, ownId)] {
        onConfirmItemTransactionController(offer);
    });
}

void MarketHandlers::onConfirmItemTransactionController(const TradeOffer& offer) {
    const auto me = UIController::myInfo();
    // An own locked offer ends only the offer wait; an own unlocked one ends the confirmation wait
    // too. The partner's offers end neither.
    if (me && offer.userId == me->IDDB()) {
        // The own offer's answer: it stands, or it is withdrawn (so is a confirmation it refused).
        MoneyWaits::end(MoneyAction::tradeOffer);
        if (!offer.locked) MoneyWaits::end(MoneyAction::tradeConfirmation);
    }
    // An unlocked offer was read no further than its user id, so its item is null and must not
    // reach the confirm callback.
    if (!offer.locked) {
        onUnconfirmItemTransactionController(offer.userId);
        return;
    }
    if (auto* view = tradeView<OnConfirmItemTransactionWithID>())
        view->onConfirmItemTransactionWithID(offer.userId, offer.gold, offer.stone, offer.item);
}

// Runs for either side's withdrawal, the own one included; the view tells them apart by userId.
void MarketHandlers::onUnconfirmItemTransactionController(std::int32_t userId) {
    if (auto* view = tradeView<OnUnconfirmItemTransactionWithID>()) view->onUnconfirmItemTransactionWithID(userId);
}

void MarketHandlers::onConfirmTransaction(Message& message) {
    HandlerFrame::handOver([userId = market_messages::readUserId(message)] { onConfirmTransactionController(userId); });
}

void MarketHandlers::onConfirmTransactionController(std::int32_t userId) {
    const auto me = UIController::myInfo();
    // The partner's confirmation must leave the own one waiting, hence the id check.
    if (me && userId == me->IDDB()) MoneyWaits::end(MoneyAction::tradeConfirmation);
    if (auto* view = tradeView<OnConfirmTransactionWithID>()) view->onConfirmTransactionWithID(userId);
}

// ---- done (126/66), partner left (126/64), chat (126/67)

void MarketHandlers::onFinishTransaction(Message& message) {
    HandlerFrame::handOver([done = market_messages::readTradeDone(message)] { onFinishTransactionController(done); });
}

void MarketHandlers::onFinishTransactionController(const TradeDone& done) {
    // Before the view is called, so it may start a new trade request without being refused as
    // still waiting.
    endTradeWaits();
    HandlerFrame::toastKey("TRANSACTION_SUCCESS");
    if (auto* view = tradeView<OnFinishTransactionWithGold>()) {
        // The return keeps the exchange from being booked a second time below.
        view->onFinishTransactionWithGold(done.gold, done.stone, done.received, done.givenInventoryId, done.amount);
        return;
    }
    // No trade view answers: the exchange is booked here (nothing of it when the bag is full).
    const auto me = UIController::myInfo();
    if (me && !item_books::bookTrade(*me, done.gold, done.stone, done.received, done.givenInventoryId, done.amount))
        HandlerFrame::toastKey("BAG_FULL");
}

// Ending a wait that is not running does nothing, so this can be called at any stage of a trade.
void MarketHandlers::endTradeWaits() {
    MoneyWaits::end(MoneyAction::tradeOffer);
    MoneyWaits::end(MoneyAction::tradeConfirmation);
}

void MarketHandlers::onLeaveTransaction(Message& message) {
    // readUserId reads a single int, which in this message is the transaction key.
    HandlerFrame::handOver([key = market_messages::readUserId(message)] { onLeaveTransactionController(key); });
}

void MarketHandlers::onLeaveTransactionController(std::int32_t transactionKey) {
    endTradeWaits();
    HandlerFrame::toastKey("TRANSACTION_FAIL");
    if (auto* view = tradeView<OnLeaveTransactionWithKey>()) view->onLeaveTransactionWithKey(transactionKey);
}

void MarketHandlers::onChatTransaction(Message& message) {
    // Not const, so the text can be moved into the lambda.
    auto chat = market_messages::readTradeChat(message);
    HandlerFrame::handOver([userId = chat.first, content = std::move(chat.second)] {
        onChatTransactionController(userId, content);
    });
}

void MarketHandlers::onChatTransactionController(std::int32_t userId, const std::string& content) {
    if (auto* view = tradeView<OnChatTransactionWithID>()) view->onChatTransactionWithID(userId, content);
}

}  // namespace tavix
