// The own character, shop, bag, passport and exchange answers: what they write into the
// signed-in player's record and the object store, and which screen hears of them.

#include "core/model/ServerBounds.h"
#include "handlers/items/ItemFakes.h"

#include <cstdint>
#include <map>

namespace tavix::testing::items {
namespace {

// One owned item as the own-character answer carries it; a staff carries four magic ints more.
Msg& characterItemWithStats(Msg& m, int inventoryId, int itemId, int type, bool worn, int levelRequire, int extraAttack = 0) {
    // The handler reads the fields back by position, so the order and width of these calls are the
    // message format; one call added or left out shifts the rest of the answer.
    m.i32(inventoryId).i32(itemId).i32(type).utf("item").i32(-1).i32(0).i32(0).boolean(worn);
    m.i32(1).i32(2).i32(3).i32(4).i32(5).i32(6);                // stats
    // The required level is what the handler sorts the bag by, so the tests choose it to fix the
    // expected order.
    m.i32(levelRequire).i32(100).i32(0);                        // level, price, upgrade level
    m.i32(extraAttack).i32(0).i32(0).i32(0).i32(0).i32(0);      // extras
    // Only a staff has these four, of which 103 is read back as the magic type and 5 as the magic
    // extra point. Written for another type, they would be taken for the count and the fields
    // after it.
    if (type == ItemInfo::kStaff) m.i32(103).i32(2).i32(30).i32(5);
    // The original id is one below the item id so that the two cannot be mixed up unnoticed: the
    // staff 2050 must report 2049.
    return m.i32(type == ItemInfo::kMagicStone ? 9 : 1).i32(itemId - 1);  // count, original id
}

Msg characterHead(int gender) {
    // No item count follows the head, so the head alone is a complete answer for a player without
    // items, and items are simply appended to it. Gold is beyond 32 bits on purpose: reading it as
    // a 32-bit number would not give 5,000,000,000.
    return Msg(104).byte(27).i32(kMe).i32(gender).utf("neo").i32(14).i64(5'000'000'000LL).i64(1234)
        .i32(10).i32(11).i32(12).i32(13).i32(14).i32(15)
        .i32(1).i32(2).i32(3).i32(4).i32(5).i32(6);
}

class ShopHandlersTest : public ItemHandlerTest {};

// Item rows of several types follow one another in a single answer, so the checks on the items
// after the staff also prove that its additional fields were read in full.
TEST_F(ShopHandlersTest, OwnCharacterReplacesTheSheetAndTheItems) {
    FakeMainScreen menu;
    GameController::setScreen(&menu);
    // An item from before the answer; it must be missing from the list checked below, because the
    // answer replaces the bag and does not add to it.
    me().itemList().push_back(ownedItem(1, 1, 1));
    Msg m = characterHead(1);
    characterItemWithStats(m, 501, 3105, ItemInfo::kClothes, true, 9);   // clothes, then a staff: 4 more ints
    characterItemWithStats(m, 502, 2050, ItemInfo::kStaff, true, 3);
    characterItemWithStats(m, 503, 4101, ItemInfo::kHat, true, 5);       // two worn hats: the later one wins
    characterItemWithStats(m, 504, 4102, ItemInfo::kHat, true, 1);
    characterItemWithStats(m, 505, 201, ItemInfo::kMagicStone, false, 0);
    deliver(m);

    EXPECT_EQ(me().IDDB(), kMe);
    EXPECT_EQ(me().userProfile().gender(), 1);
    EXPECT_EQ(me().username(), "neo");
    EXPECT_EQ(me().level().lv(), 14);
    EXPECT_EQ(me().gold(), 5'000'000'000LL);
    EXPECT_EQ(me().gameMoney(), 1234);
    EXPECT_EQ((std::vector<int>{me().attack(), me().defend(), me().hp(), me().streng(), me().accurcy(), me().evade()}),
              (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ((std::vector<int>{me().extraAttack(), me().extraDefend(), me().extraHp(), me().extraSrength(),
                                me().extraAccuaracy(), me().extraAvade()}),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The required levels 0, 1, 3, 5 and 9 belong to 505, 504, 502, 503 and 501, whatever order
    // they arrived in.
    EXPECT_EQ(inventoryIds(me().itemList()), (std::vector<int>{505, 504, 502, 503, 501}));  // by level required
    const auto staff = item_books::findByInventoryId(me().itemList(), 502);
    EXPECT_EQ(staff->magicType(), 103);
    EXPECT_EQ(staff->magicExtraPoint(), 5);
    EXPECT_EQ(staff->itemOriginalID(), 2049);
    EXPECT_EQ(item_books::findByInventoryId(me().itemList(), 505)->count(), 9);
    EXPECT_EQ(me().wardId(), 2050);
    EXPECT_EQ(me().clothesId(), 3105);
    // Both hats are worn, and 4102 wins because it came later in the answer. After sorting it
    // stands before 4101, with level 1 against 5, so taking the last worn hat from the sorted bag
    // would give the wrong one.
    EXPECT_EQ(me().hatId(), 4102);
    EXPECT_EQ(me().hairId(), Player::kDefaultHairMale);
    EXPECT_EQ(menu.calls, std::vector<std::string>{"onGetCharacterInfo"});
}

TEST_F(ShopHandlersTest, OwnCharacterWithoutItemsWearsTheGendersDefaults) {
    struct Case {
        int gender, hair, clothes;
    };
    for (const Case c : {Case{1, 11, 31}, Case{0, 12, 32}}) {
        // Ward and hat start at 9 so that the zeros below prove a reset. Without worn items, hair
        // and clothes fall back to the defaults of the gender: 11 and 31 for 1, 12 and 32 for 0.
        me().setWardId(9);
        me().setHatId(9);
        deliver(characterHead(c.gender));
        EXPECT_TRUE(me().itemList().empty());
        EXPECT_EQ(me().hairId(), c.hair) << c.gender;
        EXPECT_EQ(me().clothesId(), c.clothes) << c.gender;
        EXPECT_EQ(me().wardId(), 0);
        EXPECT_EQ(me().hatId(), 0);
    }
}

Msg& shopItem(Msg& m, int itemId, int type, int levelRequire) {
    // A catalogue row has its own layout, different from that of an owned item. The costs 50 and
    // 700 differ so that a swap of gold cost and cost would show, and the text near the end proves
    // that the fields before it were read at their right width.
    return m.utf("S" + std::to_string(itemId)).i32(itemId).i32(type).utf("name").i32(0).i32(0).i32(0).byte(-1).i32(0)
        .i32(50).i32(700).i32(levelRequire).i32(0).i32(0).i32(0).i32(0)
        .i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).utf("desc").i32(itemId);
}

TEST_F(ShopHandlersTest, ShopListIsSortedAppendedAndGoesToTheWorkshopBeforeTheCurrentScreen) {
    FakeShop shop;
    GameController::setScreen(&shop);
    // The head of a list answer: the item type, here 2, and then the number of rows, which must
    // match the rows appended.
    Msg first = Msg(46).byte(1).byte(2).i32(2);
    shopItem(first, 4001, 2, 9);
    shopItem(first, 4002, 2, 1);
    deliver(first);
    EXPECT_EQ(shop.calls, std::vector<std::string>{"onLoadShopWithType 2 2 2"});
    ASSERT_EQ(shop.loaded.size(), 2u);
    // Sent second but first in the list, since it requires level 1 and 4001 requires level 9.
    EXPECT_EQ(shop.loaded[0]->itemId(), 4002);
    EXPECT_EQ(shop.loaded[0]->itemGenderRequire(), -1);  // one byte here
    EXPECT_EQ(shop.loaded[0]->itemGoldCost(), 50);
    EXPECT_EQ(shop.loaded[0]->itemCost(), 700);
    EXPECT_EQ(shop.loaded[0]->itemDescription(), "desc");

    FakeWorkshop workshop;
    // From here on the workshop takes the list, although the shop is still the current screen and
    // must not hear of it: its calls stay at 1.
    GameController::setUpgradeScreen(&workshop);
    Msg second = Msg(46).byte(1).byte(1).i32(1);
    shopItem(second, 3001, 1, 4);
    deliver(second);
    EXPECT_EQ(workshop.calls, std::vector<std::string>{"onLoadShopWithType 1 1 1"});
    EXPECT_EQ(shop.calls.size(), 1u);
    std::vector<int> ids;
    for (const auto& item : registry().shopItemList()) ids.push_back(item->itemId());
    // Sorting happens within one answer, and the result is appended to the store: 3001 requires
    // level 4 but still stands behind 4001 with level 9.
    EXPECT_EQ(ids, (std::vector<int>{4002, 4001, 3001}));
}

TEST_F(ShopHandlersTest, AListAnsweredTwiceKeepsOneRecordPerItemInTheStoreButReachesTheScreenWhole) {
    FakeShop shop;
    GameController::setScreen(&shop);
    Msg first = Msg(46).byte(1).byte(2).i32(2);
    shopItem(first, 4001, 2, 9);
    shopItem(first, 4002, 2, 1);
    deliver(first);
    // Three rows, of which two are already stored. The screen must still be handed three, while
    // the store takes in only 4003.
    Msg again = Msg(46).byte(1).byte(2).i32(3);  // the same type once more, with one new item
    shopItem(again, 4001, 2, 9);
    shopItem(again, 4003, 2, 5);
    shopItem(again, 4002, 2, 1);
    deliver(again);
    Msg otherType = Msg(46).byte(1).byte(0).i32(1);  // the same id under another type is another item
    shopItem(otherType, 4001, 0, 1);
    deliver(otherType);
    std::vector<std::string> stored;
    for (const auto& item : registry().shopItemList())
        stored.push_back(std::to_string(item->itemType()) + ":" + std::to_string(item->itemId()));
    // Type and id together make an item the same, so 4001 appears under both 2 and 0. The new 4003
    // is appended behind 4001 despite its lower level, and the repeated rows neither move nor
    // double.
    EXPECT_EQ(stored, (std::vector<std::string>{"2:4002", "2:4001", "2:4003", "0:4001"}));
    EXPECT_EQ(shop.calls, (std::vector<std::string>{"onLoadShopWithType 2 2 2", "onLoadShopWithType 2 3 3",
                                                    "onLoadShopWithType 0 1 1"}));
}

Msg& boughtItemWithStats(Msg& m, int inventoryId, int itemId, int type, int count) {
    // The row of a purchase answer, laid out differently from characterItemWithStats, so the two
    // builders cannot stand in for each other. The count comes last; for a stack already owned it
    // is the amount to add, not the new total.
    return m.i32(inventoryId).i32(itemId).i32(type).utf("bought").i32(0).i32(0).i32(1).i32(0).i32(0).boolean(false)
        .i32(300).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(2).i32(itemId).i32(count);
}

TEST_F(ShopHandlersTest, BuyingAnOwnedMagicStoneRaisesItsCountAndPassesNoNewItem) {
    FakeShop shop;
    GameController::setScreen(&shop);
    // The inventory id 900 is the one the answer names, which is how the purchase finds the stack.
    me().itemList().push_back(ownedItem(900, 201, ItemInfo::kMagicStone, 3));
    me().setGameMoney(1000);
    // After the success flag come the price in game money, 40, and the price in gold, 0.
    Msg m = Msg(46).byte(2).i32(1).i32(40).i32(0);
    boughtItemWithStats(m, 900, 201, ItemInfo::kMagicStone, 2);
    deliver(m);
    EXPECT_EQ(me().itemList().size(), 1u);
    // 3 owned and 2 bought make 5 in the same stack, with no second entry in the bag.
    EXPECT_EQ(me().itemList()[0]->count(), 5);
    EXPECT_EQ(shop.calls, std::vector<std::string>{"onBuyItemSuccessWithCost 40 0 0"});
    EXPECT_EQ(me().gameMoney(), 960);  // booked once, by the handler
}

// However many answers bring them, a type holds the first 100 catalogue items; another type has
// its own hundred.
TEST_F(ShopHandlersTest, ATypeHoldsTheFirstHundredCatalogueItemsAcrossAnswers) {
    // The ids run upward from firstId and all rows require the same level, so sorting leaves them
    // in their order and the last one kept can be foretold.
    const auto deliverItems = [](int type, int firstId, int n) {
        Msg m = Msg(46).byte(1).byte(std::int8_t(type)).i32(n);
        for (int i = 0; i < n; ++i) shopItem(m, firstId + i, type, 1);
        deliver(m);
    };
    deliverItems(2, 5000, 80);
    // 80 are stored, so 20 places are left, which 6000 to 6019 take; the other 60 are dropped.
    deliverItems(2, 6000, 80);  // only 20 of them still fit
    // A full type 2 does not hold back type 0, which takes its 30 whole.
    deliverItems(0, 7000, 30);
    std::map<int, std::vector<int>> ids;
    for (const auto& item : registry().shopItemList()) ids[item->itemType()].push_back(item->itemId());
    // Fatal on failure, because front and back of an empty vector are undefined.
    ASSERT_EQ(ids[2].size(), 100u);
    EXPECT_EQ(ids[2].front(), 5000);
    EXPECT_EQ(ids[2].back(), 6019);
    EXPECT_EQ(ids[0].size(), 30u);
}

// A purchase is booked whole or not at all: an answer whose new items the bag cannot take under
// its bound books neither their price nor any of its items (a toast says the bag is full), with
// the shop open or not; one that only grows a stack is booked, the count stopping at the 32-bit
// limit instead of wrapping to a negative count.
TEST_F(ShopHandlersTest, AnAnswerOverTheBagsBoundBooksNeitherMoneyNorItemsAndAStackSaturates) {
    FakeShop shop;
    PlainScreen elsewhere;
    // The element type is spelled out because the two pointers have different types and the list
    // could not be deduced from them.
    for (Screen* screen : std::initializer_list<Screen*>{&shop, &elsewhere}) {
        SCOPED_TRACE(screen == &shop ? "the shop" : "elsewhere");
        GameController::setScreen(screen);
        notices->toasts.clear();
        me().itemList().clear();
        // One below the bound, so that the stack added next fills the bag exactly. It is put last,
        // which is why back() finds it in the checks below.
        for (int i = 0; i < bounds::kOwnedItems - 1; ++i)
            me().itemList().push_back(ownedItem(10'000 + i, 3101, ItemInfo::kClothes, 1));
        me().itemList().push_back(ownedItem(900, 201, ItemInfo::kMagicStone, 2'000'000'000));
        me().setGameMoney(1000);
        me().setGold(50);

        // A mixed answer: the stack could grow but the new item 901 has no place, so the whole
        // purchase must be left out, including its price of 100 and 10 gold.
        Msg full = Msg(46).byte(2).i32(1).i32(100).i32(10);
        boughtItemWithStats(full, 900, 201, ItemInfo::kMagicStone, 2'000'000'000);
        boughtItemWithStats(full, 901, 3102, ItemInfo::kClothes, 1);
        deliver(full);
        EXPECT_EQ(me().itemList().size(), std::size_t(bounds::kOwnedItems));
        EXPECT_EQ(me().itemList().back()->count(), 2'000'000'000) << "not even the stack grew";
        EXPECT_EQ(me().gameMoney(), 1000);
        EXPECT_EQ(me().gold(), 50);
        EXPECT_EQ(notices->toasts, std::vector<std::string>{text("BAG_FULL")});

        // Grows the existing stack only and needs no place, so a full bag can take it. Two times
        // 2,000,000,000 is more than 2,147,483,647, so the count stops there.
        Msg stack = Msg(46).byte(2).i32(1).i32(100).i32(0);
        boughtItemWithStats(stack, 900, 201, ItemInfo::kMagicStone, 2'000'000'000);
        deliver(stack);
        EXPECT_EQ(me().itemList().size(), std::size_t(bounds::kOwnedItems));
        EXPECT_EQ(me().itemList().back()->count(), INT32_MAX);
        // Only this second answer was paid for: 1000 less 100.
        EXPECT_EQ(me().gameMoney(), 900);
    }
    // One call over both rounds: the answer that did not fit reached no shop, and the round on the
    // other screen had none to tell.
    EXPECT_EQ(shop.calls, std::vector<std::string>{"onBuyItemSuccessWithCost 100 0 0"});

    // An answer that brings more new items than the bag ever holds books nothing, however empty the bag.
    me().itemList().clear();
    Msg flood = Msg(46).byte(2).i32(1).i32(100).i32(0);
    // The loop includes the bound itself and so makes one item more than the bag may hold.
    for (int i = 0; i <= bounds::kOwnedItems; ++i) boughtItemWithStats(flood, 20'000 + i, 3101, ItemInfo::kClothes, 1);
    deliver(flood);
    EXPECT_TRUE(me().itemList().empty());
    // Still the 900 left by the last round, so this answer took nothing.
    EXPECT_EQ(me().gameMoney(), 900);
}

TEST_F(ShopHandlersTest, APurchaseIsBookedOnceWhetherOrNotTheShopIsStillOpen) {
    FakeShop shop;
    PlainScreen elsewhere;
    // The third round has no screen at all, so the booking cannot depend on one being there.
    for (Screen* screen : std::initializer_list<Screen*>{&shop, &elsewhere, nullptr}) {
        GameController::setScreen(screen);
        me().itemList().clear();
        me().setGameMoney(1000);
        me().setGold(5'000'000'000LL);
        // Spending -2 gold adds 2, giving 5,000,000,002. Widened without its sign, -2 would become
        // 4,294,967,294 and leave only 705,032,706.
        Msg m = Msg(46).byte(2).i32(1).i32(300).i32(-2);  // a negative gold spent is sign-extended
        boughtItemWithStats(m, 901, 3101, ItemInfo::kClothes, 1);
        deliver(m);
        EXPECT_EQ(me().gameMoney(), 700);
        EXPECT_EQ(me().gold(), 5'000'000'002LL);
        EXPECT_EQ(inventoryIds(me().itemList()), std::vector<int>{901});
    }
    EXPECT_EQ(shop.calls.size(), 1u);

    // With no booking of the shop's installed, the price is not booked without its items.
    ShopBooking::install({});
    // The money of 700 and the item 901 checked below are left from the last round; neither may
    // change, since a price taken without its item would be a loss to the player.
    Msg m = Msg(46).byte(2).i32(1).i32(300).i32(0);
    boughtItemWithStats(m, 902, 3101, ItemInfo::kClothes, 1);
    deliver(m);
    EXPECT_EQ(me().gameMoney(), 700);
    EXPECT_EQ(inventoryIds(me().itemList()), std::vector<int>{901});
}

TEST_F(ShopHandlersTest, ARefusedPurchaseOnlyShowsTheReason) {
    FakeShop shop;
    GameController::setScreen(&shop);
    // A 0 in place of the success flag is followed by the reason, with no prices or items to read.
    deliver(Msg(46).byte(2).i32(0).utf("no money"));
    EXPECT_EQ(notices->toasts, std::vector<std::string>{"no money"});
    EXPECT_TRUE(shop.calls.empty());
}

TEST_F(ShopHandlersTest, SellingGearRemovesItAMagicStoneStaysUntilItsCountIsGone) {
    struct Case {
        const char* what;
        // The owned count and the number sold decide the outcome for stones only: 5 less 2 leaves
        // 3, and 2 less 2 removes the entry. A hat with count 3 goes at once when 1 is sold.
        int type, count, sold;
        bool stays;
    };
    const Case cases[] = {
        {"gear, whatever its count", ItemInfo::kHat, 3, 1, false},
        {"some magic stones", ItemInfo::kMagicStone, 5, 2, true},
        {"the last magic stones", ItemInfo::kMagicStone, 2, 2, false},
    };
    for (const auto& c : cases) {
        FakeBag bag;
        GameController::setScreen(&bag);
        me().itemList() = {ownedItem(77, 4000, c.type, c.count)};
        me().setGameMoney(10);
        // After the accepted flag come the inventory id, the money earned and the number sold. The
        // money is added to what the player has, so 10 becomes 260.
        deliver(Msg(46).byte(3).boolean(true).i32(77).i32(250).i32(c.sold));
        EXPECT_EQ(me().gameMoney(), 260) << c.what;
        EXPECT_EQ(me().itemList().size(), c.stays ? 1u : 0u) << c.what;
        if (c.stays) {
            EXPECT_EQ(me().itemList()[0]->count(), c.count - c.sold) << c.what;
        }
        EXPECT_EQ(bag.calls, std::vector<std::string>{call("onSellItem", text("SELL_SUCCESS"), 77, 250, c.sold)});
    }
    FakeBag bag;
    GameController::setScreen(&bag);
    // Sets the screen to none while keeping the bag, so that its call list can later prove it
    // heard nothing of the sale in between.
    GameController::setScreen(nullptr);
    deliver(Msg(46).byte(3).boolean(true).i32(12345).i32(40).i32(1));  // not owned, no screen: still paid
    // The 260 of the last case plus 40: the payment is booked even when no owned item matches the
    // id.
    EXPECT_EQ(me().gameMoney(), 300);
    GameController::setScreen(&bag);
    deliver(Msg(46).byte(3).boolean(false).utf("listed"));
    // Only the refusal is in the list, with its text and zeros for the id, the money and the
    // count.
    EXPECT_EQ(bag.calls, std::vector<std::string>{"onSellItem listed 0 0 0"});
}

TEST_F(ShopHandlersTest, AWornPieceThatIsSoldTakesItsStatsOutOfThePlayersTotals) {
    FakeBag bag;
    GameController::setScreen(&bag);
    auto hat = ownedItem(20, 4001, ItemInfo::kHat);
    hat->setItemInUsed(true);
    hat->setAttack(7);
    hat->setHp(30);
    hat->setExtraAttack(5);
    auto spare = ownedItem(21, 4002, ItemInfo::kHat);  // lying in the bag: it counts for nothing
    spare->setAttack(50);
    me().itemList() = {hat, spare};
    // The totals already contain the worn hat: 47 attack is 40 and the hat's 7, 130 hp is 100 and
    // its 30, and the extra attack of 5 is the hat's alone.
    me().setAttack(47);
    me().setHp(130);
    me().setExtraAttack(5);

    // Selling the spare hat first shows that only worn pieces are subtracted: its 50 attack would
    // otherwise bring 47 down to -3.
    deliver(Msg(46).byte(3).boolean(true).i32(21).i32(100).i32(1));
    EXPECT_EQ(me().attack(), 47);
    deliver(Msg(46).byte(3).boolean(true).i32(20).i32(100).i32(1));
    EXPECT_TRUE(me().itemList().empty());
    // 47 less 7; the spare hat's 50 never enters the sum.
    EXPECT_EQ(me().attack(), 40);
    EXPECT_EQ(me().hp(), 100);
    EXPECT_EQ(me().extraAttack(), 0);
}

TEST_F(ShopHandlersTest, EquippingAHatMovesTheExtrasFromTheOldHat) {
    FakeBag bag;
    GameController::setScreen(&bag);
    auto oldHat = ownedItem(10, 4001, ItemInfo::kHat);
    oldHat->setItemInUsed(true);
    oldHat->setExtraAttack(5);
    oldHat->setExtraEvade(2);
    auto newHat = ownedItem(11, 4002, ItemInfo::kHat);
    newHat->setExtraAttack(8);
    newHat->setExtraHp(3);
    auto staff = ownedItem(12, 2001, ItemInfo::kStaff);
    staff->setItemInUsed(true);
    staff->setExtraAttack(100);
    me().itemList() = {oldHat, newHat, staff};
    // 5 from the old hat and 100 from the staff, so the total only works out if the staff is left
    // alone when the hats change.
    me().setExtraAttack(105);
    me().setExtraAvade(2);

    // The six numbers are the player's new stats and replace the old ones as they are. The extras
    // are not in the answer; the handler works them out from the two hats.
    deliver(Msg(46).byte(5).i32(11).boolean(true).i32(20).i32(21).i32(22).i32(23).i32(24).i32(25));
    // Putting on a hat takes off the worn item of the same type only, which is why the staff stays
    // on.
    EXPECT_FALSE(oldHat->itemInUsed());
    EXPECT_TRUE(newHat->itemInUsed());
    EXPECT_TRUE(staff->itemInUsed());
    // 105 less the old hat's 5 plus the new hat's 8. In the same way extra evade goes from 2 to 0,
    // because the new hat has none.
    EXPECT_EQ(me().extraAttack(), 108);
    EXPECT_EQ(me().extraAvade(), 0);
    EXPECT_EQ(me().extraHp(), 3);
    EXPECT_EQ((std::vector<int>{me().attack(), me().defend(), me().hp(), me().streng(), me().accurcy(), me().evade()}),
              (std::vector<int>{20, 21, 22, 23, 24, 25}));

    deliver(Msg(46).byte(6).i32(11).boolean(true).i32(1).i32(1).i32(1).i32(1).i32(1).i32(1));
    EXPECT_FALSE(newHat->itemInUsed());
    // 108 less the hat's 8 leaves the staff's 100; the old hat is not put back on.
    EXPECT_EQ(me().extraAttack(), 100);
    EXPECT_EQ(me().extraHp(), 0);
    EXPECT_EQ(me().hp(), 1);

    deliver(Msg(46).byte(5).i32(11).boolean(false).utf("level too low"));
    // Unlike a refused wear, a refused take-off carries no text, and the screen hears of it
    // through the same call as a success, with zeros.
    deliver(Msg(46).byte(6).i32(11).boolean(false));
    EXPECT_EQ(bag.calls, (std::vector<std::string>{"onEquipGearForChar 1 11", "onUnEquipGearForChar 1 11",
                                                   "onEquipGearForCharFailWithMessage level too low",
                                                   "onUnEquipGearForChar 0 0"}));
}

TEST_F(ShopHandlersTest, PassportAnswerSetsTheCountOrIsARefusal) {
    FakeMainScreen menu;
    GameController::setScreen(&menu);
    me().itemList() = {ownedItem(30, 223, ItemInfo::kMagicStone, 4)};
    // Names the item by its item id 223, not by its inventory id 30, and carries the count that is
    // left: 4 becomes 3, where subtracting would give 1.
    deliver(Msg(46).byte(24).byte(1).i32(223).i32(3));
    EXPECT_EQ(me().itemList()[0]->count(), 3);
    // The refusal has a text where the id and count would be, and the stack keeps its 3.
    deliver(Msg(46).byte(24).byte(2).utf("no passport"));
    EXPECT_EQ(me().itemList()[0]->count(), 3);
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"checkPassPortResponse <none> 1",
                                                    "checkPassPortResponse no passport 0"}));
}

TEST_F(ShopHandlersTest, ExchangeSetsGoldThenStoneAndTellsTheWorkshopFirst) {
    FakeShop shop;
    FakeWorkshop workshop;
    GameController::setScreen(&shop);
    // Both amounts are new totals in 64 bits, gold before game money; 3,000,000,000 would not fit
    // a signed 32-bit number.
    deliver(Msg(79).i64(3'000'000'000LL).i64(42));
    EXPECT_EQ(me().gold(), 3'000'000'000LL);
    EXPECT_EQ(me().gameMoney(), 42);
    GameController::setUpgradeScreen(&workshop);
    deliver(Msg(79).i64(1).i64(2));
    // The shop is still the current screen during the second answer but hears only of the first,
    // since an open workshop is told in its place.
    EXPECT_EQ(shop.calls, std::vector<std::string>{"exchangeSuccess"});
    EXPECT_EQ(workshop.calls, std::vector<std::string>{"exchangeSuccess"});
}

TEST_F(ShopHandlersTest, InventoryAnswerIsReadAndChangesNothing) {
    FakeBag bag;
    GameController::setScreen(&bag);
    me().itemList() = {ownedItem(1, 2, 0)};
    // A complete row with an item the player does not own, so that an answer booked by mistake
    // would show up in the bag, which must still hold only the item with inventory id 1.
    deliver(Msg(46).byte(4).i32(1).i32(4001).i32(77).i32(2).utf("hat").i32(0).i32(0).i32(0).byte(1).i32(0).i32(10)
                .i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).boolean(true));
    EXPECT_EQ(inventoryIds(me().itemList()), std::vector<int>{1});
    EXPECT_TRUE(bag.calls.empty());
}

}  // namespace
}  // namespace tavix::testing::items
