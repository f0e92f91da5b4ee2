#pragma once
// The bag: what the player owns, one item type at a time, on a paged grid. On his own gender a
// touch wears or takes off a piece of gear (a request; the server's answer decides) and stones
// toggle their mark; on the other gender a touch only previews (the other avatar and its stats,
// no request). Sell sells a piece of gear or an amount of magic stones (not an item whose sale
// price is outside the price rule, core/model/Money.h: that one is not for sale); the spell button opens
// the spell chooser; Back returns to whoever opened the bag: the shop (nothing is sent), or a
// waiting room, whose avatars are asked for again first (the player kept his seat, so the bag
// also follows that table's kicks and ready marks). While the stone catalogue is on its way the
// player waits for it (an AnswerWait: one that does not come in time ends the connection); a
// wear, a take-off and a sale wait for their answers (MoneyWaits): the grid (dimmed), or the sell
// button, takes no touch meanwhile, also in a bag opened again while one waits, and none goes out
// twice. Main thread.

#include "handlers/ItemCallbacks.h"
#include "handlers/MarketCallbacks.h"
#include "handlers/RoomCallbacks.h"
#include "net/AnswerWait.h"
#include "net/requests/Sent.h"
#include "shop/ItemScreen.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tavix::platform {
class Scene;
}

namespace tavix::shop {

class BagScrollView;

class BagScreen final : public ItemScreen,
                        public OnEquipGearForChar,
                        public OnEquipGearForCharFailWithMessage,
                        public OnUnEquipGearForChar,
                        public OnSellItem,
                        public OnLoadShopWithType,
                        public OnKickBySO,
                        public OnReady,
                        public ResetItem {
public:
    // Who opened the bag (GameController::getGoToBagByScreen).
    static constexpr int kFromWaiting = 1;
    static constexpr int kFromBossWaiting = 2;
    static constexpr int kFromShop = 3;
    static constexpr const char* kBackgroundKey = "BAG_BACKGROUND";
    static constexpr platform::Point kSellCorner{212, 63};
    static constexpr float kSellStoneY = 180;
    static constexpr int kLevelToastSeconds = 2;
    static constexpr float kWaitingAlpha = 0.5f;  // the grid while a wear or take-off waits

    BagScreen();
    static std::shared_ptr<platform::Scene> scene();

    // ---- the server's callbacks
    void onEquipGearForChar(bool success, int inventoryId) override;
    void onEquipGearForCharFailWithMessage(const std::string& reason) override;
    void onUnEquipGearForChar(bool success, int inventoryId) override;
    void onSellItem(const std::string& text, int itemId, int sellCost, int amountSell) override;
    void onLoadShopWithType(int itemType, int totalItem, const ItemVector& items) override;
    void onKickBySO(int playerId) override;
    void onReady(int playerId, bool ready) override;
    void resetItem() override;  // after a finished trade

    // ---- the controls
    void weaponTouched() { gearTabTouched(ItemInfo::kStaff); }
    void clothesTouched() { gearTabTouched(ItemInfo::kClothes); }
    void hatTouched() { gearTabTouched(ItemInfo::kHat); }
    void hairTouched() { gearTabTouched(ItemInfo::kHair); }
    void stoneTouched();
    void changeItem();  // the grid's touch: wear, take off, preview or refuse
    void acceptTouchOnScrollView(bool ok);
    void changeGender();
    void sellTouched();
    void showAskSell();  // the confirmation of the selected piece of gear
    void acceptSellItem();
    void acceptSellMagicItem();
    void backTouched();

    // ---- what the bag shows (tests read these)
    const Player& activePlayer() const;  // the player record while his own gender shows

private:
    void initAvatar();              // the player's own avatar dressed as he is, then the other gender's
    void initPlayerInfo();          // the other gender's record: the player's bare stats
    void initMarketItemInfo();      // the item panel, empty, beside the player's stats
    void initScrollView();          // the grid, over the screen's view
    void initBagItemBackground();   // the grid's frame, the tabs, sell, the gender switch and back
    void loadWeapon();              // the opening: the staff tab, the worn lists, the grid and the panel
    // Puts `item`'s picture into the avatar's slot of its type (nothing for a magic stone).
    static void addItemToChar(views::AvatarCharacter& avatar, const ItemInfo& item);
    void setUserReady(bool ready);  // the ready mark of the player's own figure at the table
    void gearTabTouched(std::int32_t type);
    void activeMagicItemTab();
    void moveSellBtn(float y);
    void fillPanel(ItemPtr item);   // the item panel, and what Sell sells
    void fillPanelWithSelection();  // the grid's selection after a rebuild, as a tab shows it
    void preview();
    // Puts the picture for `item` (or, without one, no staff or hat and the default hair and
    // clothes of the avatar's gender) into the slot of `type`.
    void changeAvatar(views::AvatarCharacter& avatar, std::int32_t type, const ItemInfo* item, bool male);
    void resetPlayerInfoWithItem(const ItemInfo* oldItem, const ItemInfo* newItem);
    void relist();  // the worn lists from the player record, then the slots of the tab
    void backToOldScreen();
    // Back to the opener, once the busy overlay is drawn.
    void moveToMarketScreen();
    void moveToWaitingScreen();
    void moveToWaitingBossScreen();
    void sendGear(const std::function<Sent()>& request);  // a wear or take-off, unless one waits
    void dimGridWhileGearWaits();
    void sendSale(std::int32_t inventoryId, std::int32_t amount);

    std::shared_ptr<platform::ui::Button> sell_;
    std::shared_ptr<BagScrollView> bagScrollView_;
    ItemPtr panelItem_;  // the item the panel shows: Sell sells it
    std::unique_ptr<Player> otherPlayer_;
    bool waitingForStones_ = false;  // the stone catalogue was asked for and has not come
    AnswerWait stonesWait_;          // ... and the player waits for it

public:
    // The part of this class's interface that only the tests use.
    BagScrollView* bagScrollView() const { return bagScrollView_.get(); }
    BuyOrSellItemView* sellItemView() const { return itemDialog_.get(); }
    MagicItemBuyView* magicItemSellView() const { return amountDialog_.get(); }
    platform::ui::Button* sellButton() const { return sell_.get(); }
    bool waitsForStones() const { return stonesWait_.waiting(); }

    // The rest of this class's interface, which the game does not use.
    const Player& otherPlayer() const { return *otherPlayer_; }
    bool waitingForStones() const { return waitingForStones_; }
    MarketItemInfo* bagItemInfo() const { return itemInfo_.get(); }  // the item panel (itemPanel)
};

}  // namespace tavix::shop
