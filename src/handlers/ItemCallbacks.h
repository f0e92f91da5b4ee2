#pragma once
// What the character, shop, bag, workshop and gift handlers ask of the screens: one small
// interface per callback. A screen answers a callback by deriving from its interface; the
// handler asks the current screen (or the workshop slot, GameController::getUpgradeScreen)
// with dynamic_cast and skips a screen that does not answer. Every callback runs on the main
// thread, after the handler has changed the records.
//
//   callback                                   answered by
//   onGetCharacterInfo, checkPassPortResponse, onGiftExchangeInfo
//                                              main menu
//   onReceiveGiftsList                         main menu, waiting rooms
//   onLoadShopWithType                         shop, bag, workshop
//   onBuyItemSuccessWithCost                   shop (shows the purchase the handler has booked)
//   onSellItem, onEquipGearForChar, onEquipGearForCharFailWithMessage, onUnEquipGearForChar
//                                              bag
//   exchangeSuccess                            workshop, workshop menu, shop, top-up
//   onLoadTransformClothesCost, onLoadTransformLevelCost, onLoadIncreaseItemStatCost,
//   onLoadMagicCost, transformItemResponse, alert
//                                              workshop
//
// The server-error callback showErrorMessage is handlers/LoginCallbacks.h.

#include "core/model/ItemInfo.h"
#include "core/model/RecordField.h"
#include "core/model/Reward.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

namespace platform {
class Node;
}

using ItemPtr = std::shared_ptr<ItemInfo>;
using ItemVector = std::vector<ItemPtr>;

// ---- workshop prices

// The price of one workshop step: the item type (transfer level) or the step index
// (increase stats) in `itemType`.
class LevelCost {
public:
    LevelCost() = default;
    LevelCost(std::int32_t stone, std::int32_t gold, std::int32_t type) : stone_(stone), gold_(gold), itemType_(type) {}

    TAVIX_VALUE_FIELD(std::int32_t, stone, setStone, 0)
    TAVIX_VALUE_FIELD(std::int32_t, gold, setGold, 0)
    TAVIX_VALUE_FIELD(std::int32_t, itemType, setItemType, 0)

    // The rest of this class's interface, which the game does not use.
    static LevelCost initWithStone(std::int32_t stone, std::int32_t gold, std::int32_t type) { return {stone, gold, type}; }
};

// The price of adding magic at one magic level.
class MagicCost {
public:
    TAVIX_VALUE_FIELD(std::int32_t, stone, setStone, 0)
    TAVIX_VALUE_FIELD(std::int32_t, gold, setGold, 0)
};

// ---- main menu

class OnGetCharacterInfo {
public:
    virtual ~OnGetCharacterInfo() = default;
    virtual void onGetCharacterInfo() = 0;  // the own character sheet and items are stored
};

class CheckPassPortResponse {
public:
    virtual ~CheckPassPortResponse() = default;
    // checkPassPortResponse:andSuccess: — the reason of a refusal (nullopt on success).
    virtual void checkPassPortResponse(const std::optional<std::string>& reason, bool success) = 0;
};

class OnReceiveGiftsList {
public:
    virtual ~OnReceiveGiftsList() = default;
    // onReceiveGiftsList:giftType: — opens the gift choice; the occasion goes back with the choice.
    virtual void onReceiveGiftsList(const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType) = 0;
};

// The reward scene (the gift choice, with the new level for a level-up) that the main menu and
// both waiting rooms lay over themselves when an offer is pending or arrives. The entry screens
// install it at start-up; with none installed nothing opens. Main thread.
class RewardScenes {
public:
    virtual ~RewardScenes() = default;
    // Adds the scene as a child of `host` (the opening screen's layer, whose touches the caller
    // switches off); `onClose` runs once the gift has been chosen.
    virtual void open(platform::Node& host, const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType,
                      std::function<void()> onClose) = 0;

    static std::shared_ptr<RewardScenes> installed();            // nullptr when none
    static void install(std::shared_ptr<RewardScenes> scenes);  // nullptr removes
};

class OnGiftExchangeInfo {
public:
    virtual ~OnGiftExchangeInfo() = default;
    virtual void onGiftExchangeInfo() = 0;  // opens the exchange view over EventController's list
};

// ---- shop and bag

class OnLoadShopWithType {
public:
    virtual ~OnLoadShopWithType() = default;
    // onLoadShopWithType:totalItem:items: — the list sorted by level required; already
    // appended to ObjectRegistry's shop list.
    virtual void onLoadShopWithType(int itemType, int totalItem, const ItemVector& items) = 0;
};

class OnBuyItemSuccessWithCost {
public:
    virtual ~OnBuyItemSuccessWithCost() = default;
    // onBuyItemSuccessWithCost:gold:listItems: — the stone and gold spent and the newly owned
    // items (possibly none: the records of stacks already owned grew them), all booked already.
    virtual void onBuyItemSuccessWithCost(std::int32_t cost, std::int32_t gold, const ItemVector& listItems) = 0;
};

// How a shop purchase's records go into the bag: the shop screen's class-level booking
// (MarketScreen::addBuyItemsToInventory, which grows the owned stacks and adds the new items),
// installed by the shop's library at start-up; the handlers keep no booking of their own. The
// purchase handler books every accepted answer through it, the price together with the items,
// whether or not the shop is still on screen. In a program without the shop's library none is
// installed: an answer then books neither, and says so on the console (the server's next
// character sheet brings both).
class ShopBooking {
public:
    using AddBuyItems = std::function<void(const ItemVector& items)>;
    static void install(AddBuyItems addBuyItems);  // empty removes
    static const AddBuyItems& installed();         // empty while none is installed
};

class OnSellItem {
public:
    virtual ~OnSellItem() = default;
    // onSellItem:itemId:sellCost:amountSell: — the player is already updated; a refusal comes
    // with the reason and three zeros.
    virtual void onSellItem(const std::string& text, int itemId, int sellCost, int amountSell) = 0;
};

class OnEquipGearForChar {
public:
    virtual ~OnEquipGearForChar() = default;
    virtual void onEquipGearForChar(bool success, int inventoryId) = 0;  // onEquipGearForChar:withShopItemId:
};

class OnEquipGearForCharFailWithMessage {
public:
    virtual ~OnEquipGearForCharFailWithMessage() = default;
    virtual void onEquipGearForCharFailWithMessage(const std::string& reason) = 0;
};

class OnUnEquipGearForChar {
public:
    virtual ~OnUnEquipGearForChar() = default;
    virtual void onUnEquipGearForChar(bool success, int inventoryId) = 0;  // NO and 0 on a refusal
};

class ExchangeSuccess {
public:
    virtual ~ExchangeSuccess() = default;
    virtual void exchangeSuccess() = 0;  // the new balances are stored: tell the player
};

// ---- workshop (reached through the workshop slot)

class OnLoadTransformClothesCost {
public:
    virtual ~OnLoadTransformClothesCost() = default;
    virtual void onLoadTransformClothesCost(int stone, int gold) = 0;  // onLoadTransformClothesCost:andGold:
};

class OnLoadTransformLevelCost {
public:
    virtual ~OnLoadTransformLevelCost() = default;
    // onLoadTransformLevelCost:andMaxLevel: — item type 0..3 to its price.
    virtual void onLoadTransformLevelCost(std::shared_ptr<std::map<int, LevelCost>> costs, int maxLevel) = 0;
};

class OnLoadIncreaseItemStatCost {
public:
    virtual ~OnLoadIncreaseItemStatCost() = default;
    // onLoadIncreaseItemStatCost:andMaxLevel: — step index 0, 1, 2 ... to its price.
    virtual void onLoadIncreaseItemStatCost(std::shared_ptr<std::map<int, LevelCost>> costs, int maxLevel) = 0;
};

class OnLoadMagicCost {
public:
    virtual ~OnLoadMagicCost() = default;
    // onLoadMagicCost:andMaxLevel: — entry i prices magic level i; the count is the maximum level.
    virtual void onLoadMagicCost(const std::vector<MagicCost>& costs, int maxLevel) = 0;
};

class TransformItemResponse {
public:
    virtual ~TransformItemResponse() = default;
    // transformItemResponse:success: — the records are already updated.
    virtual void transformItemResponse(const std::string& text, bool success) = 0;
};

// The workshop's confirmation pop-up as the reset preview sees it.
class UpdateWithItemInfo {
public:
    virtual ~UpdateWithItemInfo() = default;
    virtual void updateWithItemInfo(const ItemPtr& item) = 0;  // shows the item as it would be after a reset
};

class AlertPopup {
public:
    virtual ~AlertPopup() = default;
    virtual UpdateWithItemInfo* alert() = 0;  // the workshop's current pop-up, or nullptr (not owned)
};

}  // namespace tavix
