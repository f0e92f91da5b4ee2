// The flea-market and trade answers: listings, purchases, the sale notice, and every step of
// a trade, with what they book in the player's record when the screen that would has gone.

#include "handlers/items/ItemFakes.h"

namespace tavix::testing::items {
namespace {

class MarketHandlersTest : public ItemHandlerTest {};

// Appends one row of a listing answer. It has neither an inventory id nor an item type, and the
// type has to come from the head of the list. The bonus values run from 11 to 16 without
// repeating, so a read that slips by one field gives a wrong number in the checks.
Msg& listing(Msg& m, int seller, int itemId, std::int8_t gender, int gold, int stone) {
    return m.i32(seller).utf("seller").i32(itemId).utf("hat").byte(gender).i32(30).i32(gold).i32(stone).i32(8)
        .i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(2)
        .i32(11).i32(12).i32(13).i32(14).i32(15).i32(16)
        .i32(101).i32(1).i32(10).i32(2).utf("nice hat").i32(4001);
}

TEST_F(MarketHandlersTest, ListingsGoToTheCallbackOfTheirType) {
    FakeFleaMarket market;
    GameController::setScreen(&market);
    // The head holds a success flag, the kind of list and the number of rows; the row count must
    // agree with the listing() calls that follow.
    Msg hats = Msg(126).byte(56).byte(1).byte(2).i32(2);
    listing(hats, 40, 880, -1, 500, 20);
    listing(hats, 41, 881, 1, 0, 7);
    deliver(hats);
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(market.shown.size(), 2u);
    // Refers into a list that the market replaces at the next answer, so the checks through it
    // must stay above the next deliver().
    const auto& first = *market.shown[0];
    EXPECT_EQ(first.sellerID(), 40);
    EXPECT_EQ(first.itemId(), 880);
    EXPECT_EQ(first.itemGenderRequire(), -1);  // one byte in a listing
    EXPECT_EQ(first.itemFlaeGoldCost(), 500);  // gold before stone here
    EXPECT_EQ(first.itemFlaeStoneCost(), 20);
    EXPECT_EQ(first.extraAccuaracy(), 13);
    EXPECT_EQ(first.extraStrength(), 14);
    EXPECT_EQ(first.magicExtraPoint(), 2);
    EXPECT_EQ(first.itemDescription(), "nice hat");
    EXPECT_EQ(first.itemIdForImage(), 4001);
    EXPECT_EQ(first.itemType(), ItemInfo::kHat) << "a listing is of its list's kind";

    // Kind 0 is an empty staff list and still reaches its callback. Kind 7 matches none and must
    // leave no call, and a success flag of 0 turns the rest of the message into a toast text.
    deliver(Msg(126).byte(56).byte(1).byte(0).i32(0));
    deliver(Msg(126).byte(56).byte(1).byte(7).i32(0));
    deliver(Msg(126).byte(56).byte(0).utf("market closed"));
    EXPECT_EQ(market.calls, (std::vector<std::string>{"onViewHat 2", "onViewStaff 0"}));
    EXPECT_EQ(notices->toasts, std::vector<std::string>{"market closed"});
}

// Unlike a listing, this answer puts stone before gold and sends the gender as a full integer, so
// the two builders can't stand in for each other. The caller writes the success flag first.
Msg& boughtListing(Msg& m, int inventoryId, int stone, int gold) {
    return m.i32(stone).i32(gold).i32(inventoryId).i32(4001).i32(2).utf("hat").i32(0).i32(0).i32(1).i32(0).i32(30)
        .i32(600).i32(8).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(2)
        .i32(11).i32(12).i32(13).i32(14).i32(15).i32(16).i32(101).i32(1).i32(10).i32(2);
}

TEST_F(MarketHandlersTest, ABoughtListingIsBookedOnceWhetherOrNotTheMarketIsOpen) {
    FakeFleaMarket market;
    PlainScreen elsewhere;
    // The type is spelled out because the two pointers have different classes, from which no
    // common list type could be deduced.
    for (Screen* screen : std::initializer_list<Screen*>{&market, &elsewhere}) {
        GameController::setScreen(screen);
        // Both passes start from the same record, so each must end with 100 - 7 = 93 stone, 1000 -
        // 300 = 700 gold and one item; a second booking would give 86 and 400.
        me().itemList().clear();
        me().setGameMoney(100);
        me().setGold(1000);
        Msg m = Msg(126).byte(55).byte(1);
        deliver(boughtListing(m, 950, 7, 300));
        EXPECT_EQ(me().gameMoney(), 93);
        EXPECT_EQ(me().gold(), 700);
        ASSERT_EQ(inventoryIds(me().itemList()), std::vector<int>{950});
        EXPECT_EQ(me().itemList()[0]->itemGenderRequire(), 1);  // an int in the buy answer
        EXPECT_EQ(me().itemList()[0]->itemCost(), 600);
    }
    // One call after two passes: the second purchase was booked although no screen with the
    // callback was showing.
    EXPECT_EQ(market.calls, std::vector<std::string>{"onBuyMarketItemWithInfo 950"});
    deliver(Msg(126).byte(55).byte(0).utf("sold already"));
    EXPECT_EQ(notices->toasts, std::vector<std::string>{"sold already"});
}

TEST_F(MarketHandlersTest, ListingAndWithdrawingMoveTheItemEvenAfterTheMarketHasGone) {
    FakeFleaMarket market;
    PlainScreen elsewhere;
    for (Screen* screen : std::initializer_list<Screen*>{&market, &elsewhere}) {
        GameController::setScreen(screen);
        // A new item for each pass, so the second can't succeed on what the first left behind.
        // Withdrawing relies on the listing just before it, which put the item on the selling
        // list.
        me().itemList() = {ownedItem(60, 4001, ItemInfo::kHat)};
        registry().sellingItemList().clear();
        deliver(Msg(126).byte(53).byte(1).i32(60));
        EXPECT_TRUE(me().itemList().empty());
        EXPECT_EQ(inventoryIds(registry().sellingItemList()), std::vector<int>{60});
        deliver(Msg(126).byte(54).byte(1).i32(60));
        EXPECT_TRUE(registry().sellingItemList().empty());
        EXPECT_EQ(inventoryIds(me().itemList()), std::vector<int>{60});
    }
    // The market was open in the first pass only, so the moves of the second had to happen without
    // it.
    EXPECT_EQ(market.calls, (std::vector<std::string>{"onSubmitMarketItemWithID 60", "onCancleMarketItemWithID 60"}));
    deliver(Msg(126).byte(53).byte(0).utf("too cheap"));
    EXPECT_EQ(notices->toasts, std::vector<std::string>{"too cheap"});
}

TEST_F(MarketHandlersTest, ASaleIsBookedOnceWhereverThePlayerIs) {
    struct Case {
        const char* what;
        // Serves as an index into the screens array below, so the order there must match these
        // numbers.
        int screen;  // 0 flea market, 1 battle, 2 a screen without the callback, 3 none
        bool toast;
    };
    const Case cases[] = {
        {"on the flea market", 0, true},
        {"in a battle", 1, false},
        {"elsewhere", 2, true},
        {"no screen", 3, true},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so the call logs start empty. They die at the end of the pass,
        // which is why the slot is cleared before that.
        FakeFleaMarket market;
        FakeBattle battle;
        PlainScreen elsewhere;
        Screen* screens[] = {&market, &battle, &elsewhere, nullptr};
        GameController::setScreen(screens[c.screen]);
        notices->toasts.clear();
        // The same record goes into both the bag and the selling list, and the sale must remove it
        // from both while item 62 stays.
        auto sold = ownedItem(61, 4001, ItemInfo::kHat);
        me().itemList() = {sold, ownedItem(62, 4002, ItemInfo::kHat)};
        registry().sellingItemList() = {sold};
        // More than 32 bits can hold, so that adding the negative 32-bit amount of the message is
        // tested on a 64-bit balance: 5000000000 - 3 = 4999999997.
        me().setGameMoney(5'000'000'000LL);
        me().setGold(10);
        deliver(Msg(126).byte(57).i32(61).utf("your hat sold").i32(-3).i32(400));  // stone before gold
        EXPECT_EQ(inventoryIds(me().itemList()), std::vector<int>{62}) << c.what;
        EXPECT_TRUE(registry().sellingItemList().empty()) << c.what;
        EXPECT_EQ(me().gameMoney(), 4'999'999'997LL) << c.what;  // -3 sign-extended, booked once
        EXPECT_EQ(me().gold(), 410) << c.what;
        // A battle holds back the toast only; the money and item checks above are the same for all
        // four cases.
        EXPECT_EQ(notices->toasts.size(), c.toast ? 1u : 0u) << c.what;
        // The market screen books the sale itself when it is showing, so the money checks also
        // prove that the handler doesn't book it again.
        EXPECT_EQ(market.calls.size(), c.screen == 0 ? 1u : 0u) << c.what;
        GameController::setScreen(nullptr);
    }
}

TEST_F(MarketHandlersTest, InvitationAndOpeningAreIgnoredDuringABattle) {
    // A refused request must stay silent, so the single toast below belongs to the second message.
    deliver(Msg(126).byte(60).boolean(false));
    deliver(Msg(126).byte(60).boolean(true).i32(31));
    EXPECT_EQ(notices->toasts, std::vector<std::string>{text("TRANSACTION_INVITE")});

    deliver(Msg(126).byte(65).i32(31).i32(40).utf("trade with me?"));
    deliver(Msg(126).byte(61).i32(31).i32(kMe).utf("me").i32(40).utf("bob"));   // own player first: B is the partner
    deliver(Msg(126).byte(61).i32(32).i32(41).utf("ann").i32(kMe).utf("me"));   // own player second: A is the partner
    deliver(Msg(126).byte(61).i32(34).i32(41).utf("ann").i32(40).utf("bob"));   // neither is me: no trade opens
    // From here on the same two kinds of message must leave no trace, so the list below ends with
    // trade 32. Trade 34 is missing from it for another reason: the player is on neither side.
    FakeBattle battle;
    GameController::setScreen(&battle);
    deliver(Msg(126).byte(65).i32(33).i32(40).utf("again?"));
    deliver(Msg(126).byte(61).i32(33).i32(40).utf("bob").i32(kMe).utf("me"));
    EXPECT_EQ(tradeViews->calls, (std::vector<std::string>{"showInvitation 31 trade with me?", "openTrade 31 bob 40",
                                                           "openTrade 32 ann 41"}));
}

// The item as it is shown during an offer, with fewer fields before the stats than tradedItem has.
// The inventory id is written by the caller and the count comes last.
Msg& offeredItem(Msg& m) {
    return m.i32(4001).i32(2).utf("red hat").i32(1).i32(8).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(2)
        .i32(11).i32(12).i32(13).i32(14).i32(15).i32(16).i32(101).i32(1).i32(10).i32(2).i32(1);
}

TEST_F(MarketHandlersTest, OffersLockAndUnlockInTheTradeView) {
    FakeTradeView view;
    GameController::setTransactionScreen(&view);
    // Item fields follow only for a partner who offers an item. For the player's own side the
    // message stops at the id, so the view gets 501 with an empty name.
    deliver(Msg(126).byte(62).boolean(true).i32(kMe).i64(100).i64(0).i32(501));    // own side: no item fields
    deliver(Msg(126).byte(62).boolean(true).i32(40).i64(0).i64(5).i32(-1));        // partner, no item
    // The gold amount doesn't fit into 32 bits and has to reach the view unshortened.
    Msg partner = Msg(126).byte(62).boolean(true).i32(40).i64(4'000'000'000LL).i64(5).i32(777);
    deliver(offeredItem(partner));
    deliver(Msg(126).byte(62).boolean(false).i32(40));
    deliver(Msg(126).byte(63).i32(40));
    deliver(Msg(126).byte(67).i32(40).utf("deal?"));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"onConfirmItemTransactionWithID 7 100 0 501 ",
                                                    "onConfirmItemTransactionWithID 40 0 5 -1 ",
                                                    "onConfirmItemTransactionWithID 40 4000000000 5 777 red hat",
                                                    "onUnconfirmItemTransactionWithID 40",
                                                    "onConfirmTransactionWithID 40", "onChatTransactionWithID 40 deal?"}));
    // Still the partner's red hat: the unlock that came later was logged but does not reset
    // offered.
    EXPECT_EQ(view.offered->count(), 1);
    EXPECT_EQ(view.offered->extraStrength(), 14);
}

// The item as it is handed over at the end of a trade, between the inventory id and the two
// numbers for what the player gave, all written by the caller.
Msg& tradedItem(Msg& m) {
    return m.i32(4001).i32(2).utf("red hat").i32(0).i32(0).i32(1).i32(3).i32(30).i32(600).i32(8)
        .i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(2).i32(11).i32(12).i32(13).i32(14).i32(15).i32(16)
        .i32(101).i32(1).i32(10).i32(2).i32(1);
}

TEST_F(MarketHandlersTest, AFinishedTradeIsBookedOnceWithOrWithoutTheTradeView) {
    // With the view open the view does the booking, without it the handler does, and both passes
    // must end with the same record. The view is a local of the pass, so its pointer must not stay
    // in the slot after the loop.
    for (bool open : {true, false}) {
        FakeTradeView view;
        GameController::setTransactionScreen(open ? &view : nullptr);
        notices->toasts.clear();
        me().itemList() = {ownedItem(501, 3001, ItemInfo::kClothes), ownedItem(502, 3002, ItemInfo::kClothes)};
        Msg done = Msg(126).byte(66).i64(3'000'000'000LL).i64(12).i32(777);
        // Behind the received item stand the inventory id and the amount the player gave away: one
        // piece of 501.
        tradedItem(done).i32(501).i32(1);
        deliver(done);
        EXPECT_EQ(me().gold(), 3'000'000'000LL);
        EXPECT_EQ(me().gameMoney(), 12);
        EXPECT_EQ(inventoryIds(me().itemList()), (std::vector<int>{502, 777}));
        EXPECT_EQ(me().itemList()[1]->itemName(), "red hat");
        // The success toast is expected in both passes, so it does not depend on the view.
        EXPECT_EQ(notices->toasts, std::vector<std::string>{text("TRANSACTION_SUCCESS")});
        EXPECT_EQ(view.calls.size(), open ? 1u : 0u);
    }
    // A magic stone given from a stack of five: four stay.
    GameController::setTransactionScreen(nullptr);
    me().itemList() = {ownedItem(601, 241, ItemInfo::kMagicStone, 5)};
    // The -1 says that nothing was received, so no item fields follow and the next numbers are
    // already the given id and amount. Taking 1 from the stack of 5 must keep the item with 4
    // left, not remove it.
    deliver(Msg(126).byte(66).i64(1).i64(2).i32(-1).i32(601).i32(1));
    ASSERT_EQ(inventoryIds(me().itemList()), std::vector<int>{601});
    EXPECT_EQ(me().itemList()[0]->count(), 4);
    FakeTradeView view;
    GameController::setTransactionScreen(&view);
    // Neither side has an item here. The view still gets a non-null item with id -1, which it logs
    // and does not add to the bag.
    deliver(Msg(126).byte(66).i64(1).i64(2).i32(-1).i32(-1).i32(0));  // nothing received: straight on
    // Drops the success toasts of the finished trades, so that the last check sees only the one
    // for the partner leaving.
    notices->toasts.clear();
    deliver(Msg(126).byte(64).i32(31));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"onFinishTransactionWithGold 1 2 -1 -1 0", "onLeaveTransactionWithKey 31"}));
    EXPECT_EQ(notices->toasts, (std::vector<std::string>{text("TRANSACTION_FAIL")}));
}

}  // namespace
}  // namespace tavix::testing::items
