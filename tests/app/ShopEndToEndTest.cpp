// From the main menu into the shop and the bag, end to end: the real executable headless with an
// input script against the scripted game server. The staffs' catalogue on entry, a hat asked for
// and tried on (the avatar changes), bought (the balance on the panel changes), three fire cards
// bought by the amount, a staff priced in gold the player cannot pay (the shopkeeper's notice,
// whose OK opens the top-up view, which asks for its payment options and is closed again), then
// the bag: the hat worn, a card sold, and Back to the shop. On the desktop, the mouse wheel turns
// the grid's pages. A catalogue with prices no shop
// would ask (a wrapped -2,147,483,648 stone, 2,147,483,647 gold) offers no buy for them.
// Every request is checked field by field; the screenshots are kept and probed.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/LayoutShots.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/ItemVisit.h"
#include "support/KeptScreenshots.h"
#include "support/LayoutCheck.h"
#include "support/RequestRoad.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"
#include "support/ShopMessages.h"
#include "support/TownMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace town = tavix::testing::town;
namespace shop = tavix::testing::shop;
namespace item_visit = tavix::testing::item_visit;
using tavix::Message;
using tavix::platform::Color4B;
using tavix::platform::MutableTexture;
using tavix::testing::checkRoad;
using tavix::testing::ints;
using tavix::testing::launch;
using tavix::testing::Msg;
using tavix::testing::pixelsDiffering;
using tavix::testing::regionHas;
using tavix::testing::waitForExit;

using tavix::testing::parchment;
bool hatPurple(Color4B c) { return c.r > 70 && c.r < 140 && c.g < 80 && c.b > 140; }
bool selectionGold(Color4B c) { return c.r > 220 && c.g > 160 && c.b < 150 && c.r - c.b > 90; }
using tavix::testing::placeholder;

// The world of this visit.
const shop::Item kOak{81, 0, tavix::testing::worldText("Oak staff"), -1, 1, 0, 300, {10, 0, 2, 1, 0, 0}, ""};
const shop::Item kEmber{82, 0, tavix::testing::worldText("Ember staff"), -1, 2, 0, 500, {20, 0, 4, 2, 0, 0}, ""};
const shop::Item kMoon{85, 0, tavix::testing::worldText("Moon staff"), -1, 5, 120, 0, {50, 0, 10, 5, 0, 0}, ""};
const shop::Item kWizardHat{61, 2, tavix::testing::worldText("Wizard hat"), -1, 1, 0, 200, {0, 1, 1, 0, 5, 0}, ""};
const shop::Item kCap{63, 2, "Traveller cap", 1, 3, 0, 500, {0, 3, 3, 0, 15, 0}, ""};
const shop::Item kFireCard{199, 4, tavix::testing::worldText("Fire card"), -1, 1, 0, 50, {}, tavix::testing::worldText("Inlays fire into a staff.")};
const shop::Item kPassport{223, 4, "Boss passport", -1, 1, 0, 100, {}, "Opens the gate to the boss hunt."};
const shop::ItemStats kBase{10, 10, 10, 10, 10, 10};
const town::Character kMia{77, 1, "mia", 1, 0, 1200};  // a boy at level 1, no gold, 1200 stone

class ShopEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        // No screenshot is removed here: the two tests of this file may run at once, and each
        // removes a stale copy of its own pictures when it names them (KeptScreenshots::shot).
        fs::create_directories(artefacts_);
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
    }

    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    // The pictures of this visit's items, as the resource update downloads them.
    item_visit::ItemPictures pictures_{resources_, {11, 12, 31, 32, 61, 62, 63, 64, 65, 69, 81, 82, 83, 84, 85, 86, 87, 88, 199, 223}};
    tavix::testing::ClientRoot root_{"shop-e2e", resources_,
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
};

// The game server of this visit: the login road, the town's load chain, and the shop's answers.
void answer(tavix::testing::ScriptedGameServer::Connection& connection, Message& request) {
    const int sub = request.data().empty() ? -1 : static_cast<std::int8_t>(request.data().front());
    const std::vector<shop::Owned> owned{{500, kOak, true, 1}, {501, kEmber, false, 1}};
    if (item_visit::answerTownRoad(connection, request, kMia, kBase, owned)) return;
    switch (request.commandId()) {
        case 46:
            switch (sub) {
                case 1: {
                    request.readByte();
                    const std::int8_t type = request.readByte();
                    if (type == 0) connection.send(shop::catalogue(0, {kOak, kEmber, kMoon}));
                    if (type == 2) connection.send(shop::catalogue(2, {kWizardHat, kCap}));
                    if (type == 4) connection.send(shop::catalogue(4, {kFireCard, kPassport}));
                    return;
                }
                case 2: {
                    request.readByte();
                    request.readInt();
                    request.readByte();
                    const std::int32_t itemId = request.readInt();
                    const std::int32_t amount = request.readInt();
                    if (itemId == kWizardHat.id) connection.send(shop::bought(200, 0, {{600, kWizardHat, false, 1}}));
                    if (itemId == kFireCard.id) connection.send(shop::bought(50 * amount, 0, {{700, kFireCard, false, amount}}));
                    return;
                }
                case 5: {
                    std::vector<shop::Owned> wearing = owned;
                    wearing.push_back({600, kWizardHat, true, 1});
                    connection.send(shop::equipped(600, shop::totals(kBase, wearing)));
                    return;
                }
                case 3: connection.send(shop::sold(700, 25, 1)); return;
                default: break;
            }
            break;
        default: break;
    }
}

TEST_F(ShopEndToEndTest, FromTheTownIntoTheShopAndTheBag) {
    server_.onRequest(answer);
    std::ofstream(root_.path() / "script.txt")
        << item_visit::loginScript("mia")
        << "tap 320 95\n"  // the market
        << "until SC_LOAD_SHOP\n"
        << "screenshot " << shot("shop.png") << "\n"
        // A hat: its tab, its catalogue, the wizard hat tried on.
        << "tap 366 268\nuntil SC_LOAD_SHOP\ntap 381 56\nwait 20\n"
        << "screenshot " << shot("hat.png") << "\n"
        << "tap 240 77\nwait 20\ntap 310 259\n"  // Buy, and OK in the dialog
        << "until SC_BUY_ITEM\nwait 20\ntap 5 5\nwait 30\n"  // the result noted, then closed
        << "screenshot " << shot("bought.png") << "\n"
        // Three fire cards: the stones' tab and catalogue, the card, Buy, the amount typed, and
        // Return in it: OK.
        << "tap 409 301\nuntil SC_LOAD_SHOP\ntap 381 56\nwait 20\n"
        << "tap 240 194\nwait 20\n"
        << "screenshot " << shot("stone_buy.png") << "\n"  // the amount dialog, its ribbon and question
        << "tap 330 181\nwait 30\nkey backspace\ntype 3\n"
        << "screenshot " << shot("amount.png") << "\n"
        << "key return\n"
        << "until SC_BUY_ITEM\nwait 20\ntap 5 5\nwait 30\n"
        // The moon staff is priced in gold: the shopkeeper's notice, and its OK.
        << "tap 450 268\nwait 10\ntap 381 133\nwait 20\ntap 240 77\nwait 20\ntap 310 259\nwait 30\n"
        << "screenshot " << shot("shortfall.png") << "\n"
        << "tap 312 255\n"
        << "until CS_SYS_PAYMENT\nwait 30\n"  // the top-up view, built behind the busy overlay
        << "screenshot " << shot("top_up.png") << "\n"
        << "tap 20 16\nwait 30\n"              // its back
        << "screenshot " << shot("after_shortfall.png") << "\n"
        // The bag: the hat worn, a card sold, back to the shop.
        << "tap 18 285\nwait 40\n"
        << "tap 366 268\nwait 10\n"
        << "screenshot " << shot("bag_hats.png") << "\n"
        << "tap 381 56\n"
        << "until SC_SUB_EQUIP_GEAR\nwait 20\n"
        << "screenshot " << shot("worn.png") << "\n"
        << "tap 409 301\nwait 10\ntap 381 56\nwait 20\ntap 240 194\nwait 20\n"
        << "screenshot " << shot("stone_sell.png") << "\n"
        << "tap 310 261\n"
        << "until SC_SUB_SELL_SHOP\nwait 20\n"
        << "screenshot " << shot("sold.png") << "\n"
        << "tap 5 5\nwait 30\ntap 20 21\nwait 40\n"
        << "screenshot " << shot("back.png") << "\n";

    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment()});
    ASSERT_GT(client, 0);
    EXPECT_EQ(waitForExit(client, std::chrono::seconds(180)), 0);

    // The requests, in order and field by field.
    const auto catalogue = [](int type) {
        return [type](Message& m) {
            EXPECT_EQ(m.readByte(), type);
            EXPECT_EQ(m.readByte(), 0);    // from the first item
            EXPECT_EQ(m.readByte(), 100);  // at most a hundred
        };
    };
    const auto purchase = [](int moneyType, int itemId, int amount) {
        return [=](Message& m) {
            EXPECT_EQ(m.readInt(), 1);  // one entry
            EXPECT_EQ(m.readByte(), moneyType);
            EXPECT_EQ(m.readInt(), itemId);
            EXPECT_EQ(m.readInt(), amount);
        };
    };
    const auto kind = [](int wanted) { return [wanted](Message& m) { EXPECT_EQ(m.readByte(), wanted); }; };
    std::vector<tavix::testing::ExpectedRequest> road = item_visit::townRoad(77);  // to the town
    road.insert(road.end(), {
        {46, 1, catalogue(0)},                 // the shop opens on the staffs
        {46, 1, catalogue(2)},                 // the hats
        {46, 2, purchase(1, 61, 1)},           // the wizard hat, for stone
        {46, 1, catalogue(4)},                 // the magic stones
        {46, 2, purchase(1, 199, 3)},          // three fire cards
        {123, -1, kind(0)}, {123, -1, kind(1)},  // the top-up view's payment options: SMS and cards, in-app
        {46, 5, ints({600})},                  // the bought hat worn
        {46, 3, ints({700, 1})},               // one fire card sold
    });
    ASSERT_NO_FATAL_FAILURE(checkRoad(server_.requests(), road));
    EXPECT_TRUE(server_.mismatches().empty());

    auto inShop = load("shop.png");
    auto hat = load("hat.png");
    auto bought = load("bought.png");
    auto amount = load("amount.png");
    auto shortfall = load("shortfall.png");
    auto afterShortfall = load("after_shortfall.png");
    auto bagHats = load("bag_hats.png");
    auto worn = load("worn.png");
    auto sold = load("sold.png");
    auto back = load("back.png");
    auto topUp = load("top_up.png");
    ASSERT_TRUE(inShop && hat && bought && amount && shortfall && topUp && afterShortfall && bagHats && worn && sold && back);
    EXPECT_GT(pixelsDiffering(*afterShortfall, *topUp, 0, 0, 480, 320), 20000) << "the top-up view over the shop";

    // The shop, the busy overlay gone: the item panel's parchment, the grid's frame, no missing picture.
    EXPECT_TRUE(regionHas(*inShop, 225, 120, 100, 40, parchment));
    EXPECT_TRUE(regionHas(*inShop, 350, 10, 120, 230, parchment));
    EXPECT_FALSE(regionHas(*inShop, 0, 0, 480, 320, placeholder));
    // The hat on the avatar's head; the balance on the panel changed with the purchase.
    EXPECT_FALSE(regionHas(*inShop, 80, 70, 90, 60, hatPurple));
    EXPECT_TRUE(regionHas(*hat, 80, 70, 90, 60, hatPurple)) << "the wizard hat tried on";
    EXPECT_GT(pixelsDiffering(*inShop, *hat, 40, 70, 170, 90), 300);
    EXPECT_GT(pixelsDiffering(*hat, *bought, 250, 166, 90, 24), 20) << "1200 stone became 1000";
    EXPECT_EQ(pixelsDiffering(*hat, *bought, 40, 70, 170, 90), 0) << "the hat stays tried on";
    // The amount dialog stands higher while the amount is typed: its paper reaches the top.
    EXPECT_TRUE(regionHas(*amount, 230, 0, 160, 20, parchment));
    // The notice: the paper, the shopkeeper's green gown at the left; gone after its OK.
    EXPECT_TRUE(regionHas(*shortfall, 230, 100, 160, 40, parchment));
    EXPECT_TRUE(regionHas(*shortfall, 40, 170, 90, 120, [](Color4B c) { return c.g > 100 && c.r < 90 && c.b < 110; }));
    EXPECT_FALSE(regionHas(*afterShortfall, 40, 170, 90, 120, [](Color4B c) { return c.g > 100 && c.r < 90 && c.b < 110; }));
    EXPECT_TRUE(regionHas(*afterShortfall, 225, 120, 100, 40, parchment)) << "the shop, no overlay left behind";
    // The bag: the player wears the hat, and its slot has the worn mark; the sale's note on paper.
    EXPECT_FALSE(regionHas(*bagHats, 80, 70, 90, 60, hatPurple));
    EXPECT_FALSE(regionHas(*bagHats, 358, 82, 45, 4, selectionGold)) << "the bought hat, not worn yet";
    EXPECT_TRUE(regionHas(*worn, 80, 70, 90, 60, hatPurple));
    EXPECT_TRUE(regionHas(*worn, 358, 82, 45, 4, selectionGold)) << "the worn mark";
    EXPECT_TRUE(regionHas(*sold, 230, 100, 160, 80, parchment));
    // Back in the shop: its hall again, not the bag's.
    EXPECT_LT(pixelsDiffering(*inShop, *back, 0, 90, 40, 150), 200) << "the shop's hall at the left";
    EXPECT_GT(pixelsDiffering(*worn, *back, 0, 90, 40, 150), 200) << "not the bag's";
}

// Hats at the edges of the price rule: -2,147,483,648 stone (a wrapped 32-bit value) is no price:
// the hat is listed and tried on, but the shop offers no buy for it (no Buy button, no
// confirmation, no request). 2,147,483,647 gold, the dearest price offered, is one: its
// confirmation shows the price whole, and a rich player buys it, waiting for the answer before
// the next purchase, the wizard hat at a plain price.
TEST_F(ShopEndToEndTest, ThePriceRulesEdgesAreNotOfferedAndOfferedWhole) {
    const shop::Item wrapped{64, 2, tavix::testing::worldText("Red beret"), -1, 1, 0, INT_MIN, {0, 1, 0, 0, 2, 0}, ""};
    const shop::Item plain{65, 2, "Bandana", -1, 1, 0, 100, {0, 1, 0, 0, 1, 0}, ""};
    const shop::Item dearest{69, 2, tavix::testing::worldText("Top hat"), -1, 1, INT_MAX, 0, {0, 2, 0, 0, 3, 0}, ""};
    const shop::Item witch{62, 2, "Witch hat", -1, 1, 0, 150, {0, 1, 1, 0, 2, 0}, ""};
    const town::Character rich{77, 1, "mia", 1, 3'000'000'000LL, 1200};
    server_.onRequest([&](tavix::testing::ScriptedGameServer::Connection& connection, Message& request) {
        const int sub = request.data().empty() ? -1 : static_cast<std::int8_t>(request.data().front());
        if (item_visit::answerTownRoad(connection, request, rich, kBase, {{500, kOak, true, 1}})) return;
        if (request.commandId() != 46) return;
        if (sub == 1) {
            request.readByte();
            const std::int8_t type = request.readByte();
            if (type == 0) connection.send(shop::catalogue(0, {kOak, kEmber}));
            if (type == 2) connection.send(shop::catalogue(2, {wrapped, plain, dearest, witch, kWizardHat}));
        } else if (sub == 2) {
            request.readByte();
            request.readInt();
            request.readByte();
            if (request.readInt() == dearest.id)
                connection.send(shop::bought(0, INT_MAX, {{601, dearest, false, 1}}));
            else
                connection.send(shop::bought(200, 0, {{600, kWizardHat, false, 1}}));
        }
    });
    std::ofstream(root_.path() / "script.txt")
        << item_visit::loginScript("mia")
        << "tap 320 95\n"
        << "until SC_LOAD_SHOP\n"
        // The hats; the first, at -2,147,483,648 stone, and a touch where Buy stands.
        << "tap 366 268\nuntil SC_LOAD_SHOP\ntap 381 56\nwait 20\ntap 240 77\nwait 20\n"
        << "screenshot " << shot("wrapped_price.png") << "\n"
        // The third, at 2,147,483,647 gold: its confirmation, and the purchase.
        << "tap 381 133\nwait 20\ntap 240 77\nwait 20\n"
        << "screenshot " << shot("dearest_price.png") << "\n"
        << "tap 310 259\n"
        << "until SC_BUY_ITEM\nwait 20\n"
        // The fifth, the wizard hat at 200 stone: its confirmation, and the purchase.
        << "tap 5 5\nwait 20\n"  // the first purchase's note closes
        << "tap 381 210\nwait 20\ntap 240 77\nwait 20\n"
        << "screenshot " << shot("plain_price.png") << "\n"
        << "tap 310 259\n"
        << "until SC_BUY_ITEM\nwait 20\n";

    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment()});
    ASSERT_GT(client, 0);
    EXPECT_EQ(waitForExit(client, std::chrono::seconds(180)), 0);

    // Two purchases: the top hat's in gold, the wizard hat's in stone; nothing for the beret.
    const auto catalogue = [](int type) {
        return [type](Message& m) {
            EXPECT_EQ(m.readByte(), type);
            EXPECT_EQ(m.readByte(), 0);
            EXPECT_EQ(m.readByte(), 100);
        };
    };
    const auto purchase = [](std::int8_t moneyType, std::int32_t itemId) {
        return [moneyType, itemId](Message& m) {
            EXPECT_EQ(m.readInt(), 1);
            EXPECT_EQ(m.readByte(), moneyType);
            EXPECT_EQ(m.readInt(), itemId);
            EXPECT_EQ(m.readInt(), 1);
        };
    };
    std::vector<tavix::testing::ExpectedRequest> road = item_visit::townRoad(77);
    road.insert(road.end(), {
        {46, 1, catalogue(0)},
        {46, 1, catalogue(2)},
        {46, 2, purchase(0, dearest.id)},     // in gold
        {46, 2, purchase(1, kWizardHat.id)},  // in stone
    });
    ASSERT_NO_FATAL_FAILURE(checkRoad(server_.requests(), road));
    EXPECT_TRUE(server_.mismatches().empty());

    const auto wrappedShot = load("wrapped_price.png"), dearestShot = load("dearest_price.png"),
               plainShot = load("plain_price.png");
    ASSERT_TRUE(wrappedShot && dearestShot && plainShot);
    // The shopkeeper's confirmation (her green gown at the left) for the prices offered only.
    const auto gown = [](Color4B c) { return c.g > 100 && c.r < 90 && c.b < 110; };
    EXPECT_FALSE(regionHas(*wrappedShot, 40, 170, 90, 120, gown)) << "no confirmation at -2147483648";
    EXPECT_TRUE(regionHas(*dearestShot, 40, 170, 90, 120, gown));
    EXPECT_TRUE(tavix::testing::showsText(shot("dearest_price.png"), "2147483647", {200, 180, 240, 60}))
        << "the dearest price whole in its confirmation";
    EXPECT_TRUE(regionHas(*plainShot, 40, 170, 90, 120, gown));
    // The hat not for sale is still tried on: the panel and the avatar are drawn.
    EXPECT_TRUE(regionHas(*wrappedShot, 350, 10, 120, 230, parchment));
    EXPECT_FALSE(regionHas(*wrappedShot, 0, 0, 480, 320, placeholder));
}

TEST_F(ShopEndToEndTest, TheWheelTurnsTheGridsPagesWithinItsEnds) {
    // Eight staffs: six on the first page, two on the second.
    std::vector<shop::Item> staffs;
    for (int id = 81; id <= 88; ++id) staffs.push_back({id, 0, "Staff " + std::to_string(id), -1, 1, 0, 100, {}, ""});
    server_.onRequest([&staffs](tavix::testing::ScriptedGameServer::Connection& connection, Message& request) {
        if (item_visit::answerTownRoad(connection, request, kMia, kBase, {{500, kOak, true, 1}})) return;
        if (request.commandId() == 46 && !request.data().empty() && request.data().front() == 1)
            connection.send(shop::catalogue(0, staffs));
    });
    // A notch towards the player turns to the second page, another finds no third and stays, one
    // away from the player turns back; each page settles within a second.
    std::ofstream(root_.path() / "script.txt")
        << item_visit::loginScript("mia") << "tap 320 95\nuntil SC_LOAD_SHOP\n"
        << "screenshot " << shot("grid_first.png") << "\n"
        << "wheel 410 130 0 -1\nwait 60\n"
        << "screenshot " << shot("grid_second.png") << "\n"
        << "wheel 410 130 0 -1\nwait 60\n"
        << "screenshot " << shot("grid_last.png") << "\n"
        << "wheel 410 130 0 1\nwait 60\n"
        << "screenshot " << shot("grid_back.png") << "\n";
    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment()});
    ASSERT_GT(client, 0);
    EXPECT_EQ(waitForExit(client, std::chrono::seconds(180)), 0);

    // The wheel asks the server for nothing.
    std::vector<tavix::testing::ExpectedRequest> road = item_visit::townRoad(77);
    road.push_back({46, 1, [](Message& m) {
                        EXPECT_EQ(m.readByte(), 0);
                        EXPECT_EQ(m.readByte(), 0);
                        EXPECT_EQ(m.readByte(), 100);
                    }});
    ASSERT_NO_FATAL_FAILURE(checkRoad(server_.requests(), road));

    const auto first = load("grid_first.png"), second = load("grid_second.png"), last = load("grid_last.png"),
               back = load("grid_back.png");
    ASSERT_TRUE(first && second && last && back);
    // The grid at 343, 6, 135 x 242: the second page holds one row, so its lower rows went empty.
    EXPECT_FALSE(regionHas(*first, 343, 6, 135, 242, placeholder)) << "every staff's picture";
    EXPECT_GT(pixelsDiffering(*first, *second, 343, 90, 135, 150), 500);
    EXPECT_GT(pixelsDiffering(*first, *second, 343, 6, 135, 84), 300) << "the first row shows the seventh and eighth";
    EXPECT_LT(pixelsDiffering(*second, *last, 343, 90, 135, 150), 20) << "no page after the last: its rows stay empty";
    // The first page again (the thumb along the top starts 3 points further left than it comes back to).
    EXPECT_LT(pixelsDiffering(*first, *back, 343, 20, 135, 228), 20);
}

}  // namespace
