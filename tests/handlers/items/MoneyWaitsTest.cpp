// The requests that spend, earn or move money or items wait for their answer: one of each kind at
// a time, the player's wait held from the request until the answer's companion has run, whether
// the server accepts or refuses, and none left over once the connection ends. A request the
// client refuses before it goes out holds no wait: the player is told why, and the next one goes.

#include "handlers/items/ItemFakes.h"

#include "net/GlobalService.h"
#include "support/MarketMessages.h"
#include "support/RecordingClient.h"
#include "support/ShopMessages.h"
#include "support/TownMessages.h"
#include "support/WorkshopMessages.h"

namespace tavix::testing::items {
namespace {

namespace market = tavix::testing::market;
namespace shop = tavix::testing::shop;
namespace town = tavix::testing::town;
namespace ws = tavix::testing::workshop;

// The recording client stands in for the connection: the tests read what went out from its sent
// list and the player's waits from its counters. Screens and requests reach it through
// GlobalService, so it is installed as the session before a test runs and taken out again before
// it is destroyed.
class MoneyWaitsTest : public ItemHandlerTest {
protected:
    void SetUp() override {
        ItemHandlerTest::SetUp();
        GlobalService::getInstance().setSession(&client);
    }
    void TearDown() override {
        // MoneyWaits is reached through static calls, so a wait outlives the test that took it.
        // The lost-connection test, for one, finishes with a purchase still waiting; left in
        // place, it would make the next test's first shopBuy send return false.
        MoneyWaits::endAll();
        // GlobalService is a singleton holding a pointer to a member of this fixture, so the
        // pointer is cleared before that member goes away.
        GlobalService::getInstance().setSession(nullptr);
        ItemHandlerTest::TearDown();
    }

    // The action's request, as a screen sends it (a marker message here); true when it went.
    bool send(MoneyAction action, int* ended = nullptr) {
        // The first lambda is the request and the second runs when the wait ends. While the same
        // kind already waits, the call returns false without running the request, so nothing
        // reaches the client.
        return MoneyWaits::send(
            action,
            [this] {
                // The content does not matter, because the tests look at the number of messages in
                // client.sent.
                client.sendMessage(Message(99));
                // Reports that the request left, which is what keeps the wait open; a request that
                // reports a refusal instead ends its wait before send returns.
                return Sent::out();
            },
            [ended] {
                // A counter and not a flag, so that a callback run twice shows up as 2. Callers
                // that do not care about the end pass no pointer.
                if (ended) ++*ended;
            });
    }

    RecordingClient client;
};

// The item that the purchase and workshop answers below bring back, paired there with inventory id
// 950.
const shop::Item kHat{4001, ItemInfo::kHat, "hat", -1, 1, 0, 100, {}, ""};

// Each action with an answer that accepts it and one that refuses it.
struct Answered {
    const char* what;
    // Rows may share a kind, as the wear and the take-off share gear and five rows share workshop:
    // the wait belongs to the kind of action, so any of those requests blocks the others.
    MoneyAction action;
    Msg accepted;
    Msg refused;
};

// Both answers of a row must end the wait of that row's action. Similar answers differ only in an
// argument: the listing's refusal is built with 53 and the withdrawal's with 54, and the three
// transfers use 14, 15 and 16 in both columns. The phone card has one kind of answer for both
// outcomes, and a refused exchange comes as a general text message, so a new row needs the exact
// form the server uses.
std::vector<Answered> answeredActions() {
    return {
        {"the shop's purchase", MoneyAction::shopBuy, shop::bought(100, 0, {{950, kHat}}), shop::buyRefused("no")},
        {"the bag's sale", MoneyAction::shopSale, shop::sold(950, 50, 1), shop::sellRefused("no")},
        {"a wear", MoneyAction::gear, shop::equipped(950, {}), shop::equipRefused(950, "no")},
        {"a take-off", MoneyAction::gear, shop::unequipped(950, {}), shop::unequipRefused(950)},
        {"a listing", MoneyAction::listing, market::listed(950), market::listingRefused(53, "no")},
        {"a withdrawal", MoneyAction::withdrawal, market::withdrawn(950), market::listingRefused(54, "no")},
        {"a flea-market purchase", MoneyAction::marketBuy, market::bought(951, {4001, ItemInfo::kHat, "hat"}, 0, 10),
         market::buyRefused("no")},
        {"a look transferred", MoneyAction::workshop, ws::upgraded(14, 10, 0, {950, kHat}), ws::upgradeRefused(14, 0, 0, "no")},
        {"a level transferred", MoneyAction::workshop, ws::upgraded(15, 10, 0, {950, kHat}), ws::upgradeRefused(15, 0, 0, "no")},
        {"a strengthening", MoneyAction::workshop, ws::upgraded(16, 10, 0, {950, kHat}), ws::upgradeRefused(16, 0, 0, "no")},
        {"an inlay", MoneyAction::workshop, ws::magicAdded(10, 0, {950, kHat}, 101), ws::magicRefused(1, 0, "no", 101)},
        {"a reset", MoneyAction::workshop, ws::reset({950, kHat}), ws::resetRefused("no")},
        {"a trade offer", MoneyAction::tradeOffer, market::offerConfirmed(kMe, 10, 0, -1, nullptr), market::offerWithdrawn(kMe)},
        {"a trade confirmed", MoneyAction::tradeConfirmation, market::tradeConfirmed(kMe), market::offerWithdrawn(kMe)},
        {"a trade that ends", MoneyAction::tradeConfirmation, market::tradeDone(5, 5, -1, nullptr, -1, 0), market::tradeLeft(31)},
        {"a phone card", MoneyAction::phoneCard, market::cardResult("Thank you."), market::cardResult("The khong hop le")},
        {"an exchange", MoneyAction::exchange, shop::exchanged(10, 500), Msg(10).utf("You do not have that much gold.")},
        {"a gift picked", MoneyAction::giftPick, town::giftGranted(1, 0, 50), Msg(111).byte(3).byte(1).byte(0).utf("no")},
        {"an event gift exchanged", MoneyAction::giftExchange, Msg(111).byte(5).byte(1).i32(1).i32(9),
         Msg(111).byte(5).byte(0).utf("no")},
    };
}

// Runs the whole cycle for 19 rows with two answers, 38 rounds in all. A round can only start if
// the one before released its wait, so a leftover wait also fails the next round that uses the
// same kind.
TEST_F(MoneyWaitsTest, EachActionWaitsForItsAnswerAcceptedOrRefusedAndGoesOutOnceMeanwhile) {
    for (const auto& c : answeredActions()) {
        // Pointers into the row let the trace below tell by address which of the two answers is
        // being delivered.
        for (const Msg* answer : {&c.accepted, &c.refused}) {
            SCOPED_TRACE(std::string(c.what) + (answer == &c.accepted ? ", accepted" : ", refused"));
            // Forgets the messages of the round before, so that the count of 1 further down is
            // this round's request alone.
            client.sent.clear();
            int ended = 0;
            // Fatal on failure, since without an open wait the rest of the round would prove
            // nothing.
            ASSERT_TRUE(send(c.action, &ended));
            EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 1u) << "the player waits from the request";
            // This second attempt passes no counter, so the single end counted below can only come
            // from the first request.
            EXPECT_FALSE(send(c.action)) << "not twice while it waits";
            EXPECT_EQ(client.sent.size(), 1u);
            EXPECT_TRUE(MoneyWaits::waiting(c.action));
            // The wait is already gone when deliver returns, so the checks that follow need no
            // further step.
            deliver(*answer);
            EXPECT_FALSE(MoneyWaits::waiting(c.action));
            EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 0u);
            EXPECT_EQ(ended, 1) << "the screen's button comes back on";
        }
    }
}

// Each row opens a wait and delivers an answer that resembles the right one but must leave it
// open. The partner's tradeConfirmed(40), for example, is the message that ends the wait in the
// test above when it carries kMe; only the player id tells them apart. Likewise the text message
// that ends an exchange must not end a purchase.
TEST_F(MoneyWaitsTest, AnotherAnswerEndsNoWait) {
    const struct {
        const char* what;
        MoneyAction action;
        Msg answer;
    } cases[] = {
        {"the partner's offer", MoneyAction::tradeOffer, market::offerConfirmed(40, 10, 0, -1, nullptr)},
        {"the partner's do-trade", MoneyAction::tradeConfirmation, market::tradeConfirmed(40)},
        {"my offer standing", MoneyAction::tradeConfirmation, market::offerConfirmed(kMe, 10, 0, -1, nullptr)},
        {"the market's listings refused", MoneyAction::listing, market::listingsRefused("closed")},
        {"a sale's answer", MoneyAction::shopBuy, shop::sold(950, 50, 1)},
        {"the server's error", MoneyAction::shopBuy, Msg(10).utf("Something else.")},
        {"a gift offered", MoneyAction::giftPick, town::giftOffer(1, {{0, 50}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(send(c.action));
        deliver(c.answer);
        EXPECT_TRUE(MoneyWaits::waiting(c.action));
        // No answer has ended the wait, so it is ended by hand; the next row may use the same
        // kind, as the two tradeConfirmation rows do, and its send would otherwise return false.
        MoneyWaits::end(c.action);
    }
}

// Every money request that refuses before it goes out, as the screens send it, with the reason's
// text the player reads; the same kind of request then goes out at once.
TEST_F(MoneyWaitsTest, ARequestRefusedBeforeItGoesOutEndsItsWaitAtOnceAndSaysWhy) {
    // The bag behind the table: one hat under 950 and three magic stones under 960. Nothing has
    // the id 951, which the rows use for an item no longer owned, and selling 4 of 960 is one more
    // than there are, while 3 is just allowed.
    me().itemList() = {ownedItem(950, 4001, ItemInfo::kHat), ownedItem(960, 701, ItemInfo::kMagicStone, 3)};
    GlobalService& service = GlobalService::getInstance();
    // The request lambdas capture these arrays by reference, so they must live as long as the
    // table. The refused and the accepted purchase differ only in zero against one.
    const std::int32_t one[] = {1}, zero[] = {0}, ids[] = {4001};
    const std::int8_t stone[] = {1};
    // The limit is the largest signed 32-bit value; the exchange row goes past it with 3000000000.
    const std::string mostText = "An amount can be at most 2147483647.";
    const struct {
        const char* what;
        MoneyAction action;
        // Held as a function because it has to run inside MoneyWaits::send, after the wait was
        // opened, and not while the table is being built.
        std::function<Sent()> refused;
        // Compared with the full list of toasts, so a second message or a different wording fails.
        std::string told;
        std::function<Sent()> accepted;  // the same kind of request, sendable
    } cases[] = {
        {"a purchase of no stones", MoneyAction::shopBuy, [&] { return service.buyItemWithItemIds(ids, stone, zero, 1); },
         text("AMOUNT_NOT_POSITIVE"), [&] { return service.buyItemWithItemIds(ids, stone, one, 1); }},
        {"a sale of an item no longer owned", MoneyAction::shopSale, [&] { return service.sellShopWithItemId(951, 1); },
         text("ITEM_NOT_OWNED"), [&] { return service.sellShopWithItemId(950, 1); }},
        {"a sale of more stones than owned", MoneyAction::shopSale, [&] { return service.sellShopWithItemId(960, 4); },
         text("SELL_NOT_ENOUGH_ITEM"), [&] { return service.sellShopWithItemId(960, 3); }},
        {"a sale of no stones", MoneyAction::shopSale, [&] { return service.sellShopWithItemId(960, 0); },
         text("AMOUNT_NOT_POSITIVE"), [&] { return service.sellShopWithItemId(960, 1); }},
        {"a wear of an item no longer owned", MoneyAction::gear, [&] { return service.equipGearWithItemId(951); },
         text("ITEM_NOT_OWNED"), [&] { return service.equipGearWithItemId(950); }},
        {"a take-off of an item no longer owned", MoneyAction::gear, [&] { return service.unEquipGearWithItemId(951); },
         text("ITEM_NOT_OWNED"), [&] { return service.unEquipGearWithItemId(950); }},
        {"a listing at 0 and 0", MoneyAction::listing, [&] { return service.doSubmitMarketItem(950, 0, 0); },
         text("PRICE_REQUIRED"), [&] { return service.doSubmitMarketItem(950, 150, 0); }},
        {"a listing at a negative price", MoneyAction::listing, [&] { return service.doSubmitMarketItem(950, -5, 10); },
         text("AMOUNT_NOT_POSITIVE"), [&] { return service.doSubmitMarketItem(950, 0, 10); }},
        {"a listing of an item no longer owned", MoneyAction::listing, [&] { return service.doSubmitMarketItem(951, 150, 0); },
         text("ITEM_NOT_OWNED"), [&] { return service.doSubmitMarketItem(950, 150, 0); }},
        {"a flea-market purchase outside the price rule", MoneyAction::marketBuy,
         [&] { return service.doBuyMarketItem(880, -1, 50); }, text("NOT_FOR_SALE"),
         [&] { return service.doBuyMarketItem(880, 0, 50); }},
        {"a look transferred of an item no longer owned", MoneyAction::workshop,
         [&] { return service.transferItemClothes(951, 4002); }, text("ITEM_NOT_OWNED"),
         [&] { return service.transferItemClothes(950, 4002); }},
        {"a level transferred of an item no longer owned", MoneyAction::workshop,
         [&] { return service.transferItemLevel(951, 12, 1); }, text("ITEM_NOT_OWNED"),
         [&] { return service.transferItemLevel(950, 12, 1); }},
        {"a strengthening of an item no longer owned", MoneyAction::workshop, [&] { return service.increaseItemStat(951); },
         text("ITEM_NOT_OWNED"), [&] { return service.increaseItemStat(950); }},
        {"an inlay of an item no longer owned", MoneyAction::workshop, [&] { return service.addMagicItem(951, 101, 0); },
         text("ITEM_NOT_OWNED"), [&] { return service.addMagicItem(950, 101, 0); }},
        {"a reset of an item no longer owned", MoneyAction::workshop, [&] { return service.resetItemWithId(951); },
         text("ITEM_NOT_OWNED"), [&] { return service.resetItemWithId(950); }},
        {"a trade offer of a negative amount", MoneyAction::tradeOffer,
         [&] { return service.doConfirmItemTransaction(31, true, -200, 0, -1, 1); }, text("AMOUNT_NOT_POSITIVE"),
         [&] { return service.doConfirmItemTransaction(31, true, 200, 0, -1, 1); }},
        {"a trade offer of an item no longer owned", MoneyAction::tradeOffer,
         [&] { return service.doConfirmItemTransaction(31, true, 0, 0, 951, 1); }, text("ITEM_NOT_OWNED"),
         [&] { return service.doConfirmItemTransaction(31, true, 0, 0, 950, 1); }},
        {"a phone card without its PIN", MoneyAction::phoneCard, [&] { return service.requestCardPayment("12345", "", "vina"); },
         text("CARD_REQUIRE"), [&] { return service.requestCardPayment("12345", "6789", "vina"); }},
        {"an exchange of nothing", MoneyAction::exchange, [&] { return service.exchangeStoneGold(0, 0); },
         text("AMOUNT_NOT_POSITIVE"), [&] { return service.exchangeStoneGold(10, 0); }},
        {"an exchange past the price rule", MoneyAction::exchange, [&] { return service.exchangeStoneGold(3000000000LL, 1); },
         mostText, [&] { return service.exchangeStoneGold(10, 1); }},
        {"an event gift exchanged none at a time", MoneyAction::giftExchange, [&] { return service.exchageGiftId(5, 0); },
         text("AMOUNT_NOT_POSITIVE"), [&] { return service.exchageGiftId(5, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        client.sent.clear();
        // The toasts are compared as a whole list further down, so those of the row before must
        // go.
        notices->toasts.clear();
        int ended = 0;
        // No answer is delivered in this half of the round: the refusal alone has to release the
        // player and run the callback before send returns.
        EXPECT_FALSE(MoneyWaits::send(c.action, c.refused, [&ended] { ++ended; })) << "refused, it does not wait";
        EXPECT_TRUE(client.sent.empty()) << "nothing went out";
        EXPECT_FALSE(MoneyWaits::waiting(c.action));
        EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 0u) << "the player waits for nothing";
        EXPECT_EQ(ended, 1) << "the button comes back on at once";
        EXPECT_EQ(notices->toasts, std::vector<std::string>{c.told});
        // Going out at once shows that the refused request left no wait of its kind behind. No
        // callback is passed here, as it is optional.
        ASSERT_TRUE(MoneyWaits::send(c.action, c.accepted)) << "the next request goes out";
        EXPECT_EQ(client.sent.size(), 1u);
        // Nothing answers the accepted request, and several rows in a row share a kind, such as
        // the three sales, so the wait is closed here.
        MoneyWaits::end(c.action);
    }
}

// Covers a screen that did not send the request itself but has to know when it is over. The
// counter later follows that screen and sender follows the one that sent.
TEST_F(MoneyWaitsTest, AScreenMadeWhileAnActionWaitsHearsWhenItEnds) {
    int sender = 0, later = 0;
    // With nothing waiting the callback is dropped, not kept for the next wait: later reaches 1
    // below and not 2.
    EXPECT_FALSE(MoneyWaits::whenEnded(MoneyAction::shopBuy, [&later] { ++later; })) << "nothing waits yet";
    ASSERT_TRUE(send(MoneyAction::shopBuy, &sender));
    EXPECT_TRUE(MoneyWaits::whenEnded(MoneyAction::shopBuy, [&later] { ++later; }));
    deliver(shop::buyRefused("no"));
    EXPECT_EQ(sender, 1);
    EXPECT_EQ(later, 1);
    // A second wait of the same kind, opened without a listener; ending it must leave later at 1,
    // because the callbacks of the first wait were used up when it ended.
    ASSERT_TRUE(send(MoneyAction::shopBuy));
    MoneyWaits::end(MoneyAction::shopBuy);
    EXPECT_EQ(later, 1) << "a wait that ended forgets who heard of it";
}

TEST_F(MoneyWaitsTest, ALostConnectionEndsEveryWait) {
    // Different kinds may wait side by side, and each holds a wait of its own, hence the count of
    // 3.
    for (MoneyAction action : {MoneyAction::shopBuy, MoneyAction::marketBuy, MoneyAction::workshop})
        ASSERT_TRUE(send(action));
    EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 3u);
    GlobalMessageHandler::getInstance().onDisconnected();
    // Runs whatever the disconnect left on the main queue before the result is checked.
    platform::MainQueue::drain();
    EXPECT_FALSE(MoneyWaits::waiting(MoneyAction::shopBuy));
    // One kind is checked by name above; the count of 0 covers the other two as well.
    EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 0u);
    // This wait stays open when the test finishes, and TearDown ends it.
    EXPECT_TRUE(send(MoneyAction::shopBuy)) << "the next connection sends again";
}

}  // namespace
}  // namespace tavix::testing::items
