// The event gift answers (offers, granted gifts, the exchange list and result) and the payment
// answers (scratch card, payment options, in-app purchase).

#include "handlers/InAppPurchaseHelper.h"
#include "handlers/items/ItemFakes.h"

#include <limits>

namespace tavix::testing::items {
namespace {

class GiftHandlersTest : public ItemHandlerTest {};

TEST_F(GiftHandlersTest, AGiftListWaitsForAScreenThatShowsIt) {
    FakeBattle battle;
    GameController::setScreen(&battle);
    // The list is stored although the battle screen is told nothing, so a later screen can still
    // fetch it.
    deliver(Msg(111).byte(3).byte(1).byte(100).byte(3)
                .byte(3).i32(4410).i32(2)   // an item: image id and count
                .byte(1).i32(500)           // stone
                .byte(2).i32(350));         // experience
    EXPECT_EQ(GameController::getBonusTypeCurrent(), 1);
    const auto gifts = GameController::getGiftList();
    ASSERT_EQ(gifts.size(), 3u);
    EXPECT_EQ(gifts[0]->itemType(), GiftBonusItem::kItem);
    EXPECT_EQ(gifts[0]->imageId(), 4410);
    // For an item the value repeats the image id, while stone and experience carry their amount
    // there. Those two have no count on the wire and get 1.
    EXPECT_EQ(gifts[0]->value(), 4410);
    EXPECT_EQ(gifts[0]->count(), 2);
    EXPECT_EQ(gifts[1]->value(), 500);
    EXPECT_EQ(gifts[1]->count(), 1);
    EXPECT_EQ(gifts[2]->itemType(), GiftBonusItem::kExperience);
    EXPECT_EQ(gifts[2]->value(), 350);
    EXPECT_TRUE(battle.calls.empty());

    FakeMainScreen menu;
    GameController::setScreen(&menu);
    // A negative count is read as an empty list. It still replaces the three gifts stored before,
    // and the screen is told of 0 gifts.
    deliver(Msg(111).byte(3).byte(4).byte(100).byte(-3));
    EXPECT_TRUE(GameController::getGiftList().empty());
    EXPECT_EQ(menu.calls, std::vector<std::string>{"onReceiveGiftsList 0 4"});
}

// Appends one item record to m, with the inventory id first and the count last. m is a non-const
// reference, so callers need a named message and cannot pass a temporary.
Msg& grantedStone(Msg& m, int inventoryId, int count) {
    return m.i32(inventoryId).i32(201).i32(ItemInfo::kMagicStone).utf("stone").i32(-1).i32(0).i32(0).boolean(false)
        .i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1).i32(10).i32(0)
        .i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(count);
}

TEST_F(GiftHandlersTest, AGrantedGiftIsBookedAndEndsTheOffer) {
    me().setGold(7);
    // Beyond the 32-bit range, so a balance narrowed on the way would show in the sums below.
    me().setGameMoney(5'000'000'000LL);
    GameController::setBonusTypeCurrent(1);
    deliver(Msg(111).byte(3).byte(1).byte(1).byte(1).i32(500));
    EXPECT_EQ(me().gameMoney(), 5'000'000'500LL);
    EXPECT_EQ(me().gold(), 7);
    EXPECT_EQ(GameController::getBonusTypeCurrent(), -1);

    // Gold or stone outside the price rule (a negative amount) is not booked; the offer ends all the same.
    for (const std::int32_t amount : {-2, std::numeric_limits<std::int32_t>::min()}) {
        // The grant before has ended the offer, so it is set again; otherwise the -1 checked below
        // would prove nothing.
        GameController::setBonusTypeCurrent(1);
        deliver(Msg(111).byte(3).byte(1).byte(1).byte(0).i32(amount));
        deliver(Msg(111).byte(3).byte(1).byte(1).byte(1).i32(amount));
        EXPECT_EQ(me().gold(), 7) << amount;
        EXPECT_EQ(me().gameMoney(), 5'000'000'500LL) << amount;
        EXPECT_EQ(GameController::getBonusTypeCurrent(), -1) << amount;
    }
    // A valid amount is still added after the refused ones: 7 + 3 = 10.
    deliver(Msg(111).byte(3).byte(1).byte(1).byte(0).i32(3));
    EXPECT_EQ(me().gold(), 10);

    // After the 350 gained come the new level figures, which are taken over as they are. The
    // percentage is 40 of 40 + 60, hence 40, and not 40 of 60.
    deliver(Msg(111).byte(3).byte(1).byte(1).byte(2).i32(350).i32(40).i32(60).i32(15));
    EXPECT_EQ(me().level().expRemain(), 40);
    EXPECT_EQ(me().level().expRequire(), 60);
    EXPECT_EQ(me().level().lv(), 15);
    EXPECT_FLOAT_EQ(me().level().percent(), 40.0f) << "the level bar follows";
    EXPECT_EQ(me().gameMoney(), 5'000'000'500LL);

    // Stacks are matched by inventory id, not by item id. Both grants are item 201, yet 900 grows
    // from 3 to 7 while 901 becomes an entry of its own.
    me().itemList() = {ownedItem(900, 201, ItemInfo::kMagicStone, 3)};
    Msg owned = Msg(111).byte(3).byte(1).byte(1).byte(3);
    deliver(grantedStone(owned, 900, 4));
    Msg fresh = Msg(111).byte(3).byte(1).byte(1).byte(3);
    deliver(grantedStone(fresh, 901, 2));
    EXPECT_EQ(inventoryIds(me().itemList()), (std::vector<int>{900, 901}));
    EXPECT_EQ(me().itemList()[0]->count(), 7);

    deliver(Msg(111).byte(3).byte(1).byte(1).byte(9).i32(1));  // unknown kind: nothing
    EXPECT_EQ(me().gold(), 10);
}

TEST_F(GiftHandlersTest, ARefusalEndsTheOfferSoNoWaitingRoomShowsIt) {
    GameController::setBonusTypeCurrent(1);
    // The zero byte marks a refusal and is followed by the text to show. The offer is cleared just
    // as a grant clears it.
    deliver(Msg(111).byte(3).byte(1).byte(0).utf("too late"));
    EXPECT_EQ(GameController::getBonusTypeCurrent(), -1);
    EXPECT_EQ(notices->toasts, std::vector<std::string>{"too late"});
}

TEST_F(GiftHandlersTest, EachExchangeListReplacesTheLastOne) {
    FakeMainScreen menu;
    GameController::setScreen(&menu);
    deliver(Msg(111).byte(4).byte(2).i32(10).i32(1).i32(11).i32(5));
    // Same two ids with a lower count for gift 11. Appending would leave four entries, and keeping
    // the old ones would leave a count of 5.
    deliver(Msg(111).byte(4).byte(2).i32(10).i32(1).i32(11).i32(4));
    const auto& gifts = EventController::getInstance().mGiftList();
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_EQ(gifts[1]->giftId(), 11);
    EXPECT_EQ(gifts[1]->count(), 4);
    EXPECT_EQ(EventController::getInstance().mGiftCount(), 2);
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"onGiftExchangeInfo", "onGiftExchangeInfo"}));
}

TEST_F(GiftHandlersTest, AnExchangeGivesUpTheItemsCount) {
    me().itemList() = {ownedItem(1, 301, ItemInfo::kMagicStone, 5), ownedItem(2, 302, ItemInfo::kMagicStone, 2)};
    // The message gives the count first and then the item id, not the inventory id. Taking 3 of
    // item 301 leaves 5 - 3 = 2.
    deliver(Msg(111).byte(5).byte(1).i32(3).i32(301));
    // Uses up the whole stack, 2 - 2 = 0, so the entry leaves the bag instead of staying with a
    // zero count.
    deliver(Msg(111).byte(5).byte(1).i32(2).i32(302));
    // The player owns no item 999, so the bag stays as it is.
    deliver(Msg(111).byte(5).byte(1).i32(2).i32(999));
    EXPECT_EQ(inventoryIds(me().itemList()), std::vector<int>{1});
    EXPECT_EQ(me().itemList()[0]->count(), 2);
    deliver(Msg(111).byte(5).byte(0).utf("not enough"));
    EXPECT_EQ(notices->toasts, std::vector<std::string>{"not enough"});
}

class PaymentHandlersTest : public ItemHandlerTest {};

TEST_F(PaymentHandlersTest, CardResultIsShownAnInvalidCardByItsOwnText) {
    deliver(Msg(71).utf("Nap the thanh cong"));
    // This server text is recognised and replaced by the client's own INVALID_CARD text; the other
    // one is shown as received.
    deliver(Msg(71).utf("Loi: The khong hop le!"));
    EXPECT_EQ(notices->toasts, (std::vector<std::string>{"Nap the thanh cong", text("INVALID_CARD")}));
}

TEST_F(PaymentHandlersTest, PaymentOptionsGoToTheWorkshopBeforeTheCurrentScreen) {
    FakePurchase purchase;
    FakeWorkshop workshop;
    GameController::setScreen(&purchase);
    deliver(Msg(123).byte(0).utf("http://x/").utf("[]"));
    // The purchase screen stays current, yet the second answer reaches only the workshop, so an
    // open workshop takes precedence.
    GameController::setUpgradeScreen(&workshop);
    deliver(Msg(123).byte(1).utf("http://y/").utf("{}"));
    EXPECT_EQ(purchase.calls, std::vector<std::string>{"onSysPaymentData 0 http://x/ []"});
    EXPECT_EQ(workshop.calls, std::vector<std::string>{"onSysPaymentData 1 http://y/ {}"});
}

TEST_F(PaymentHandlersTest, AnInAppPurchaseAddsItsGoldOnlyWhenItSucceeded) {
    // Two receipts of a 500-gold product on the way.
    auto store = std::make_shared<ScriptedStore>();
    platform::PurchaseStore::install(store);
    // The helper is shared by the whole process. The reset drops state left by earlier tests, and
    // the store has to be installed before start.
    InAppPurchaseHelper::reset();
    InAppPurchaseHelper::sharedHelper().start();
    // Records 500 gold for the product; the server's answer carries only a result byte, so the
    // credit comes from here.
    InAppPurchaseHelper::sharedHelper().buyProductIdentifier("gold500", 500);
    // Receipts are held until a login, so without this call the two reported below would not be on
    // their way when the answers arrive.
    InAppPurchaseHelper::sharedHelper().onLoginSucceeded();
    store->report({ScriptedStore::purchased("t1", "gold500", "a"), ScriptedStore::purchased("t2", "gold500", "b")});
    me().setGold(3'000'000'000LL);
    FakePurchase purchase;
    GameController::setScreen(&purchase);
    // Answers go to the receipts in the order sent: t1 is accepted and adds 500, t2 is refused and
    // adds nothing.
    deliver(Msg(125).byte(1));
    deliver(Msg(125).byte(0));
    EXPECT_EQ(me().gold(), 3'000'000'500LL);
    EXPECT_EQ(purchase.calls, (std::vector<std::string>{call("responseInAppPayment", 1, text("INAPP_SUCCESS")),
                                                        call("responseInAppPayment", 0, text("INAPP_FAIL"))}));
    // With no screen to receive the result, its text becomes a toast. A result of 2 counts as a
    // failure, and the gold stays put.
    GameController::setScreen(nullptr);
    deliver(Msg(125).byte(2));
    EXPECT_EQ(me().gold(), 3'000'000'500LL);
    EXPECT_EQ(notices->toasts, std::vector<std::string>{text("INAPP_FAIL")});
    // The refused transaction is finished as well, since the server has answered it.
    EXPECT_EQ(store->finished, (std::vector<std::string>{"t1", "t2"}));
    // Undone in reverse order, the helper before its store, so that neither reaches the next test.
    InAppPurchaseHelper::reset();
    platform::PurchaseStore::install(nullptr);
}

}  // namespace
}  // namespace tavix::testing::items
