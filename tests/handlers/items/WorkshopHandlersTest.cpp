// The workshop answers: the merge of the changed item into the owned copy with the worn
// totals, the money and cards they take, the cost tables, and the workshop in its slot.

#include "handlers/items/ItemFakes.h"

#include "net/GlobalService.h"
#include "support/RecordingClient.h"

namespace tavix::testing::items {
namespace {

// The defaults keep inventory id 500, the id of the staff that SetUp puts in the list, so the
// answer finds an owned record. Item id, strength and the other stats differ from the owned ones,
// so a merged field shows in the checks.
struct Upgraded {
    int inventoryId = 500;
    int itemId = 2002;
    int type = ItemInfo::kStaff;
    bool worn = true;
    int strength = 15;
    int extraAttack = 9;
    // Chooses the width of the gender field, one byte or a four-byte int. With the wrong width the
    // fields after it would be read from shifted positions.
    bool byteGender = false;
    // Adds four numbers at the end of the record. The tests read the first back as the magic type,
    // 104, and the last as the extra point, 8.
    bool magic = false;
};

// The changed item as the workshop answers carry it.
Msg& upgraded(Msg& m, const Upgraded& u) {
    m.i32(u.inventoryId).i32(u.itemId).i32(u.type).utf("staff+").i32(3).i32(4);
    if (u.byteGender) m.byte(1);
    else m.i32(1);
    m.i32(5).i32(6).boolean(u.worn).i32(900);
    m.i32(40).i32(41).i32(42).i32(u.strength).i32(44).i32(45);  // attack, defend, accuracy, strength, hp, evade
    m.i32(12).i32(3);                                            // level required, upgrade level
    m.i32(u.extraAttack).i32(1).i32(2).i32(3).i32(4).i32(5);     // extraAttack, Accuaracy, Defend, Evade, Hp, Strength
    if (u.magic) m.i32(104).i32(3).i32(70).i32(8);
    return m;
}

// The player's totals already include the worn staff: strength 110 is 100 plus its 10, attack 130
// is 100 plus its 30, and extra attack 4 is the staff's alone. Change a staff value here and the
// matching total has to change with it, or the sums expected below no longer hold.
class WorkshopHandlersTest : public ItemHandlerTest {
protected:
    void SetUp() override {
        ItemHandlerTest::SetUp();
        GlobalService::getInstance().setSession(&client);
        GameController::setUpgradeScreen(&workshop);
        staff = ownedItem(500, 2001, ItemInfo::kStaff);
        staff->setItemInUsed(true);
        staff->setStrength(10);
        staff->setAttack(30);
        staff->setExtraAttack(4);
        staff->setCount(1);
        staff->setItemOriginalID(1999);
        me().itemList() = {staff};
        me().setStreng(110);
        me().setAttack(130);
        me().setExtraAttack(4);
        me().setGameMoney(10'000);
        me().setGold(100);
    }
    // The sent card is taken and thrown away so that a request made in one test cannot affect the
    // next. The session is cleared because it points at a member of this fixture, which is
    // destroyed after the test.
    void TearDown() override {
        ItemRequests::takeSentMagicCard();
        GlobalService::getInstance().setSession(nullptr);
        ItemHandlerTest::TearDown();
    }
    // The inventory id is derived from the element, so element 103 gets 903 and stays clear of the
    // staff's 500.
    static void ownCards(int element, int count) {
        me().itemList().push_back(ownedItem(800 + element, GameController::magicCardItemId(element),
                                            ItemInfo::kMagicStone, count));
    }
    // Returns -1 when the list holds no such card, which keeps a removed stack apart from one left
    // at count 0.
    static int cardCount(int element) {
        for (const auto& item : me().itemList())
            if (item->itemId() == GameController::magicCardItemId(element)) return item->count();
        return -1;
    }

    RecordingClient client;
    FakeWorkshop workshop;
    std::shared_ptr<ItemInfo> staff;
};

TEST_F(WorkshopHandlersTest, ALevelTransferOfTheWornStaffMovesItsStatsThroughThePlayersTotals) {
    // The header is the result, then the money and the gold to take: 10'000 - 300 leaves 9'700 and
    // 100 - 20 leaves 80. The item record follows directly.
    Msg m = Msg(46).byte(15).i32(1).i32(300).i32(20);
    deliver(upgraded(m, {}));
    EXPECT_EQ(me().streng(), 115);  // strength 10 -> 15
    EXPECT_EQ(me().attack(), 140);  // attack 30 -> 40
    // The old bonus goes out before the new one comes in: 4 - 4 + 9. Adding without removing would
    // give 13.
    EXPECT_EQ(me().extraAttack(), 9);
    EXPECT_EQ(staff->itemId(), 2002);
    EXPECT_EQ(staff->itemIdForImage(), 2002);
    EXPECT_EQ(staff->itemName(), "staff+");
    EXPECT_EQ(staff->itemLevelRequire(), 12);
    EXPECT_EQ(staff->increaseStatsLevel(), 3);
    EXPECT_EQ(staff->magicType(), 0);           // no magic fields in this answer
    EXPECT_EQ(staff->count(), 1);               // untouched
    EXPECT_EQ(staff->itemOriginalID(), 1999);
    EXPECT_EQ(me().gameMoney(), 9'700);
    EXPECT_EQ(me().gold(), 80);
    EXPECT_EQ(workshop.calls, std::vector<std::string>{call("transformItemResponse", text("UPGRADE_TRANSFORM_SUCCESS"), 1)});
}

TEST_F(WorkshopHandlersTest, AnItemTakenOffByTheChangeLeavesTheTotals) {
    Msg m = Msg(46).byte(14).i32(1).i32(0).i32(0);
    Upgraded u;
    u.worn = false;
    deliver(upgraded(m, u));
    EXPECT_FALSE(staff->itemInUsed());
    // Only the old strength is subtracted, 110 - 10. The 15 in the answer is not added, because
    // the changed item is no longer worn.
    EXPECT_EQ(me().streng(), 100);
    EXPECT_EQ(me().extraAttack(), 0);
}

TEST_F(WorkshopHandlersTest, ARefusedIncreaseStillTakesWhatTheServerReports) {
    // With result 0 a text takes the place of the item record, while the two amounts are still
    // present and still applied.
    deliver(Msg(46).byte(16).i32(0).i32(250).i32(-1).utf("unlucky"));
    EXPECT_EQ(me().gameMoney(), 9'750);
    EXPECT_EQ(me().gold(), 101);  // -1 sign-extended
    EXPECT_EQ(staff->strength(), 10);
    EXPECT_EQ(workshop.calls, std::vector<std::string>{"transformItemResponse unlucky 0"});
}

TEST_F(WorkshopHandlersTest, TheRecordsChangeWhenTheWorkshopHasGone) {
    // The fake stays alive but is no longer registered, so an empty call list shows that the
    // handler managed without a screen.
    GameController::setUpgradeScreen(nullptr);
    Msg m = Msg(46).byte(16).i32(1).i32(500).i32(0);
    Upgraded u;
    u.inventoryId = 12345;  // not owned: money still taken, items unchanged
    deliver(upgraded(m, u));
    EXPECT_EQ(me().gameMoney(), 9'500);
    EXPECT_EQ(staff->strength(), 10);
    EXPECT_TRUE(workshop.calls.empty());
}

// The answer names card 103 in all five rows, so the answer alone cannot tell whether a card was
// spent. The rows vary the card in the request, the result and the charge, and the count drops
// from 2 to 1 just where the request sent a card.
TEST_F(WorkshopHandlersTest, AMagicCardIsUsedOnlyWhenTheRequestSentOne) {
    struct Case {
        const char* what;
        int sentCard;          // 0: paid with money
        int result, stone, answeredCard;
        int cardsLeft;
        std::int64_t stoneLeft;
    };
    const Case cases[] = {
        {"paid with a card", 103, 1, 0, 103, 1, 10'000},
        {"paid with money", 0, 1, 500, 103, 2, 9'500},
        {"refused, the card still spent", 103, 0, 0, 103, 1, 10'000},
        {"paid with money, nothing charged: no card", 0, 1, 0, 103, 2, 10'000},
        {"refused money attempt, nothing charged: no card", 0, 0, 0, 103, 2, 10'000},
    };
    for (const auto& c : cases) {
        // The framework has already run SetUp once before this body. Running it again gives each
        // row a fresh staff, a list without cards and the full 10'000, and the TearDown at the end
        // of the loop drops the remembered card.
        SetUp();
        ownCards(103, 2);
        // The request has to go out before the answer is delivered, since the expected card count
        // depends on what was sent here.
        GlobalService::getInstance().addMagicItem(500, 103, c.sentCard);
        Msg m = Msg(46).byte(17).i32(c.result).i32(c.stone).i32(0);
        Upgraded u;
        u.magic = true;
        if (c.result != 0) upgraded(m, u);
        else m.utf("failed");
        // The card id comes last in both forms, after the item record or after the failure text.
        deliver(m.i32(c.answeredCard));
        EXPECT_EQ(cardCount(103), c.cardsLeft) << c.what;
        EXPECT_EQ(me().gameMoney(), c.stoneLeft) << c.what;
        EXPECT_EQ(staff->magicType(), c.result != 0 ? 104 : 0) << c.what;
        TearDown();
    }
}

TEST_F(WorkshopHandlersTest, ResetReadsAByteGenderThePreviewAnInt) {
    // The staff is at index 0, so this stack is at index 1, where the counts are checked below.
    me().itemList().push_back(ownedItem(700, 200, ItemInfo::kMagicStone, 2));  // reset cards
    // The result is a byte here but a four-byte int in the preview below, so the two answers
    // differ in their header as well as in the gender field.
    Msg reset = Msg(46).byte(22).byte(1);
    Upgraded u;
    u.byteGender = true;
    u.magic = true;
    deliver(upgraded(reset, u));
    EXPECT_EQ(staff->itemGenderRequire(), 1);
    EXPECT_EQ(staff->magicExtraPoint(), 8);
    EXPECT_EQ(me().itemList()[1]->count(), 1);

    Msg preview = Msg(46).byte(23).i32(1);
    u.byteGender = false;
    u.strength = 99;
    deliver(upgraded(preview, u));
    ASSERT_TRUE(workshop.popup.shown);
    EXPECT_EQ(workshop.popup.shown->strength(), 99);
    EXPECT_EQ(workshop.popup.shown->itemGenderRequire(), 1);
    EXPECT_EQ(staff->strength(), 15);  // the preview is not merged

    // Kept to show that the two refusals below neither replace nor clear the item in the popup.
    const auto shown = workshop.popup.shown;
    deliver(Msg(46).byte(23).i32(0).utf("cannot reset"));
    deliver(Msg(46).byte(22).byte(0).utf("no card"));
    EXPECT_EQ(workshop.popup.shown, shown);
    // Still 1 from the successful reset: the preview and both refusals spend no card.
    EXPECT_EQ(me().itemList()[1]->count(), 1);
    // The successful preview is absent from this list, as it shows up in the popup, while the
    // refused preview is reported like any other refusal.
    EXPECT_EQ(workshop.calls, (std::vector<std::string>{call("transformItemResponse", text("UPGRADE_RESET_ITEM_SUCCESS"), 1),
                                                        "transformItemResponse cannot reset 0",
                                                        "transformItemResponse no card 0"}));
}

TEST_F(WorkshopHandlersTest, CostTablesReachTheWorkshop) {
    deliver(Msg(46).byte(18).i32(70).i32(5));
    // Four pairs of stone and gold, then one closing byte, which arrives as the 20 in the expected
    // call. In the next message the extra byte comes before the pairs instead.
    deliver(Msg(46).byte(19).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(7).i32(8).byte(20));
    deliver(Msg(46).byte(20).byte(9));  // no pairs
    // The count is a signed byte, so -2 reaches the workshop as it is and yields no entries.
    deliver(Msg(46).byte(21).byte(-2));
    deliver(Msg(46).byte(21).byte(2).i32(100).i32(0).i32(0).i32(30));
    EXPECT_EQ(workshop.calls, (std::vector<std::string>{"onLoadTransformClothesCost 70 5", "onLoadTransformLevelCost 4 20",
                                                        "onLoadIncreaseItemStatCost 0 9", "onLoadMagicCost 0 -2",
                                                        "onLoadMagicCost 2 2"}));
    // The item type is the position of the pair, not a field in the message: index 2 is the third
    // pair, 5 and 6.
    const auto& hats = workshop.levelCosts->at(2);
    EXPECT_EQ(hats.stone(), 5);
    EXPECT_EQ(hats.gold(), 6);
    EXPECT_EQ(hats.itemType(), 2);
    EXPECT_EQ(workshop.magicCosts[1].gold(), 30);

    // The leading 5 is the extra byte and not a count. The two entries come from the 16 bytes that
    // remain, at 8 bytes a pair.
    deliver(Msg(46).byte(20).byte(5).i32(10).i32(1).i32(20).i32(2));
    ASSERT_EQ(workshop.statCosts->size(), 2u);
    EXPECT_EQ(workshop.statCosts->at(1).stone(), 20);
    EXPECT_EQ(workshop.statCosts->at(1).itemType(), 1);
}

}  // namespace
}  // namespace tavix::testing::items
