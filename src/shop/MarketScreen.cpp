/*
 * Runs the shop: it fills the grid for a tab, dresses the avatar with the picked item, previews
 * the resulting figures and sends purchases. Tab, grid and server events end in fillPanel, which
 * rebuilds two preview copies of the player and shows the active one in the item panel. A purchase
 * goes from buyTouched through a dialog to checkAndBuy, which either sends it or explains what
 * stands in the way, with a shortfall leading to the payment view. The Buy button's state depends
 * on both the payment view and MoneyWaits, so buttonsEnabled_ remembers the first while a purchase
 * waits. Leaving and opening the payment view run through afterOverlay.
 */
#include "shop/MarketScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/PurchaseScreen.h"
#include "core/ScreenScenes.h"
#include "core/model/Money.h"
#include "core/model/Player.h"
#include "handlers/ItemBooks.h"
#include "handlers/MoneyWaits.h"
#include "handlers/ShopHandlers.h"
#include "net/GlobalService.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Button.h"
#include "shop/BagScreen.h"
#include "shop/BuyOrSellItemView.h"
#include "shop/MagicItemBuyView.h"
#include "shop/MarketItemInfo.h"
#include "shop/MarketScrollView.h"
#include "shop/MarketSelectType.h"
#include "shop/TryOn.h"
#include "views/AvatarCharacter.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

namespace {

// Both ways out of the shop, to the main screen and to the bag, share this key; each cancels it
// when its switch runs.
constexpr const char* kSwitchKey = "shop-switch";
constexpr const char* kTopUpKey = "shop-top-up";
constexpr Color4B kBuyTitle{234, 208, 155, 255};
constexpr float kBuyTitleInset = 7;

// May be null, so callers check it before use.
std::shared_ptr<Player> me() { return GameController::myInfo(); }

// A magic stone of that kind the player has already: a purchase of it grows his stack.
bool ownsStackOf(const Player& player, const ItemInfo& item) {
    // Gear does not stack: another piece needs a place of its own even when the player owns the
    // same kind.
    if (item.itemType() != ItemInfo::kMagicStone) return false;
    return std::any_of(player.itemList().begin(), player.itemList().end(),
                       [&](const ItemPtr& owned) { return owned && owned->itemId() == item.itemId(); });
}

}  // namespace

std::shared_ptr<Scene> MarketScreen::scene() { return ScreenLayer::scene<MarketScreen>(); }

MarketScreen::MarketScreen() {
    GameController::setBeginTime();  // the shop's opening time
    initBackground(kBackgroundKey);
    mGold_ = screenButton("i_icon_ruong.png", "i_icon_ruong_click.png", Point(240, 245), [this] { mGoldTouched(); });
    // The order matters from here on: initPlayerInfo makes the preview records and sets
    // activePlayer_, which doneInitMarketItemInfo then dereferences.
    initPName();
    initAvatar();
    initPlayerInfo();
    doneInitMarketItemInfo();
    initItemBackground([this] { hatTouched(); }, [this] { clothesTouched(); }, [this] { weaponTouched(); },
                       [this] { hairTouched(); }, [this] { stoneTouched(); }, [this] { changeGender(); },
                       [this] { backTouched(); });
    buy_ = screenButton("i_button_mua.png", "i_button_mua_click.png", kBuyCorner, [this] { buyTouched(); });
    views::dressButton(*buy_, "i_button_mua.png", "i_button_mua_click.png", GameResources::textOf("BUY_TEXT"),
                       Font{"Windsor", 15}, kBuyTitle);
    buy_->setTitleOffset(Point(kBuyTitleInset / 2, 0));
    // Hidden until a selected item turns out to be on sale.
    buy_->setHidden(true);
    // A purchase sent on an earlier visit may still wait for its answer: Buy stays off till then.
    if (MoneyWaits::whenEnded(MoneyAction::shopBuy, [self = LifeGuard(*this), this] {
            // The wait can outlast this screen, so the guard is asked before any member is
            // touched. Buy goes back to buttonsEnabled_ and not simply to true, since the payment
            // view may be open by then.
            if (self.alive()) buy_->setEnabled(buttonsEnabled_);
        }))
        buy_->setEnabled(false);
    bag_ = screenButton("i_icon_tui_do.png", "i_icon_tui_do_click.png", Point(-14, 253), [this] { bagTouched(); });

    // showTab uses the grid, the panel and the Buy button without checks, so all three must exist
    // before a tab's action can run.
    marketScrollView_ = MarketScrollView::init();
    marketScrollView_->setTarget(*this);
    marketScrollView_->setAction([this] { changeItem(); });
    mainView_->addSubview(marketScrollView_);

    // The opening tab: the staff from the main menu, the magic stones from the boss gate.
    const std::int32_t opening = GameController::getMarketDefaultType();
    if (opening == ItemInfo::kStaff || opening == ItemInfo::kMagicStone) selectTypeView_->setDefaultType(opening);
    setTouchEnabled(true);
    hideOverlay();
}

// The background is dropped from the texture cache with the screen, so the cache does not go on
// holding it.
MarketScreen::~MarketScreen() { TextureCache::removeTextureForKey(kBackgroundTexture); }

void MarketScreen::initAvatar() { initAvatarOnThread(); }

void MarketScreen::initAvatarOnThread() { initMainCharacter(); }

void MarketScreen::doneInitMarketItemInfo() { initItemPanel(*activePlayer_); }

// ---- the preview records

void MarketScreen::initPlayerInfo() {
    // The screen owns both records and activePlayer_ only points at one of them. They are refilled
    // in place and not replaced, which keeps that pointer valid.
    mainPlayer_ = std::make_unique<Player>();
    otherPlayer_ = std::make_unique<Player>();
    activePlayer_ = mainPlayer_.get();
    resetPlayerInfoWithItem();
}

// Rebuilds both records from the player each time, so picks do not add up over repeated calls. If
// the player's own hat gives 5 and the picked one 8, a figure of 100 becomes 95 and then 103. The
// grid does not exist yet on the first call from the constructor, so the pick lists then count as
// empty. Without a player the records stay as they are.
void MarketScreen::resetPlayerInfoWithItem() {
    if (!me()) return;
    // The own gender: each picked type's worn gear out, the pick in.
    resetMainPlayerToDefault();
    resetSubtractProperty();
    for (const auto& pick : marketScrollView_ ? marketScrollView_->itemUsedListMain() : ItemVector{}) {
        if (!pick) continue;
        checkAlreadySubtract(pick->itemType());
        try_on::moveItem(*mainPlayer_, *pick, 1, true);
    }
    // The other gender: from the bare stats.
    resetOtherPlayerToDefault();
    extractPropertyFromMainPlayer();
    for (const auto& pick : marketScrollView_ ? marketScrollView_->itemUsedListOther() : ItemVector{})
        if (pick) try_on::moveItem(*otherPlayer_, *pick, 1, true);
}

void MarketScreen::resetMainPlayerToDefault() {
    if (const auto player = me()) *mainPlayer_ = *player;
}

// A flag set to true means that nothing is left to take out for that type. Types with nothing worn
// start as true, so a pick for them is simply added.
void MarketScreen::resetSubtractProperty() {
    const auto player = me();
    for (std::int32_t type = ItemInfo::kStaff; type <= ItemInfo::kHair; ++type)
        areadySubtract(type) = !player || !try_on::wornItemOfType(*player, type);
}

// Takes the worn gear of a type out once at most: a second pick of the same type finds the flag
// set. Types that are not gear must stop here, as areadySubtract would give them the flag of the
// clothes.
void MarketScreen::checkAlreadySubtract(std::int32_t type) {
    if (!try_on::isGear(type) || areadySubtract(type)) return;
    substractInfoOneMoreTimeWithType(type);
    areadySubtract(type) = true;
}

void MarketScreen::substractInfoOneMoreTimeWithType(std::int32_t type) {
    const auto player = me();
    if (!player) return;
    // The worn items are read from the real player and taken out of the copy, so the player's own
    // record does not change.
    for (const auto& item : player->itemList())
        if (item && item->itemInUsed() && item->itemType() == type) try_on::moveItem(*mainPlayer_, *item, -1, true);
}

// Must run before extractPropertyFromMainPlayer, which takes the worn gear's stats out of the
// figures set here.
void MarketScreen::resetOtherPlayerToDefault() {
    if (const auto player = me()) try_on::takeStartingFigures(*otherPlayer_, *player);
}

void MarketScreen::extractPropertyFromMainPlayer() {
    if (const auto player = me()) try_on::takeOutWornStats(*otherPlayer_, *player);
}

// Returns a reference, so callers both read and set the flag through it. Any type without a case
// of its own shares the clothes flag; check try_on::isGear before passing a type from outside.
bool& MarketScreen::areadySubtract(std::int32_t type) {
    switch (type) {
        case ItemInfo::kStaff: return areadySubtractWeapon_;
        case ItemInfo::kHat: return areadySubtractHat_;
        case ItemInfo::kHair: return areadySubtractHair_;
        default: return areadySubtractClothes_;
    }
}

// The records are rebuilt first because the panel reads the active one; a null item still
// refreshes the player's figures.
void MarketScreen::fillPanel(const ItemInfo* item) {
    resetPlayerInfoWithItem();
    itemInfo_->resetItemInfo(item, *activePlayer_);
}

// ---- tabs, grid and try-on

void MarketScreen::weaponTouched() {
    loadWeapon();
    showTab(ItemInfo::kStaff);
}

void MarketScreen::loadWeapon() { marketScrollView_->resetItemListWithType(ItemInfo::kStaff, gender()); }

// The grid must change its list before showTab, which asks it for the selected item.
void MarketScreen::tabTouched(std::int32_t type) {
    marketScrollView_->resetItemListWithType(type, gender());
    showTab(type);
}

void MarketScreen::showTab(std::int32_t type) {
    if (type == ItemInfo::kMagicStone) moveBuyBtnDown();
    else moveBuyBtnUp();
    // Set before fillPanel: the panel stays in stone mode as long as the flag is set, and a gear
    // tab would otherwise still show the stone panel.
    itemInfo_->setLastItemIsMagic(type == ItemInfo::kMagicStone);
    fillPanel(marketScrollView_->getSelectedItem().get());
}

void MarketScreen::moveBuyBtnUp() { moveBuyBtn(kBuyCorner.y); }
void MarketScreen::moveBuyBtnDown() { moveBuyBtn(kBuyStoneY); }

// Only the position changes, the size stays. The tab has just changed, so visibility is worked out
// again for the new selection.
void MarketScreen::moveBuyBtn(float y) {
    Rect frame = buy_->frame();
    frame.origin = Point(kBuyCorner.x, y);
    buy_->setFrame(frame);
    showBuyButtonForSelection();
}

void MarketScreen::showBuyButtonForSelection() { buy_->setHidden(!isOnSale(marketScrollView_->getSelectedItem().get())); }

// The one rule for what may be bought. It hides the button and is asked again in buyTouched and
// checkAndBuy, so a hidden button is not the only bar to a purchase.
bool MarketScreen::isOnSale(const ItemInfo* item) { return item != nullptr && item->hasOfferedPrices(); }

std::shared_ptr<ItemInfo> MarketScreen::findItemUsedWithShowingType() const {
    const auto player = me();
    // The worn item comes back only on the player's own gender; the other falls back to the defaults.
    if (!player || !showingOwnGender()) return nullptr;
    return try_on::wornItemOfType(*player, selectTypeView_->showType());
}

void MarketScreen::changeAvatarWithItem(const ItemInfo* item) {
    if (activeCharacter()) changeAvatar(*activeCharacter(), item);
}

// The slot is that of the open tab and not of the item, so a null item still has a slot to fill:
// slotPicture is given the worn item and the gender to fall back on.
void MarketScreen::changeAvatar(views::AvatarCharacter& avatar, const ItemInfo* item) {
    const std::int32_t type = selectTypeView_->showType();
    if (!try_on::isGear(type)) return;  // a magic stone changes no slot
    const auto worn = findItemUsedWithShowingType();
    try_on::dress(avatar, type, try_on::slotPicture(type, item, worn.get(), gender() != 0));
}

// The avatar follows the grid's selected item, while the panel and the Buy button follow its
// checked item. Either may be null.
void MarketScreen::changeItem() {
    changeAvatarWithItem(marketScrollView_->getSelectedItem().get());
    const auto& checked = marketScrollView_->getCheckedItem();
    fillPanel(checked.get());
    buy_->setHidden(!isOnSale(checked.get()));
}

// The gender is set first because the grid's list, showingOwnGender and the dressing all read it.
// activePlayer_ must then move to the matching record before fillPanel, or the panel would show
// the figures of the gender just left. The grid is reloaded only when a tab is open, which a type
// of 0 or more tells.
void MarketScreen::changeGender() {
    setGender(gender() == 0 ? 1 : 0);
    sexButton()->setSelected(gender() != 0);
    if (selectTypeView_->showType() >= 0) marketScrollView_->resetItemListWithType(selectTypeView_->showType(), gender());
    activeMainCharacter(showingOwnGender());
    activePlayer_ = showingOwnGender() ? mainPlayer_.get() : otherPlayer_.get();
    fillPanel(marketScrollView_->getSelectedItem().get());
    marketScrollView_->hideLoading();
}

// ---- the server's callbacks

void MarketScreen::onLoadShopWithType(int itemType, int, const ItemVector&) {
    // The list in the answer is not read here; the grid is asked with the type and the gender
    // being shown, whichever gender the request was made for.
    if (!marketScrollView_->onLoadShopWithType(itemType, gender())) return;  // stored; another tab shows
    showBuyButtonForSelection();
    fillPanel(marketScrollView_->getSelectedItem().get());
    marketScrollView_->hideLoading();
}

void MarketScreen::onBuyItemSuccessWithCost(std::int32_t, std::int32_t, const ItemVector&) {
    // The handler has booked what the answer says was spent and bought.
    initBuyItemView().showTextOnly(GameResources::textOf("BUY_SUCCESS"));
    // The preview records are copies, so they are made again from the player after the booking.
    fillPanel(marketScrollView_->getSelectedItem().get());
}

void MarketScreen::onSysPaymentData(int kind, const std::string& thumpUrl, const std::string& data) {
    // The payment view exists only after it was first opened; before that the data is dropped.
    if (purchase_) purchase_->onSysPaymentData(kind, thumpUrl, data);
}

void MarketScreen::exchangeSuccess() {
    if (purchase_) purchase_->exchangeSuccess();
}

// Gives the payment view its touches back whatever the result was, since the status number is not
// looked at. Only the records are rebuilt here; the panel shows them when mGoldClose fills it.
void MarketScreen::responseInAppPayment(int, const std::string& resultString) {
    showToast(resultString, kToastSeconds);
    if (purchase_) purchase_->setUserInteractionEnabled(true);
    resetPlayerInfoWithItem();  // the records follow the player's new gold
}

void MarketScreen::onSysPlayerInfo() { fillPanel(marketScrollView_->getSelectedItem().get()); }

// ---- buying

void MarketScreen::buyTouched() {
    if (MoneyWaits::waiting(MoneyAction::shopBuy)) return;  // a purchase waits for its answer
    const ItemPtr selected = marketScrollView_->getSelectedItem();
    if (!selected) {
        showToast(GameResources::textOf("ASK_CHOOSING_ITEM"), kToastSeconds);
        return;
    }
    if (!isOnSale(selected.get())) return;  // its price is outside the price rule: nothing to confirm
    // Gear is bought one at a time and needs only a yes or no; magic stones ask for an amount
    // first.
    if (selected->itemType() != ItemInfo::kMagicStone)
        showAskBuyItem();
    else
        amountDialog([this] { acceptBuyMagicItem(); }, "BUY_TITLE")
            .showWithItemInfo(*selected, GameResources::textOf("CONFIRM_BUY"));
}

void MarketScreen::showAskBuyItem() {
    const ItemPtr selected = marketScrollView_->getSelectedItem();
    if (!selected) return;
    initBuyItemView().showWithItemInfo(*selected, GameResources::textOf("CONFIRM_BUY"));
}

BuyOrSellItemView& MarketScreen::initBuyItemView() { return itemDialog([this] { acceptBuyItem(); }); }

// The selection is read again at OK and not kept from when the dialog opened. The local pointer
// holds the item alive through the checks.
void MarketScreen::acceptBuyItem() {
    if (itemDialog_) itemDialog_->closeDialog();
    const ItemPtr item = marketScrollView_->getSelectedItem();
    if (!item) return;
    checkAndBuy(*item, item->itemCost(), item->itemGoldCost(), 1);
}

void MarketScreen::acceptBuyMagicItem() {
    // Read while closing, since the dialog owns the amount; 0 comes back if it was never shown.
    const std::int32_t amount = closeAmountDialog();
    const ItemPtr item = marketScrollView_->getSelectedItem();
    if (!item) return;
    if (amount < 1) {  // no amount to buy: the request refuses it and the player is told why
        if (isOnSale(item.get())) sendPurchase(*item, amount);
        return;
    }
    // Widened before multiplying: 9999 stones at 250,000 cost 2,499,750,000, which is past the
    // 32-bit limit of 2,147,483,647.
    checkAndBuy(*item, std::int64_t{item->itemCost()} * amount, std::int64_t{item->itemGoldCost()} * amount, amount);
}

// Stops at the first obstacle: the price rule, room in the bag, stone, then gold. A player with 30
// stones who wants 3 items at 12 needs 36 and gets the stone question; one who is short of both
// currencies is asked about stone first. Balances count as 0 without a player.
void MarketScreen::checkAndBuy(const ItemInfo& item, std::int64_t stonePrice, std::int64_t goldPrice,
                               std::int32_t amount) {
    if (!isOnSale(&item)) return;  // never asked for, whatever led here
    if (!isOfferedPrice(stonePrice) || !isOfferedPrice(goldPrice)) {  // no answer could name what it costs
        showToast(views::formatKey("AMOUNT_TOO_LARGE", {kMostOfferedPrice}), kToastSeconds);
        return;
    }
    const auto player = me();
    // A bag at its bound takes nothing new; a stone the player has already stacks.
    if (player && !player->hasRoomFor(1) && !ownsStackOf(*player, item)) {
        showToast(GameResources::textOf("BAG_FULL"), kToastSeconds);
        return;
    }
    const std::int64_t stone = player ? player->gameMoney() : 0;
    const std::int64_t gold = player ? player->gold() : 0;
    if (stone < stonePrice) {
        if (gold < kGoldForTopUp)
            openQuestionWithMessage(GameResources::textOf("UPGRADE_NOT_ENOUGH_STONE_GOLD"), [this] { sendGetStoneScreenOnBoard(); });
        else
            openQuestionWithMessage(GameResources::textOf("UPGRADE_NOT_ENOUGH_STONE"), [this] { sendPurchaseScreenOnBoard(); });
        return;
    }
    if (gold < goldPrice) {
        openQuestionWithMessage(GameResources::textOf("SHOP_NOT_ENOUGH_GOLD"), [this] { sendGetGoldScreenOnBoard(); });
        return;
    }
    sendPurchase(item, amount);
}

// A gold price of 500 sends money type 0, a gold price of 0 sends type 1. The three arrays hold
// one entry each and are matched by position. The sending lambda holds them by reference, so it
// must run before this method returns.
void MarketScreen::sendPurchase(const ItemInfo& item, std::int32_t amount) {
    // An item priced in gold is paid in gold, any other in stone.
    const std::array<std::int32_t, 1> ids{item.itemId()};
    const std::array<std::int8_t, 1> moneyTypes{static_cast<std::int8_t>(item.itemGoldCost() != 0 ? 0 : 1)};
    const std::array<std::int32_t, 1> amounts{amount};
    const bool sent = MoneyWaits::send(
        MoneyAction::shopBuy, [&] { return GlobalService::getInstance().buyItemWithItemIds(ids, moneyTypes, amounts, 1); },
        [self = LifeGuard(*this), this] {
            if (self.alive()) buy_->setEnabled(buttonsEnabled_);
        });
    // Turned off only if the request went out, as the callback above is what turns it on again; a
    // request that was not sent leaves Buy usable.
    if (sent) buy_->setEnabled(false);
}

void MarketScreen::addBuyItemsToInventory(const ItemVector& listItems) {
    const auto player = me();
    if (!player) return;
    // In order, so that a second record of a stack the same answer brings grows the first.
    for (const auto& item : listItems)
        if (item) item_books::takeIntoBag(*player, item, findItemInInventoryWithShopId(*item));
}

ItemPtr MarketScreen::findItemInInventoryWithShopId(const ItemInfo& item) {
    return ShopHandlers::findItemInInventoryWithShopId(item);
}

void MarketScreen::sendPurchaseScreenOnBoard() { openForShortfall(PurchaseScreen::kTopUpTab); }

void MarketScreen::sendGetStoneScreenOnBoard() { openForShortfall(PurchaseScreen::kExchangeTab); }

void MarketScreen::sendGetGoldScreenOnBoard() { openForShortfall(PurchaseScreen::kGoldTopUpTab); }

// Leaves the tab and the flag for loadPurchaseScreen, which runs only after the overlay's delay,
// so both must be set before mGoldTouched. okAlert then closes the notice whose OK led here.
void MarketScreen::openForShortfall(int tab) {
    touchMGoldTab_ = tab;
    shortfall_ = true;
    mGoldTouched();
    okAlert();
}

// ---- top-up

void MarketScreen::mGoldTouched() { afterOverlay(kTopUpKey, [this] { loadPurchaseScreen(); }); }

void MarketScreen::loadPurchaseScreen() {
    setTouchEnabled(false);
    // Both values are used up by this opening, so the next press of the chest does not repeat an
    // old shortfall and finds the default tab again.
    const int tab = std::exchange(touchMGoldTab_, PurchaseScreen::kTopUpTab);
    const bool shortfall = std::exchange(shortfall_, false);
    if (purchase_) {
        purchase_->setHidden(false);  // the chest: as it was left
        // A shortfall: on the tab a new view would open on, its exchange giving what is short.
        if (shortfall) purchase_->turnToShortfall(tab);
    } else {
        purchase_ = PurchaseScreen::initWithTab(tab);
        // Nothing was opened, so mGoldClose will not come; the overlay and the touches have to be
        // put back here.
        if (!purchase_) {  // no payment screens: the shop stays as it is
            hideOverlay();
            setTouchEnabled(true);
            return;
        }
        // The guard goes with the close action because the action captures this screen.
        purchase_->setTarget(LifeGuard(*this), [this] { mGoldClose(); });
        addView(purchase_);
    }
    hideOverlay();
    enableAllButton(false);
}

void MarketScreen::mGoldClose() {
    setTouchEnabled(true);
    enableAllButton(true);
    // Money may have changed while the payment view was open, so the figures are made anew.
    fillPanel(marketScrollView_->getSelectedItem().get());
}

void MarketScreen::enableAllButton(bool enabled) {
    // Remembered for the callbacks that end a purchase: without it an answer arriving under the
    // open payment view would turn Buy on there.
    buttonsEnabled_ = enabled;
    for (Button* button : {sexButton(), bag_.get()}) button->setEnabled(enabled);
    buy_->setEnabled(enabled && !MoneyWaits::waiting(MoneyAction::shopBuy));  // off while a purchase waits
}

// ---- leaving

void MarketScreen::backTouched() { comeToMainScreen(); }

void MarketScreen::comeToMainScreen() { afterOverlay(kSwitchKey, [this] { updateMainScene(); }); }

void MarketScreen::updateMainScene() {
    unschedule(kSwitchKey);
    // If the main screen cannot be opened the shop stays, and the busy overlay must not stay over
    // it.
    if (!GameController::openScreen(ScreenScenes::Kind::MainScreen)) hideOverlay();
}

void MarketScreen::bagTouched() { afterOverlay(kSwitchKey, [this] { moveToBagScreen(); }); }

void MarketScreen::moveToBagScreen() {
    unschedule(kSwitchKey);
    // Set before BagScreen::scene() is called, so the bag can already find where the player came
    // from while it is being made.
    GameController::setGoToBagByScreen(BagScreen::kFromShop);
    GameController::changeScreen(BagScreen::scene());
}

// The rest of this class's interface, which the game does not use.
void MarketScreen::setPurchase(std::shared_ptr<PurchaseScreen> purchase) {
    // The old view is taken off the screen unless the same one is passed again, which must stay
    // where it is.
    if (purchase_ && purchase_ != purchase) purchase_->removeFromSuperview();
    purchase_ = std::move(purchase);
}

void MarketScreen::revertAreadySubtract(std::int32_t type) {
    // Clearing the flag lets checkAlreadySubtract take the worn gear out once more, until
    // resetSubtractProperty works the flags out again.
    if (try_on::isGear(type)) areadySubtract(type) = false;
}

}  // namespace tavix::shop
