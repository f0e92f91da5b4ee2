#pragma once
// The shop: the server's catalogue by item type on a paged grid, every selected item tried on a
// life-size avatar of the player (or of the other gender) with his stats as they would be beside
// it, and buying: gear one piece at a time, magic stones by the amount. Short of stone or gold,
// the shopkeeper says so and her OK opens the top-up view on its top-up or exchange tab (short
// of gold, with its exchange giving gold, also in a view opened before). The spell button opens
// the spell chooser, the bag button the bag, back the main menu.
//
// Try-on: the picks of each gender (the grid's used lists) are what the avatar of that gender
// wears and what its stats count: the player's own stats with each picked type's worn item
// taken out and the pick put in; the other gender's from the player's bare stats. The stats are
// worked out from the picks whenever they are shown, so a pick the grid makes by itself (the boss
// passport) counts like a touched one.
//
// An item whose gold or stone price is outside the price rule (core/model/Money.h) is listed and
// tried on, but shows "-" for that price and is not for sale: no buy button, no confirmation and
// no request.
//
// A purchase waits for its answer (MoneyWaits): the buy button is off until it comes, and none
// goes out while one waits. The handler books the answer (the spent stone and gold off the
// balances together with the new items into the bag); the shop shows it. A bag at its bound
// buys nothing new: a toast says so and nothing is sent. Main thread.

#include "handlers/ItemCallbacks.h"
#include "handlers/MarketCallbacks.h"
#include "handlers/SystemCallbacks.h"
#include "shop/ItemScreen.h"

#include <cstdint>
#include <memory>

namespace tavix {
class PurchaseScreen;
}
namespace tavix::platform {
class Scene;
}

namespace tavix::shop {

class MarketScrollView;

class MarketScreen final : public ItemScreen,
                           public OnLoadShopWithType,
                           public OnBuyItemSuccessWithCost,
                           public OnSysPaymentData,
                           public ExchangeSuccess,
                           public ResponseInAppPayment,
                           public OnSysPlayerInfo {
public:
    static constexpr const char* kBackgroundKey = "SHOP_BACKGROUND";
    static constexpr const char* kBackgroundTexture = "shopScr_BG.png";
    static constexpr platform::Point kBuyCorner{212, 63};
    static constexpr float kBuyStoneY = 180;      // the buy button on the magic-stone tab
    static constexpr std::int64_t kGoldForTopUp = 100;  // short of stone with less gold: the exchange

    MarketScreen();
    ~MarketScreen() override;
    static std::shared_ptr<platform::Scene> scene();

    // ---- the server's callbacks
    void onLoadShopWithType(int itemType, int totalItem, const ItemVector& items) override;
    void onBuyItemSuccessWithCost(std::int32_t cost, std::int32_t gold, const ItemVector& listItems) override;
    void onSysPaymentData(int kind, const std::string& thumpUrl, const std::string& data) override;
    void exchangeSuccess() override;
    void responseInAppPayment(int resultFlag, const std::string& resultString) override;
    void onSysPlayerInfo() override;

    // ---- the tabs and the grid
    void weaponTouched();
    void clothesTouched() { tabTouched(ItemInfo::kClothes); }
    void hatTouched() { tabTouched(ItemInfo::kHat); }
    void hairTouched() { tabTouched(ItemInfo::kHair); }
    void stoneTouched() { tabTouched(ItemInfo::kMagicStone); }
    void changeItem();    // after every touch in the grid: the avatar and the stats
    void changeGender();  // the gender switch

    // ---- buying
    void buyTouched();
    void showAskBuyItem();  // the confirmation of the selected piece of gear
    void acceptBuyItem();       // OK in the gear dialog
    void acceptBuyMagicItem();  // OK in the stone dialog
    void sendPurchaseScreenOnBoard();  // the notice's OK: the top-up view on its top-up tab
    void sendGetStoneScreenOnBoard();  // the notice's OK: the top-up view on its exchange tab
    void sendGetGoldScreenOnBoard();   // a gold shortfall's OK: the top-up tab, the exchange giving gold
    // The bought records into the bag, class-level so that they work with no shop on screen: the
    // purchase handler books every accepted answer through addBuyItemsToInventory (ShopBooking,
    // installed by ShopScreens::install), with all its records. Each record, in order, whose
    // inventory id the player owns (findItemInInventoryWithShopId) grows that stack: a magic
    // stone's, and any other the server answers with an owned id, which is not listed twice.
    // Every other one becomes an owned item.
    static void addBuyItemsToInventory(const ItemVector& listItems);
    // The owned item with the record's inventory id (not its catalogue id); nullptr when none.
    static ItemPtr findItemInInventoryWithShopId(const ItemInfo& item);

    // ---- top-up and leaving
    void mGoldTouched();
    void loadPurchaseScreen();
    void mGoldClose();  // the top-up view's back
    void backTouched();
    void bagTouched();
    void comeToMainScreen();  // the busy overlay, then the main menu a moment later
    void updateMainScene();   // the main menu
    void moveToBagScreen();   // the bag, which comes back here

private:
    void initAvatar();               // the try-on avatar of the player's own gender, dressed as he is
    void initAvatarOnThread();       // its steps, at once on the main thread: the avatar built and dressed
    void doneInitMarketItemInfo();   // the item panel, empty, beside the player's preview stats
    BuyOrSellItemView& initBuyItemView();  // the gear confirmation, made on first use
    void loadWeapon();               // the staff tab's first step: the grid lists the staffs
    void tabTouched(std::int32_t type);
    void showTab(std::int32_t type);  // a tab's steps after its listing: the buy button and the panel
    void moveBuyBtnUp();    // the buy button at y 63
    void moveBuyBtnDown();  // at y 180 (the magic-stone tab)
    void moveBuyBtn(float y);
    void showBuyButtonForSelection();
    static bool isOnSale(const ItemInfo* item);  // an item whose prices the rule offers
    // The preview records. Both are worked out afresh from the player and the grid's picks
    // whenever they are shown (the stat step), so a pick the grid makes by itself counts too.
    void initPlayerInfo();
    void resetPlayerInfoWithItem();      // the stat step: both records from the player and the picks
    void resetMainPlayerToDefault();     // the player's stats, level, profile, name and balances
    void resetSubtractProperty();        // a type with nothing worn has nothing to take out
    void checkAlreadySubtract(std::int32_t type);  // the worn item of a picked type out, once
    void substractInfoOneMoreTimeWithType(std::int32_t type);  // every worn item of the type out
    void resetOtherPlayerToDefault();    // the other gender's record: the player's stats, level, name and balances
    void extractPropertyFromMainPlayer();  // every worn item's six stats out of it: the bare stats
    // The worn item of the shown type while the player's own gender shows; else none.
    std::shared_ptr<ItemInfo> findItemUsedWithShowingType() const;
    // The grid's selected item (or, without one, the worn or default one) in the shown type's
    // slot of the active avatar.
    void changeAvatarWithItem(const ItemInfo* item);
    void changeAvatar(views::AvatarCharacter& avatar, const ItemInfo* item);
    bool& areadySubtract(std::int32_t type);  // the flag of a gear type
    void fillPanel(const ItemInfo* item);
    void checkAndBuy(const ItemInfo& item, std::int64_t stonePrice, std::int64_t goldPrice, std::int32_t amount);
    void openForShortfall(int tab);  // the notice's OK: the top-up view on a tab that pays, giving what is short
    void sendPurchase(const ItemInfo& item, std::int32_t amount);
    void enableAllButton(bool enabled);

    std::shared_ptr<platform::ui::Button> buy_;
    std::shared_ptr<platform::ui::Button> bag_;
    std::shared_ptr<platform::ui::Button> mGold_;
    std::shared_ptr<MarketScrollView> marketScrollView_;
    std::shared_ptr<PurchaseScreen> purchase_;
    std::unique_ptr<Player> mainPlayer_;
    std::unique_ptr<Player> otherPlayer_;
    Player* activePlayer_ = nullptr;  // one of the two above
    int touchMGoldTab_ = 0;           // the tab a new top-up view opens on
    bool shortfall_ = false;          // the top-up view opens for a shortfall's notice, not the chest
    bool buttonsEnabled_ = true;      // buy, gender and bag take touches (not while the top-up view shows)
    // Per gear type: the worn item has been taken out of mainPlayer (or there is none to take).
    bool areadySubtractWeapon_ = true, areadySubtractHat_ = true, areadySubtractHair_ = true,
         areadySubtractClothes_ = true;

public:
    // The part of this class's interface that only the tests use.
    MarketScrollView* marketScrollView() const { return marketScrollView_.get(); }
    BuyOrSellItemView* buyItemView() const { return itemDialog_.get(); }
    MagicItemBuyView* magicItemBuyView() const { return amountDialog_.get(); }
    PurchaseScreen* purchase() const { return purchase_.get(); }
    platform::ui::Button* buyButton() const { return buy_.get(); }
    platform::ui::Button* bagButton() const { return bag_.get(); }
    platform::ui::Button* topUpButton() const { return mGold_.get(); }
    const Player& mainPlayer() const { return *mainPlayer_; }
    const Player& otherPlayer() const { return *otherPlayer_; }
    const Player& activePlayer() const { return *activePlayer_; }

    // The rest of this class's interface, which the game does not use.
    int touchMGoldTab() const { return touchMGoldTab_; }
    void setPurchase(std::shared_ptr<PurchaseScreen> purchase);  // the top-up view kept for the next opening
    MarketItemInfo* marketItemInfo() const { return itemInfo_.get(); }  // the item panel (itemPanel)
    // Clears the flag of a gear type (0 to 3), as when its worn item comes back. The stat step
    // recomputes every flag from the picks at each showing, so nothing reverts one by one.
    void revertAreadySubtract(std::int32_t type);
};

}  // namespace tavix::shop
