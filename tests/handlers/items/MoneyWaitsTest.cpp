// The requests that spend, earn or move money or items wait for their answer: one of each kind at
// a time, the player's wait held from the request until the answer's companion has run, whether
// the server accepts or refuses, and none left over once the connection ends.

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

class MoneyWaitsTest : public ItemHandlerTest {
protected:
    void SetUp() override {
        ItemHandlerTest::SetUp();
        GlobalService::getInstance().setSession(&client);
    }
    void TearDown() override {
        MoneyWaits::endAll();
        GlobalService::getInstance().setSession(nullptr);
        ItemHandlerTest::TearDown();
    }

    // The action's request, as a screen sends it (a marker message here); true when it went.
    bool send(MoneyAction action, int* ended = nullptr) {
        return MoneyWaits::send(action, [this] { client.sendMessage(Message(99)); }, [ended] {
            if (ended) ++*ended;
        });
    }

    RecordingClient client;
};

const shop::Item kHat{4001, ItemInfo::kHat, "hat", -1, 1, 0, 100, {}, ""};

// Each action with an answer that accepts it and one that refuses it.
struct Answered {
    const char* what;
    MoneyAction action;
    Msg accepted;
    Msg refused;
};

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

TEST_F(MoneyWaitsTest, EachActionWaitsForItsAnswerAcceptedOrRefusedAndGoesOutOnceMeanwhile) {
    for (const auto& c : answeredActions()) {
        for (const Msg* answer : {&c.accepted, &c.refused}) {
            SCOPED_TRACE(std::string(c.what) + (answer == &c.accepted ? ", accepted" : ", refused"));
            client.sent.clear();
            int ended = 0;
            ASSERT_TRUE(send(c.action, &ended));
            EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 1u) << "the player waits from the request";
            EXPECT_FALSE(send(c.action)) << "not twice while it waits";
            EXPECT_EQ(client.sent.size(), 1u);
            EXPECT_TRUE(MoneyWaits::waiting(c.action));
            deliver(*answer);
            EXPECT_FALSE(MoneyWaits::waiting(c.action));
            EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 0u);
            EXPECT_EQ(ended, 1) << "the screen's button comes back on";
        }
    }
}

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
        MoneyWaits::end(c.action);
    }
}

TEST_F(MoneyWaitsTest, ALostConnectionEndsEveryWait) {
    for (MoneyAction action : {MoneyAction::shopBuy, MoneyAction::marketBuy, MoneyAction::workshop})
        ASSERT_TRUE(send(action));
    EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 3u);
    GlobalMessageHandler::getInstance().onDisconnected();
    platform::MainQueue::drain();
    EXPECT_FALSE(MoneyWaits::waiting(MoneyAction::shopBuy));
    EXPECT_EQ(client.waitsFor(PlayerWait::forAnswer), 0u);
    EXPECT_TRUE(send(MoneyAction::shopBuy)) << "the next connection sends again";
}

}  // namespace
}  // namespace tavix::testing::items
