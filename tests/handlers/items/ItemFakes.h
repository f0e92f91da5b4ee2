/*
 * Screen callbacks become lines of text in a call log, so a test can compare what a screen heard,
 * and in what order, with a list of strings. The fakes that book work on the same shared state as
 * the handlers, namely the player behind me() and the selling list in ObjectRegistry, so checking
 * those records shows whether something was booked once, twice or not at all. ItemHandlerTest
 * resets this process-wide state before and after a test and installs the notices, trade views and
 * shop booking that the handlers reach through static hooks. Tests own their screens and lend
 * GameController plain pointers, which TearDown clears from its three slots.
 */
#pragma once
// Fakes for the item, shop, workshop, gift, flea-market, trade and payment handler tests:
// screens that record the callbacks they get (and, where the real screen books money or
// items, book them the same way), recorded trade views and notices, and a fixture that feeds
// messages through the real dispatcher and runs the companions.

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "handlers/BattleCallbacks.h"
#include "handlers/EventController.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/HandlerFakes.h"
#include "handlers/ItemBooks.h"
#include "handlers/MoneyWaits.h"
#include "handlers/ItemCallbacks.h"
#include "handlers/MarketCallbacks.h"
#include "handlers/Notices.h"
#include "net/GlobalMessageHandler.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Settings.h"
#include "support/ScriptedGameServer.h"
#include "support/ScriptedStore.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavix::testing::items {  // a namespace of its own: other test families have fakes of the same names

// Id of the signed-in player, written into the record by SetUp. Messages that carry it speak of
// the player's own side; the tests use other ids, such as 40 and 41, for partners and sellers.
constexpr int kMe = 7;

// Looks the record up at each use, because SetUp and TearDown replace it; don't keep the reference
// across them. There is no null check, so it may be called only after SetUp has created the
// record.
inline Player& me() { return *UIController::myInfo(); }

// Sets only the id, picture, type and count fields; the rest stay as ItemInfo leaves them. The
// picture id is simply the item id. A count above 1 makes a stack, as with the five magic stones
// under id 601 in the trade test.
inline std::shared_ptr<ItemInfo> ownedItem(int inventoryId, int itemId, int type, int count = 1) {
    auto item = std::make_shared<ItemInfo>();
    item->setInventoryItemId(inventoryId);
    item->setItemId(itemId);
    item->setItemIdForImage(itemId);
    item->setItemType(type);
    item->setCount(count);
    return item;
}

// Keeps the order of the list, so a comparison also proves where an item went: {502, 777} after a
// trade means that the received 777 was added behind the item that stayed.
inline std::vector<int> inventoryIds(const std::vector<std::shared_ptr<ItemInfo>>& items) {
    std::vector<int> ids;
    for (const auto& item : items) ids.push_back(item->inventoryItemId());
    return ids;
}

// ---- screens

class FakeBattle : public RecordingScreen, public OnNextTurnHandler {
public:
    // The turn data is dropped. Tests show this screen to check what must not happen in a battle:
    // a sale is booked without a toast, and invitations and opening trades are ignored.
    void onNextTurnHandler(std::shared_ptr<NextturnData>) override { calls.push_back("onNextTurnHandler"); }
};

// Logs only and keeps none of the data. The end-to-end test starts on it and takes
// onGetCharacterInfo as the sign that the player's record has been filled.
class FakeMainScreen : public RecordingScreen,
                       public OnGetCharacterInfo,
                       public CheckPassPortResponse,
                       public OnReceiveGiftsList,
                       public OnGiftExchangeInfo {
public:
    void onGetCharacterInfo() override { calls.push_back("onGetCharacterInfo"); }
    void checkPassPortResponse(const std::optional<std::string>& reason, bool success) override {
        calls.push_back(call("checkPassPortResponse", reason.value_or("<none>"), success));
    }
    // Only the number of gifts and their type reach the log; a test that cares about the gifts
    // themselves has to keep the list here first.
    void onReceiveGiftsList(const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType) override {
        calls.push_back(call("onReceiveGiftsList", gifts.size(), giftType));
    }
    void onGiftExchangeInfo() override { calls.push_back("onGiftExchangeInfo"); }
};

// The shop: books the money and the new items of a purchase itself, as the real one does.
class FakeShop : public RecordingScreen, public OnLoadShopWithType, public OnBuyItemSuccessWithCost, public ExchangeSuccess {
public:
    // The log line holds just the length of the list; the items stay readable in loaded until the
    // next answer replaces them.
    void onLoadShopWithType(int type, int total, const ItemVector& items) override {
        calls.push_back(call("onLoadShopWithType", type, total, items.size()));
        loaded = items;
    }
    // Changes neither money nor bag, since a booking here would come on top of the handler's. The
    // list length tells new records from grown stacks: five stones that join an existing stack
    // arrive as "50 0 0", a new hat as "0 30 1".
    void onBuyItemSuccessWithCost(std::int32_t cost, std::int32_t gold, const ItemVector& listItems) override {
        calls.push_back(call("onBuyItemSuccessWithCost", cost, gold, listItems.size()));  // booked by the handler
    }
    void exchangeSuccess() override { calls.push_back("exchangeSuccess"); }
    ItemVector loaded;
};

// Logs and books nothing. In the end-to-end test the hat sold on this screen still has to vanish
// from the player's list, so removing it is the work of the handler and not of the screen.
class FakeBag : public RecordingScreen,
                public OnSellItem,
                public OnEquipGearForChar,
                public OnEquipGearForCharFailWithMessage,
                public OnUnEquipGearForChar,
                public OnLoadShopWithType {
public:
    void onSellItem(const std::string& text, int itemId, int sellCost, int amount) override {
        calls.push_back(call("onSellItem", text, itemId, sellCost, amount));
    }
    void onEquipGearForChar(bool success, int inventoryId) override {
        calls.push_back(call("onEquipGearForChar", success, inventoryId));
    }
    void onEquipGearForCharFailWithMessage(const std::string& reason) override {
        calls.push_back(call("onEquipGearForCharFailWithMessage", reason));
    }
    void onUnEquipGearForChar(bool success, int inventoryId) override {
        calls.push_back(call("onUnEquipGearForChar", success, inventoryId));
    }
    void onLoadShopWithType(int type, int total, const ItemVector& items) override {
        calls.push_back(call("onLoadShopWithType", type, total, items.size()));
    }
};

// Neither a screen nor a recorder: it holds just the last item it was given, and sharing the
// pointer keeps that item alive for the test.
class FakePopup : public UpdateWithItemInfo {
public:
    void updateWithItemInfo(const ItemPtr& item) override { shown = item; }
    ItemPtr shown;
};

// Goes into the upgrade slot of GameController, not the main screen slot, so another screen can
// stay registered beneath it. Results and price lists are logged, and the price tables are kept as
// well for closer checks.
class FakeWorkshop : public RecordingScreen,
                     public TransformItemResponse,
                     public AlertPopup,
                     public OnLoadShopWithType,
                     public OnLoadTransformClothesCost,
                     public OnLoadTransformLevelCost,
                     public OnLoadIncreaseItemStatCost,
                     public OnLoadMagicCost,
                     public ExchangeSuccess,
                     public OnSysPaymentData {
public:
    void transformItemResponse(const std::string& text, bool success) override {
        calls.push_back(call("transformItemResponse", text, success));
    }
    // Points at a member of this object, so the caller must not delete it and must not use it
    // after the workshop is gone.
    UpdateWithItemInfo* alert() override { return &popup; }
    void onLoadShopWithType(int type, int total, const ItemVector& items) override {
        calls.push_back(call("onLoadShopWithType", type, total, items.size()));
    }
    void onLoadTransformClothesCost(int stone, int gold) override {
        calls.push_back(call("onLoadTransformClothesCost", stone, gold));
    }
    // The table must not be null, because its size goes into the log. The pointer is kept rather
    // than a copy, so a later change to the map by its other holders would show in levelCosts.
    void onLoadTransformLevelCost(std::shared_ptr<std::map<int, LevelCost>> costs, int maxLevel) override {
        levelCosts = costs;
        calls.push_back(call("onLoadTransformLevelCost", costs->size(), maxLevel));
    }
    // Works like the level prices but fills statCosts, so a test can tell which of the two tables
    // an answer was read into.
    void onLoadIncreaseItemStatCost(std::shared_ptr<std::map<int, LevelCost>> costs, int maxLevel) override {
        statCosts = costs;
        calls.push_back(call("onLoadIncreaseItemStatCost", costs->size(), maxLevel));
    }
    // This list comes by reference and is copied, so magicCosts stays valid after the callback
    // returns.
    void onLoadMagicCost(const std::vector<MagicCost>& costs, int maxLevel) override {
        magicCosts = costs;
        calls.push_back(call("onLoadMagicCost", costs.size(), maxLevel));
    }
    void exchangeSuccess() override { calls.push_back("exchangeSuccess"); }
    void onSysPaymentData(int kind, const std::string& link, const std::string& data) override {
        calls.push_back(call("onSysPaymentData", kind, link, data));
    }
    FakePopup popup;
    std::shared_ptr<std::map<int, LevelCost>> levelCosts;
    std::shared_ptr<std::map<int, LevelCost>> statCosts;
    std::vector<MagicCost> magicCosts;
};

// The flea market: books listings, purchases and sales itself, as the real one does.
class FakeFleaMarket : public RecordingScreen,
                       public OnSubmitMarketItemWithID,
                       public OnCancleMarketItemWithID,
                       public OnBuyMarketItemWithInfo,
                       public OnSoldMarketItemWithID,
                       public OnViewMarketList {
public:
    // Moves the very same record from the bag to the selling list. The push depends on the take:
    // if no item with this id is found in the bag, neither list changes and only the log shows the
    // call.
    void onSubmitMarketItemWithID(int inventoryId) override {
        calls.push_back(call("onSubmitMarketItemWithID", inventoryId));
        if (auto item = item_books::takeByInventoryId(me().itemList(), inventoryId))
            ObjectRegistry::getInstance().sellingItemList().push_back(item);
    }
    // The way back from the selling list to the bag. The item is added at the end, so it may not
    // regain its old place among the others.
    void onCancleMarketItemWithID(int inventoryId) override {
        calls.push_back(call("onCancleMarketItemWithID", inventoryId));
        if (auto item = item_books::takeByInventoryId(ObjectRegistry::getInstance().sellingItemList(), inventoryId))
            me().itemList().push_back(item);
    }
    // Adding the item to the bag or taking the money here would count the purchase twice; the
    // market test expects one item and one payment with this screen open.
    void onBuyMarketItemWithInfo(const std::shared_ptr<ItemInfo>& item) override {
        calls.push_back(call("onBuyMarketItemWithInfo", item->inventoryItemId()));  // booked by the handler
    }
    // Takes gold before stone, while the sale message carries stone before gold; swapping them
    // would still compile. Both amounts are added to the balances, and a negative one lowers them.
    // Only the selling list loses the item here. If the bag still holds it too, as in the sale
    // test, removing it there is left to the handler.
    void onSoldMarketItemWithID(int inventoryId, std::int32_t gold, std::int32_t stone) override {
        calls.push_back(call("onSoldMarketItemWithID", inventoryId, gold, stone));
        item_books::takeByInventoryId(ObjectRegistry::getInstance().sellingItemList(), inventoryId);
        me().addGameMoney(stone);
        me().addGold(gold);
    }
    // The five list callbacks differ only in the name they log, which is how a test sees that a
    // list reached the callback of its kind.
    void onViewStaff(const Listings& l) override { view("onViewStaff", l); }
    void onViewClothes(const Listings& l) override { view("onViewClothes", l); }
    void onViewHat(const Listings& l) override { view("onViewHat", l); }
    void onViewHair(const Listings& l) override { view("onViewHair", l); }
    void onViewOther(const Listings& l) override { view("onViewOther", l); }
    Listings shown;

private:
    // Replaces shown at each call, also with an empty list, so look at the listings before the
    // next list is delivered.
    void view(const char* name, const Listings& listings) {
        calls.push_back(call(name, listings.size()));
        shown = listings;
    }
};

// The trade view: books a finished trade itself, as the real one does.
class FakeTradeView : public RecordingScreen,
                      public OnConfirmItemTransactionWithID,
                      public OnUnconfirmItemTransactionWithID,
                      public OnConfirmTransactionWithID,
                      public OnFinishTransactionWithGold,
                      public OnLeaveTransactionWithKey,
                      public OnChatTransactionWithID {
public:
    // The item may not be null, even when money alone is offered. Then it has the inventory id -1
    // and an empty name, and the log line ends in a space, as in "onConfirmItemTransactionWithID
    // 40 0 5 -1 ".
    void onConfirmItemTransactionWithID(int userId, std::int64_t gold, std::int64_t stone,
                                        const std::shared_ptr<ItemInfo>& item) override {
        calls.push_back(call("onConfirmItemTransactionWithID", userId, gold, stone, item->inventoryItemId(),
                             item->itemName()));
        // Holds the latest offer of either side, the player's own included; unlocking an offer
        // does not clear it.
        offered = item;
    }
    void onUnconfirmItemTransactionWithID(int userId) override {
        calls.push_back(call("onUnconfirmItemTransactionWithID", userId));
    }
    void onConfirmTransactionWithID(int userId) override { calls.push_back(call("onConfirmTransactionWithID", userId)); }
    void onFinishTransactionWithGold(std::int64_t gold, std::int64_t stone, const std::shared_ptr<ItemInfo>& item,
                                     int inventoryId, int amount) override {
        calls.push_back(call("onFinishTransactionWithGold", gold, stone, item->inventoryItemId(), inventoryId, amount));
        // Both numbers are the new balances, not differences, so they are set and not added. For
        // 100 gold given away, the end-to-end test receives 5000000350, the whole amount left.
        me().setGold(gold);
        me().setGameMoney(stone);
        // An id of -1 means that this side handed over no item, and the two sides are tested apart
        // because a trade may move an item one way only. Giving 501 with amount 1 and receiving
        // 777 turns {501, 502} into {502, 777}.
        if (inventoryId != -1) item_books::giveAway(me().itemList(), inventoryId, amount);
        if (item->inventoryItemId() != -1) me().itemList().push_back(item);
    }
    void onLeaveTransactionWithKey(int key) override { calls.push_back(call("onLeaveTransactionWithKey", key)); }
    void onChatTransactionWithID(int userId, const std::string& content) override {
        calls.push_back(call("onChatTransactionWithID", userId, content));
    }
    std::shared_ptr<ItemInfo> offered;
};

// Logs only. exchangeSuccess brings no amounts, so after an exchange the new balances have to be
// read from the player's record.
class FakePurchase : public RecordingScreen, public ExchangeSuccess, public OnSysPaymentData, public ResponseInAppPayment {
public:
    void exchangeSuccess() override { calls.push_back("exchangeSuccess"); }
    void onSysPaymentData(int kind, const std::string& link, const std::string& data) override {
        calls.push_back(call("onSysPaymentData", kind, link, data));
    }
    void responseInAppPayment(int flag, const std::string& text) override {
        calls.push_back(call("responseInAppPayment", flag, text));
    }
};

// ---- trade views and notices

class RecordingTradeViews : public TradeViews {
public:
    // Opens nothing and leaves the trade slot of GameController alone. A test that wants the steps
    // after the opening must register a FakeTradeView itself or install views that do so.
    void showInvitation(int key, const std::string& content) override { calls.push_back(call("showInvitation", key, content)); }
    void openTrade(int key, const std::string& name, int id) override { calls.push_back(call("openTrade", key, name, id)); }
    std::vector<std::string> calls;
};

// ---- the fixture

class ItemHandlerTest : public ::testing::Test {
protected:
    // Starts by resetting the shared state, so that nothing left by an earlier test counts, and
    // installs the fakes only afterwards.
    void SetUp() override {
        platform::MainQueue::reset();
        GameController::reset();
        UIController::reset();
        ObjectRegistry::reset();
        EventController::reset();
        // Has to follow the reset of UIController and come before the first use of me(), which
        // dereferences this record.
        UIController::setMyInfo(nullptr);  // creates the signed-in player's record
        me().setIDDB(kMe);
        MoneyWaits::endAll();
        GameController::setLanguage("EnglistTexts.plist");  // the texts the handlers look up
        // The test keeps its own pointer to the same object, so it can read or clear the toasts
        // while the handlers write them.
        Notices::install(notices);
        TradeViews::install(tradeViews);
        // The shop's booking of bought records, as the shop's library installs it at start-up.
        ShopBooking::install([](const ItemVector& items) { item_books::takeAllIntoBag(me(), items); });
        // Comes last, when the record, the texts and the hooks that the handlers use are in place.
        GlobalLogicHandler::install();
    }
    // Takes the message handler away before the fakes and singletons behind it, so that nothing
    // can be dispatched into a half-dismantled setup.
    void TearDown() override {
        MoneyWaits::endAll();
        GlobalMessageHandler::getInstance().setGlobalLogicHandler(nullptr);
        TradeViews::install(nullptr);
        ShopBooking::install({});
        Notices::install(nullptr);
        // Screens that were locals of the test body are already destroyed here, so the slots may
        // hold dangling pointers; clearing all three keeps them from the next test.
        GameController::setScreen(nullptr);
        GameController::setUpgradeScreen(nullptr);
        GameController::setTransactionScreen(nullptr);
        EventController::reset();
        ObjectRegistry::reset();
        UIController::reset();
        platform::Settings::reset();  // forgets the language chosen for the test
        GameController::reset();
        GameResources::reset();
        platform::MainQueue::reset();
    }

    // Expected texts come from the same resources as the handlers' own, so the tests don't depend
    // on the wording. A missing key gives a visible marker instead of an empty string.
    static std::string text(const char* key) { return GameResources::getText(key).value_or("<no text>"); }
    static ObjectRegistry& registry() { return ObjectRegistry::getInstance(); }

    // As the first member it is built before the fakes below, and before SetUp runs, and it is
    // destroyed after them.
    TempRoot root;
    // GoogleTest builds a new fixture for each test, so both recorders start with empty logs.
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
    std::shared_ptr<RecordingTradeViews> tradeViews = std::make_shared<RecordingTradeViews>();
};

}  // namespace tavix::testing::items
