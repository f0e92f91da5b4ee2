// A shop visit, a workshop upgrade, a flea-market listing and sale, a trade and a currency
// exchange played against the scripted game server, through the real request builder,
// connection, dispatcher and handlers, into fake screens. Every request the server receives
// is checked byte for byte, and the player's record is checked at the end.

#include "handlers/items/ItemFakes.h"

#include "support/ScriptedSession.h"

namespace tavix::testing::items {
namespace {

// Opens the trade view the way the trade screens do: it registers itself in the trade slot.
class OpeningTradeViews : public TradeViews {
public:
    // Keeps a reference, so the view must outlive this object's use. The fixture passes its own
    // member, and its TearDown uninstalls the views while that member still exists.
    explicit OpeningTradeViews(FakeTradeView& view) : view_(view) {}
    void showInvitation(int, const std::string&) override {}
    // Logging alone would not do: the offers, confirmations and the finish that follow are
    // delivered to whatever sits in the trade slot, so the view has to be there before the next
    // message.
    void openTrade(int key, const std::string& name, int id) override {
        view_.calls.push_back(call("opened", key, name, id));
        GameController::setTransactionScreen(&view_);
    }

private:
    FakeTradeView& view_;
};

// Appends one item of the character message. The fields carry no names, so order and number are
// the whole format: a staff has four more integers before its count, and leaving them out would
// shift whatever is read after them. Returning m lets calls be nested.
Msg& characterItem(Msg& m, int inventoryId, int itemId, int type, bool worn, int strength, int count) {
    m.i32(inventoryId).i32(itemId).i32(type).utf("item").i32(-1).i32(0).i32(0).boolean(worn);
    m.i32(0).i32(0).i32(0).i32(strength).i32(0).i32(0).i32(1).i32(100).i32(0);
    m.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
    if (type == ItemInfo::kStaff) m.i32(0).i32(0).i32(0).i32(0);
    return m.i32(count).i32(itemId);
}

// The count comes last, behind a second copy of the item id. Whether the piece is new or joins a
// stack depends on the inventory id: 900 is already in the bag, 601 is not.
Msg& boughtItem(Msg& m, int inventoryId, int itemId, int type, int count) {
    return m.i32(inventoryId).i32(itemId).i32(type).utf("bought").i32(0).i32(0).i32(1).i32(0).i32(0).boolean(false)
        .i32(300).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1).i32(itemId).i32(count);
}

// Keeps the inventory id 500 of the worn staff, so the answer updates that item instead of adding
// one. It brings strength 15, up from 10, and the required level 12.
Msg& upgradedStaff(Msg& m) {
    return m.i32(500).i32(2001).i32(ItemInfo::kStaff).utf("staff+").i32(0).i32(0).i32(1).i32(0).i32(0).boolean(true)
        .i32(100).i32(0).i32(0).i32(0).i32(15).i32(0).i32(0).i32(12).i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
}

// Begins with the item id, not with an inventory id: the caller has already written 777 in front,
// and afterwards adds the id and amount of what the player gave.
Msg& receivedItem(Msg& m) {
    return m.i32(4100).i32(ItemInfo::kHat).utf("bob's hat").i32(0).i32(0).i32(1).i32(3).i32(0).i32(600).i32(5)
        .i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0)
        .i32(0).i32(0).i32(0).i32(0).i32(1);
}

class ItemsEndToEndTest : public ItemHandlerTest, protected ScriptedSession {
protected:
    void SetUp() override {
        ItemHandlerTest::SetUp();
        // Replaces the recording views of the base fixture, whose log therefore stays empty in
        // this test.
        TradeViews::install(std::make_shared<OpeningTradeViews>(trade));
        // Attaches only after the base SetUp, which resets the singletons and installs the
        // handlers; TearDown goes the opposite way and detaches first.
        attach();
        GameController::setScreen(&menu);
    }
    void TearDown() override {
        detach();
        ItemHandlerTest::TearDown();
    }

    // The screens are members rather than locals of the test, so the slots still point at living
    // objects while TearDown detaches and clears them.
    FakeMainScreen menu;
    FakeShop shop;
    FakeBag bag;
    FakeWorkshop workshop;
    FakeFleaMarket market;
    FakeTradeView trade;
    FakePurchase purchase;
};

TEST_F(ItemsEndToEndTest, ShopWorkshopFleaMarketTradeAndExchangeAgainstTheServer) {
    // The arrays are read in parallel: item id, way of paying and amount at the same index belong
    // together. Paying with 1 costs stone and with 0 gold, as the two purchase answers show.
    const std::int32_t stoneIds[] = {201};
    const std::int8_t payStone[] = {1};
    const std::int32_t five[] = {5};
    const std::int32_t hatIds[] = {4002};
    const std::int8_t payGold[] = {0};
    const std::int32_t one[] = {1};

    // The gold exceeds 32 bits, so a balance that was cut short on the way could not match the
    // totals checked at the end.
    Msg character = Msg(104).byte(27).i32(kMe).i32(1).utf("me").i32(14).i64(5'000'000'000LL).i64(10'000)
                        .i32(10).i32(10).i32(10).i32(100).i32(10).i32(10).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
    // The innermost call runs first, so the bag arrives as staff 500, hat 600 and three stones
    // under 900.
    characterItem(characterItem(characterItem(character, 500, 2001, ItemInfo::kStaff, true, 10, 1), 600, 4001,
                                ItemInfo::kHat, false, 0, 1),
                  900, 201, ItemInfo::kMagicStone, false, 0, 3);
    Msg shopList = Msg(46).byte(1).byte(4).i32(1).utf("S201").i32(201).i32(4).utf("stone").i32(0).i32(0).i32(0)
                       .byte(-1).i32(0).i32(0).i32(10).i32(1).i32(0).i32(0).i32(0).i32(0)
                       .i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).utf("a stone").i32(201);
    // Stone stands before gold in this answer: 50 stone here, 30 gold for the hat below.
    Msg boughtStones = Msg(46).byte(2).i32(1).i32(50).i32(0);
    boughtItem(boughtStones, 900, 201, ItemInfo::kMagicStone, 5);
    Msg boughtHat = Msg(46).byte(2).i32(1).i32(0).i32(30);
    boughtItem(boughtHat, 601, 4002, ItemInfo::kHat, 1);
    Msg levelChanged = Msg(46).byte(15).i32(1).i32(300).i32(20);
    upgradedStaff(levelChanged);
    // The balances are totals and follow from the steps before. Gold: 5000000000 - 30 for the hat
    // - 20 for the upgrade + 500 from the sale - 100 traded = 5000000350. Stone: 10000 - 50 + 120
    // - 300 + 20 = 9790. Change a price above and these two must change as well.
    Msg tradeDone = Msg(126).byte(66).i64(5'000'000'350LL).i64(9'790).i32(777);
    receivedItem(tradeDone).i32(-1).i32(1);

    // A step has a name, the request to make, the bytes the server should get, its answers and a
    // condition that ends the step. The condition has to wait for the last answer, because the
    // next step may switch screens and a late answer would then reach the wrong one.
    const std::vector<ScriptStep> steps = {
        {"own character", [](auto& s) { s.getCharacter(kMe); }, Msg(104).byte(27).i32(kMe), {character},
         [&] { return saw(menu, "onGetCharacterInfo"); }},
        {"the shop's magic stones",
         [&](auto& s) {
             GameController::setScreen(&shop);
             s.getShopItemListWithShopType(4, 0, 100);
         },
         Msg(46).byte(1).byte(4).byte(0).byte(100), {shopList}, [&] { return saw(shop, "onLoadShopWithType 4 1 1"); }},
        {"five more stones for stone", [&](auto& s) { s.buyItemWithItemIds(stoneIds, payStone, five, 1); },
         Msg(46).byte(2).i32(1).byte(1).i32(201).i32(5), {boughtStones},
         [&] { return saw(shop, "onBuyItemSuccessWithCost 50 0 0"); }},
        {"a hat for gold", [&](auto& s) { s.buyItemWithItemIds(hatIds, payGold, one, 1); },
         Msg(46).byte(2).i32(1).byte(0).i32(4002).i32(1), {boughtHat},
         [&] { return saw(shop, "onBuyItemSuccessWithCost 0 30 1"); }},
        {"the old hat sold in the bag",
         [&](auto& s) {
             // The screen is switched before the request goes out, so that the answer finds the
             // bag in the slot.
             GameController::setScreen(&bag);
             s.sellShopWithItemId(600, 1);
         },
         Msg(46).byte(3).i32(600).i32(1), {Msg(46).byte(3).boolean(true).i32(600).i32(120).i32(1)},
         [&] { return bag.calls.size() == 1; }},
        {"the workshop's level prices",
         [&](auto& s) {
             // Uses the upgrade slot, so the bag stays the main screen until the listing step
             // empties this slot again.
             GameController::setUpgradeScreen(&workshop);
             s.getTransformlevelCost();
         },
         Msg(46).byte(19), {Msg(46).byte(19).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(7).i32(8).byte(20)},
         [&] { return saw(workshop, "onLoadTransformLevelCost 4 20"); }},
        {"the worn staff to level 12, paid in stone", [](auto& s) { s.transferItemLevel(500, 12, 1); },
         Msg(46).byte(15).i32(500).i32(12).byte(1), {levelChanged},
         [&] { return workshop.calls.size() == 2; }},
        {"the new hat listed and sold",
         [&](auto& s) {
             GameController::setUpgradeScreen(nullptr);
             GameController::setScreen(&market);
             // The call takes gold 500 and then stone 20, but the request and the sale notice put
             // stone first, and the callback has gold first again. Unequal amounts make a mix-up
             // visible.
             s.doSubmitMarketItem(601, 500, 20);
         },
         Msg(126).byte(53).i32(601).i32(20).i32(500),
         {Msg(126).byte(53).byte(1).i32(601), Msg(126).byte(57).i32(601).utf("Your hat sold").i32(20).i32(500)},
         [&] { return saw(market, "onSoldMarketItemWithID 601 500 20"); }},
        {"a trade with bob", [](auto& s) { s.doRequireTransactionWith(40); }, Msg(126).byte(60).i32(40),
         {Msg(126).byte(60).boolean(true).i32(31), Msg(126).byte(61).i32(31).i32(kMe).utf("me").i32(40).utf("bob")},
         [&] { return saw(trade, "opened 31 bob 40"); }},
        {"100 gold offered and locked", [](auto& s) { s.doConfirmItemTransaction(31, true, 100, 0, -1, 1); },
         Msg(126).byte(62).i32(31).byte(1).i64(100).i64(0).i32(-1).i32(1),
         {Msg(126).byte(62).boolean(true).i32(kMe).i64(100).i64(0).i32(-1)},
         [&] { return saw(trade, "onConfirmItemTransactionWithID 7 100 0 -1 "); }},
        {"both confirm: bob's hat for the gold", [](auto& s) { s.doConfirmTransaction(31); },
         Msg(126).byte(63).i32(31), {Msg(126).byte(63).i32(kMe), tradeDone},
         [&] { return saw(trade, "onFinishTransactionWithGold 5000000350 9790 777 -1 1"); }},
        {"10 gold to stone",
         [&](auto& s) {
             // The trade is over, so its view leaves the slot before the purchase screen takes the
             // main one.
             GameController::setTransactionScreen(nullptr);
             GameController::setScreen(&purchase);
             // The answer again holds totals: 10 gold less is 5000000340, and 9890 stone is 100
             // more than after the trade.
             s.exchangeStoneGold(10, 0);
         },
         Msg(79).byte(0).i64(10), {Msg(79).i64(5'000'000'340LL).i64(9'890)},
         [&] { return saw(purchase, "exchangeSuccess"); }},
    };

    // A fatal failure inside play() ends only that function; the wrapper ends the test too, so the
    // checks below don't run on a half-played script.
    ASSERT_NO_FATAL_FAILURE(play(steps));

    // What the screens heard.
    EXPECT_EQ(bag.calls, std::vector<std::string>{call("onSellItem", text("SELL_SUCCESS"), 600, 120, 1)});
    // The first of the two workshop calls was the price list, so the upgrade result is the last
    // one.
    EXPECT_EQ(workshop.calls.back(), call("transformItemResponse", text("UPGRADE_TRANSFORM_SUCCESS"), 1));
    EXPECT_EQ(market.calls, (std::vector<std::string>{"onSubmitMarketItemWithID 601", "onSoldMarketItemWithID 601 500 20"}));

    // What the records hold.
    EXPECT_EQ(me().gold(), 5'000'000'340LL);
    EXPECT_EQ(me().gameMoney(), 9'890);
    // Hat 600 was sold in the bag and hat 601 on the market, so the staff and the stones remain,
    // with bob's hat 777 added behind them.
    EXPECT_EQ(inventoryIds(me().itemList()), (std::vector<int>{500, 900, 777}));
    // The three stones from the start and the five bought share one stack.
    EXPECT_EQ(item_books::findByInventoryId(me().itemList(), 900)->count(), 8);
    const auto staff = item_books::findByInventoryId(me().itemList(), 500);
    EXPECT_EQ(staff->strength(), 15);
    EXPECT_EQ(staff->itemLevelRequire(), 12);
    // The player starts with 100, and the worn staff rises from 10 to 15; only the difference of 5
    // may be added.
    EXPECT_EQ(me().streng(), 105);
    EXPECT_EQ(me().wardId(), 2001);
    EXPECT_TRUE(registry().sellingItemList().empty());
    ASSERT_EQ(registry().shopItemList().size(), 1u);
    EXPECT_EQ(registry().shopItemList()[0]->itemId(), 201);
    // Only these three produce toasts, in the order of the steps. The sale in the bag and the
    // upgrade report their texts through screen callbacks instead.
    EXPECT_EQ(notices->toasts, (std::vector<std::string>{"Your hat sold", text("TRANSACTION_INVITE"),
                                                         text("TRANSACTION_SUCCESS")}));
}

}  // namespace
}  // namespace tavix::testing::items
