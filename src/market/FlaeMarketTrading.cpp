// The flea market's trading: picking, the action button with its confirmation, the price
// entry, the requests, the server's answers and the sale notice, the ring on own listings, the
// money, and the seller panel's trade and chat buttons.

#include "market/FlaeMarketScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/model/Player.h"
#include "core/social/ChatController.h"
#include "handlers/ItemBooks.h"
#include "handlers/MoneyWaits.h"
#include "market/CustomItem.h"
#include "market/MarketRules.h"
#include "net/GlobalService.h"
#include "net/requests/TypedAmount.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "views/AlertDialog.h"
#include "views/TextFormat.h"
#include "views/Toast.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace tavix::market {

using namespace platform::ui;
using platform::Rect;

namespace {

Items& sellingItemList() { return ObjectRegistry::getInstance().sellingItemList(); }

// A listing the player made himself: its seller is the signed-in player (a listing made before
// the last login too, which the own listings of this session do not hold).
bool soldByMe(const ItemInfo& listing) {
    const auto me = GameController::myInfo();
    return me && listing.sellerID() == me->IDDB();
}

// A typed price as typed: its whole number (none, or a negative one, is 0).
std::int64_t typedNumber(const TextField& field) { return std::max<std::int64_t>(typedWholeNumber(field.text()), 0); }

// A typed price; nullopt past the price rule.
std::optional<std::int32_t> typedPrice(const TextField& field) {
    const std::int64_t typed = typedNumber(field);
    if (!isOfferedPrice(typed)) return std::nullopt;
    return static_cast<std::int32_t>(typed);
}

constexpr MoneyAction kTradingActions[] = {MoneyAction::marketBuy, MoneyAction::listing, MoneyAction::withdrawal};

bool tradingWaits() {
    return std::any_of(std::begin(kTradingActions), std::end(kTradingActions), MoneyWaits::waiting);
}

bool bagIsFull() {
    const auto me = GameController::myInfo();
    return me && !me->hasRoomFor(1);
}

}  // namespace

// ---- picking

void FlaeMarketScreen::doPickItem(Button& cell) {
    const int index = cell.tag();
    // A cell drawn before the own lists were rebuilt may stand past the end of the list.
    if (index < 0 || static_cast<std::size_t>(index) >= itemList_.size()) return;
    const auto item = itemList_[static_cast<std::size_t>(index)];
    const std::int32_t id = itemType_ == kMyItemsView ? item->inventoryItemId() : item->itemId();
    CustomItem* picked = cellWithId(id);
    if (!picked) return;
    srcSellItems_->bringSubviewToFront(imgPickItem_.get());
    imgPickItem_->setCenter(picked->center());
    imgPickItem_->setHidden(false);
    refreshItemInfo(*item);
    nowItemID_ = picked->itemID();
    nowGold_ = item->itemFlaeGoldCost();
    nowStone_ = item->itemFlaeStoneCost();
    nowSellerID_ = item->sellerID();
    nowSellerName_ = item->sellerName();
    nowGenterItem_ = item->itemGenderRequire();
    // An own listing is withdrawn, never bought: one listed this session, or one whose seller is
    // the player (listed before the last login).
    if (itemType_ == kMarketView) setActionTitle(checkSellItem(nowItemID_) || soldByMe(*item) ? kRemove : kBuy);
    const auto me = GameController::myInfo();
    if (me && nowSellerID_ == me->IDDB()) nowSellerID_ = 0;
    btnTrade_->setEnabled(nowSellerID_ != 0);  // only another player's listing can lead to a trade
}

bool FlaeMarketScreen::isPickItem() {
    if (nowItemID_ != -1) return true;
    views::Toast::makeText(GameResources::textOf("BLACK_MARKET_INVALID_ITEM"), 2);
    return false;
}

bool FlaeMarketScreen::checkSellItem(std::int32_t id) const {
    return item_books::findByInventoryId(sellingItemList(), id) != nullptr;
}

void FlaeMarketScreen::setActionTitle(BuyStatus status) {
    static constexpr const char* kTitles[] = {"BLACK_MARKET_BUY", "BLACK_MARKET_SELL", "BLACK_MARKET_REMOVE"};
    buyStatus_ = status;
    btnBuy_->setTitle(GameResources::textOf(kTitles[status]));
}

// ---- the action button and its confirmation

void FlaeMarketScreen::doBuy() {
    if (tradingWaits()) return;  // a purchase, listing or withdrawal waits for its answer
    if (!isPickItem()) return;
    std::string message;
    switch (buyStatus_) {
        case kBuy: {
            message = GameResources::textOf("CHO_TROI_CONFIRM_BUY");
            const auto me = GameController::myInfo();
            const std::int32_t gender = me ? me->userProfile().gender() : 0;
            if (!wearableBy(nowGenterItem_, gender))  // an item for anyone needs no note
                message += " " + GameResources::textOf(nowGenterItem_ == 1 ? "CHO_TROI_CONFIRM_BUY_MALE"
                                                                           : "CHO_TROI_CONFIRM_BUY_FEMALE");
            break;
        }
        case kSell:  // the prices the listing asks, as the fields hold them (an empty one is 0)
            message = views::formatKey("CHO_TROI_CONFIRM_SELL", {typedNumber(*txtInputGold_), typedNumber(*txtInputStone_)});
            break;
        case kRemove: message = GameResources::textOf("CHO_TROI_CONFIRM_REMOVE"); break;
        default: return;
    }
    showDialog(message);
}

void FlaeMarketScreen::showDialog(const std::string& text) {
    if (confirm_ && confirm_->superview()) confirm_->removeFromSuperview();
    confirm_ = views::AlertDialog::show(GameResources::textOf("CHO_TROI_CONFIRM_TITLE"), text, {GameResources::textOf("CANCEL"), GameResources::textOf("OK")},
                                        [self = LifeGuard(*this), this](int index) {
                                            if (self.alive()) alertView(index);
                                        });
}

void FlaeMarketScreen::alertView(int buttonIndex) {
    if (buttonIndex == 0) return;  // cancelled: the price editing goes on
    switch (buyStatus_) {
        case kRemove: doSendRemoveItem(); break;
        case kSell: doSendSellItem(); break;
        case kBuy: doSendBuyItem(); break;
        default: break;
    }
    returnDefaultScreen();
}

void FlaeMarketScreen::doSendBuyItem() {
    if (bagIsFull()) return views::Toast::makeText(GameResources::textOf("BAG_FULL"), 2);  // nothing spent
    sendTrading(MoneyAction::marketBuy, [id = nowItemID_, gold = nowGold_, stone = nowStone_] {
        return GlobalService::getInstance().doBuyMarketItem(id, gold, stone);
    });
}

void FlaeMarketScreen::doSendSellItem() {
    const auto gold = typedPrice(*txtInputGold_);
    const auto stone = typedPrice(*txtInputStone_);
    if (!gold || !stone) return views::Toast::makeText(views::formatKey("AMOUNT_TOO_LARGE", {kMostOfferedPrice}), 2);
    sendTrading(MoneyAction::listing, [id = nowItemID_, gold = *gold, stone = *stone] {
        return GlobalService::getInstance().doSubmitMarketItem(id, gold, stone);
    });
}

void FlaeMarketScreen::doSendRemoveItem() {
    if (bagIsFull()) return views::Toast::makeText(GameResources::textOf("BAG_FULL"), 2);  // it could not come back
    sendTrading(MoneyAction::withdrawal, [id = nowItemID_] { return GlobalService::getInstance().doCancelMarketItem(id); });
}

void FlaeMarketScreen::sendTrading(MoneyAction action, const std::function<Sent()>& request) {
    const bool sent = MoneyWaits::send(action, request, [self = LifeGuard(*this), this] {
        if (self.alive()) btnBuy_->setEnabled(!tradingWaits());
    });
    if (sent) btnBuy_->setEnabled(false);
}

void FlaeMarketScreen::holdActionWhileTradingWaits() {
    // A purchase, listing or withdrawal sent on an earlier visit may still wait for its answer.
    for (const MoneyAction action : kTradingActions) {
        const bool waits = MoneyWaits::whenEnded(action, [self = LifeGuard(*this), this] {
            if (self.alive()) btnBuy_->setEnabled(!tradingWaits());
        });
        if (waits) btnBuy_->setEnabled(false);
    }
}

// ---- price entry

void FlaeMarketScreen::textFieldDidBeginEditing(TextField& field) {
    if (!isBtnExit_) {
        auto catcher = make<Button>(Rect(0, 0, 480, 320));
        catcher->setTag(kCatcherTag);
        catcher->addTarget(*this, TouchUpInside, [this](Control&) { endEditPrize(); });
        mainView_->addSubview(catcher);
        const float lift = Window::keyboardLift(kEditLift);  // above an on-screen keyboard; none on a desktop
        animate(0.25, [this, lift] { mainView_->setCenter({240, 160 - lift}); });
        isBtnExit_ = true;
    }
    mainView_->bringSubviewToFront(vItemInfo_.get());  // the fields and the action button stay usable
    field.setText("");
}

bool FlaeMarketScreen::shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) {
    if (replacement == "\n") {
        field.resignFirstResponder();
        return false;
    }
    const bool price = &field == txtInputGold_.get() || &field == txtInputStone_.get();
    if (auto fitted = fitTypedChange(field.text(), range, replacement, price ? kPriceDigits : kOtherFieldLimit)) {
        field.setText(*fitted);
        return false;
    }
    return true;
}

bool FlaeMarketScreen::textFieldShouldReturn(TextField& field) {
    if (&field == txtInputGold_.get() || &field == txtInputStone_.get()) {
        field.resignFirstResponder();
        animate(0.25, [this] { mainView_->setCenter({240, 160}); });
    }
    return true;
}

void FlaeMarketScreen::endEditPrize() { returnDefaultScreen(); }

void FlaeMarketScreen::returnDefaultScreen() {
    animate(0.25, [this] { mainView_->setCenter({240, 160}); });
    if (txtInputGold_->text().empty()) txtInputGold_->setText("0");
    if (txtInputStone_->text().empty()) txtInputStone_->setText("0");
    txtInputGold_->resignFirstResponder();
    txtInputStone_->resignFirstResponder();
    if (isBtnExit_) {
        for (const auto& sub : mainView_->subviews()) {
            if (sub->tag() != kCatcherTag) continue;
            sub->removeFromSuperview();
            break;
        }
        isBtnExit_ = false;
    }
    mainView_->bringSubviewToFront(vItemList_.get());
}

// ---- the server's answers

void FlaeMarketScreen::onSubmitMarketItemWithID(int inventoryId) {
    views::Toast::makeText(GameResources::textOf("CHO_TROI_SELL_SUCCESS"), 2);
    if (const auto me = GameController::myInfo()) {
        if (auto item = item_books::takeByInventoryId(me->itemList(), inventoryId)) sellingItemList().push_back(std::move(item));
    }
    // The listed item is no longer the player's to sell: it leaves the own items (a sorted copy
    // of them too), and the pick with it.
    refreshMyItemInfo();
    if (itemType_ != kMyItemsView) return sellingItemEffect();
    std::erase_if(itemList_, [inventoryId](const auto& e) { return e && e->inventoryItemId() == inventoryId; });
    refreshListItem();
}

void FlaeMarketScreen::onCancleMarketItemWithID(int inventoryId) {
    views::Toast::makeText(GameResources::textOf("CHO_TROI_REMOVE_SUCCESS"), 2);
    const auto listed = std::find_if(itemList_.begin(), itemList_.end(), [&](const auto& e) { return e->itemId() == inventoryId; });
    auto item = item_books::takeByInventoryId(sellingItemList(), inventoryId);
    if (item) {
        if (const auto me = GameController::myInfo()) me->addOwnedItem(item);
    } else if (!(itemType_ == kMarketView && listed != itemList_.end() && soldByMe(**listed))) {
        return;
    } else {
        // A listing of an earlier session: the client holds no record of it. The server's
        // own-character answer brings it back to the bag as the server keeps it, prices included.
        if (const auto me = GameController::myInfo()) GlobalService::getInstance().getCharacter(me->IDDB());
    }
    removeSellingEffectForItem(inventoryId);
    refreshMyItemInfo();
    if (removeListed(inventoryId, false)) setActionTitle(kBuy);
}

void FlaeMarketScreen::onBuyMarketItemWithInfo(const std::shared_ptr<ItemInfo>& item) {
    // The handler has booked the item and the price it paid.
    views::Toast::makeText(GameResources::textOf("CHO_TROI_BUY_SUCCESS"), 2);
    refreshMyItemInfo();
    removeListed(item->inventoryItemId(), false);
    showMoney();
}

bool FlaeMarketScreen::removeListed(std::int32_t id, bool byInventoryId) {
    const auto listed = std::find_if(itemList_.begin(), itemList_.end(), [&](const auto& entry) {
        return entry && (byInventoryId ? entry->inventoryItemId() : entry->itemId()) == id;
    });
    if (listed == itemList_.end()) return false;
    itemList_.erase(listed);
    refreshListItem();
    return true;
}

void FlaeMarketScreen::onSoldMarketItemWithID(int inventoryId, std::int32_t goldGet, std::int32_t stoneGet) {
    const bool listedThisSession = item_books::takeByInventoryId(sellingItemList(), inventoryId) != nullptr;
    if (listedThisSession) removeSellingEffectForItem(inventoryId);
    // The sold listing leaves the grid: one of this session's, or in the market view one whose
    // seller is the player (listed before the last login).
    const bool mine = itemType_ == kMyItemsView;
    const auto listed = std::find_if(itemList_.begin(), itemList_.end(), [&](const auto& e) {
        if (mine) return listedThisSession && e->inventoryItemId() == inventoryId;
        return e->itemId() == inventoryId && (listedThisSession || soldByMe(*e));
    });
    if (listed != itemList_.end()) {
        itemList_.erase(listed);
        refreshListItem();
        setActionTitle(mine ? kSell : kBuy);
    }
    refreshMoneyWithStoneGet(stoneGet, goldGet);  // the proceeds, once, wherever the item stood
}

// ---- the ring on own listings

void FlaeMarketScreen::sellingItemEffect() {
    // Only the rows in view have cells; a cell that comes into view is ringed as it is filled.
    for (auto* cell : cells()) {
        const int index = cell->btnItem()->tag();
        if (cell->itemID() == CustomItem::kEmpty || index < 0 || index >= int(itemList_.size())) continue;
        if (itemList_[std::size_t(index)] && isOwnListing(*itemList_[std::size_t(index)])) setAroundEffectForItem(cell->itemID());
    }
}

bool FlaeMarketScreen::isOwnListing(const ItemInfo& entry) const {
    // In the own items a listed copy; in the market view a listing of this session (its id the
    // copy's inventory id), or of an earlier one (its seller the player).
    if (itemType_ == kMyItemsView) return checkSellItem(entry.inventoryItemId());
    return checkSellItem(entry.itemId()) || soldByMe(entry);
}

void FlaeMarketScreen::setAroundEffectForItem(std::int32_t id) {
    if (CustomItem* cell = cellWithId(id)) cell->setAroundEffect();
}

void FlaeMarketScreen::removeSellingEffectForItem(std::int32_t id) {
    if (CustomItem* cell = cellWithId(id)) cell->removeAroundEffect();
}

// ---- after a trade, and the seller panel

void FlaeMarketScreen::updateMoney() {
    showMoney();
    refreshMyItemInfo();
    doViewHat();
}

void FlaeMarketScreen::doTrade() {
    if (nowSellerID_ != 0) GlobalService::getInstance().doRequireTransactionWith(nowSellerID_);
}

void FlaeMarketScreen::doChat() {
    if (nowSellerID_ != 0)
        ChatController::getInstance().showWithFriendId(nowSellerID_, nowSellerName_);
    else
        ChatController::getInstance().showView();
}

}  // namespace tavix::market
