// From the town into the workshop, end to end: the real executable headless with an input script
// against the scripted game server. The menu and a keeper's explanation; a level transfer (its
// prices asked for, a level picked, paid in stone, the result); two refusals weighed against the
// balances shown before them, one past the hundred gold that sends the player to the exchange
// and one at exactly a hundred that sends him to the top-up; a strengthening; and a reset whose
// preview (the staff's first look, by name, stats and picture) is asked for each time its
// confirmation opens while the reset itself goes only on OK. Every request is checked field by field; the screenshots are kept and probed.
// In its top-up, a store purchase answered leaves the next row to buy.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/LayoutShots.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/ItemVisit.h"
#include "support/KeptScreenshots.h"
#include "support/MarketMessages.h"
#include "support/RequestRoad.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"
#include "support/ShopMessages.h"
#include "support/TownMessages.h"
#include "support/WorkshopMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace town = tavix::testing::town;
namespace shop = tavix::testing::shop;
namespace workshop = tavix::testing::workshop;
namespace item_visit = tavix::testing::item_visit;
namespace market = tavix::testing::market;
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
using tavix::testing::placeholder;
bool statTeal(Color4B c) { return c.g > 130 && c.b > 120 && c.r < 90; }

// The world of this visit: a boy at level 5 (the workshop opens at 4) with 600 stone and 101 gold.
const shop::Item kOak{81, 0, tavix::testing::worldText("Oak staff"), -1, 1, 0, 300, {10, 0, 2, 1, 0, 0}, ""};
const shop::Item kWizardHat{61, 2, tavix::testing::worldText("Wizard hat"), -1, 1, 0, 200, {0, 1, 1, 0, 5, 0}, ""};
// The staff's first look: its Oak look came from a clothes transfer, and a reset takes it back.
const shop::Item kEmber{82, 0, tavix::testing::worldText("Ember staff"), -1, 1, 0, 500, {20, 0, 3, 2, 0, 0}, ""};
const shop::ItemStats kBase{10, 10, 10, 10, 10, 10};
const town::Character kMia{77, 1, "mia", 5, 101, 600};
constexpr std::int32_t kStaff = 500;

class WorkshopEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        fs::create_directories(artefacts_);
        for (const char* name : kShots) fs::remove(artefacts_ / name);
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
    }

    static constexpr const char* kShots[] = {"menu.png",      "explained.png", "levels.png",  "confirm.png",
                                             "transferred.png", "short_101.png", "exchange.png", "short_100.png",
                                             "top_up.png",    "strengthen.png", "strengthened.png", "preview.png", "reset.png"};
    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    item_visit::ItemPictures pictures_{resources_, {11, 31, 61, 81, 82}};  // as the resource update downloads them
    tavix::testing::ClientRoot root_{"workshop-e2e", resources_,
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
};

// The staff as the answers show it at a level and strengthen level.
shop::Owned staffAt(std::int32_t level, std::int32_t strengthen) {
    shop::Owned staff{kStaff, kOak, true, 1};
    staff.item.level = level;
    staff.strengthen = strengthen;
    return staff;
}

// The game server of this visit: the login road, the town's load chain, and the workshop's
// answers. The level transfers: the first succeeds, the next two are refused (the first of them
// takes a gold, as a failed attempt may).
void answer(tavix::testing::ScriptedGameServer::Connection& connection, Message& request) {
    static int levelTransfers = 0;
    const int sub = request.data().empty() ? -1 : static_cast<std::int8_t>(request.data().front());
    // The staff asks level 4 at first: levels 1 and 3 are transfers (its own is not offered).
    const std::vector<shop::Owned> owned{staffAt(4, 0), {501, kWizardHat, false, 1}};
    if (request.commandId() == 1) levelTransfers = 0;  // a new visit
    if (item_visit::answerTownRoad(connection, request, kMia, kBase, owned)) return;
    switch (request.commandId()) {
        case 46:
            switch (sub) {
                case 19: connection.send(workshop::levelCost({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 5)); return;
                case 20: connection.send(workshop::increaseStatsCost(5, {{100, 0}, {200, 0}})); return;
                case 15:
                    ++levelTransfers;
                    if (levelTransfers == 1) connection.send(workshop::upgraded(15, 200, 0, staffAt(1, 0)));
                    else if (levelTransfers == 2) connection.send(workshop::upgradeRefused(15, 0, 1, "Not enough."));
                    else connection.send(workshop::upgradeRefused(15, 0, 0, "Not enough."));
                    return;
                case 16: connection.send(workshop::upgraded(16, 100, 0, staffAt(1, 1))); return;
                case 23: connection.send(workshop::resetPreview(shop::Owned{kStaff, kEmber, true, 1})); return;
                case 22: connection.send(workshop::reset(shop::Owned{kStaff, kEmber, true, 1})); return;
                default: break;
            }
            break;
        default: break;
    }
}

TEST_F(WorkshopEndToEndTest, FromTheTownThroughALevelTransferItsShortfallsAStrengtheningAndAReset) {
    server_.onRequest(answer);
    // Places on the screen: the workshop's action button, the first and third level, the
    // confirmation's first choice, the result's OK, the top-up view's back.
    const std::string action = "tap 240 275\n", level1 = "tap 409 75\n", level3 = "tap 409 133\n";
    const std::string payInStone = "tap 257 265\n", resultOk = "tap 300 247\n", topUpBack = "tap 20 16\n";
    // The workshop's requests and their answers write the same name to the client log: the
    // request's line, then the answer's.
    const auto answered = [](const char* name) { return std::string("until ") + name + "\nuntil " + name + "\n"; };
    std::ofstream(root_.path() / "script.txt")
        << item_visit::loginScript("mia")
        << "tap 305 225\nwait 2\n"  // the workshop; its menu replaces the town
        << "screenshot " << shot("menu.png") << "\n"
        << "tap 380 90\nwait 12\n"               // the level transfer's keeper, popping in
        << "screenshot " << shot("explained.png") << "\n"
        << "tap 312 255\n"                       // OK: the workshop in that mode
        << answered("SUB_GET_CHANGE_LEVEL_COST")
        << level1 << "screenshot " << shot("levels.png") << "\n"
        << action << "screenshot " << shot("confirm.png") << "\n"
        << payInStone << answered("SUB_CHANGE_ITEM_LEVEL")
        << "screenshot " << shot("transferred.png") << "\n" << resultOk
        // 400 stone left, level 3 costs 600: with 101 gold the exchange can help.
        << level3 << action << payInStone << answered("SUB_CHANGE_ITEM_LEVEL")
        << "screenshot " << shot("short_101.png") << "\n" << resultOk
        << "until CS_SYS_PAYMENT\nuntil CS_SYS_PAYMENT\n"  // the top-up view asks for its options
        << "screenshot " << shot("exchange.png") << "\n" << topUpBack
        // The refusal took a gold: with exactly 100 the top-up it is.
        << level3 << action << payInStone << answered("SUB_CHANGE_ITEM_LEVEL")
        << "screenshot " << shot("short_100.png") << "\n" << resultOk
        << "until CS_SYS_PAYMENT\nuntil CS_SYS_PAYMENT\n"
        << "screenshot " << shot("top_up.png") << "\n" << topUpBack
        // Back to the menu; strengthen the staff.
        << "tap 20 20\nwait 2\ntap 237 215\nwait 12\ntap 312 255\n"
        << answered("SUB_GET_INCREASE_STATS_COST")
        << "screenshot " << shot("strengthen.png") << "\n"
        << action << "tap 319 253\n"  // OK
        << answered("SUB_INCREASE_ITEM_STATS")
        << "screenshot " << shot("strengthened.png") << "\n" << resultOk
        // Reset: the preview comes with the confirmation; closed without OK, then opened again and OK.
        << "tap 20 20\nwait 2\ntap 393 210\nwait 12\ntap 312 255\nwait 4\n"  // the switch after the overlay is drawn
        << action << answered("SUB_RESET_ITEM_PREVIEW")
        << "tap 470 160\n"  // outside the confirmation: it goes, nothing else
        << action << answered("SUB_RESET_ITEM_PREVIEW")
        << "screenshot " << shot("preview.png") << "\n"
        << "tap 300 263\n"  // OK
        << answered("SUB_RESET_ITEM")
        << "screenshot " << shot("reset.png") << "\n";

    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment()});
    ASSERT_GT(client, 0);
    EXPECT_EQ(waitForExit(client, std::chrono::seconds(180)), 0);

    // The requests, in order and field by field.
    const auto none = tavix::testing::noFields;
    const auto levelTransfer = [](int level) {
        return [level](Message& m) {
            EXPECT_EQ(m.readInt(), kStaff);
            EXPECT_EQ(m.readInt(), level);
            EXPECT_EQ(m.readByte(), 1);  // paid in stone
        };
    };
    const auto kind = [](int wanted) { return [wanted](Message& m) { EXPECT_EQ(m.readByte(), wanted); }; };
    std::vector<tavix::testing::ExpectedRequest> road = item_visit::townRoad(77);  // to the town
    road.insert(road.end(), {
        {46, 19, none},                                   // the level transfer's prices
        {46, 15, levelTransfer(1)},                       // level 1, in stone: done
        {46, 15, levelTransfer(3)},                       // level 3: refused, 101 gold
        {123, -1, kind(0)}, {123, -1, kind(1)},           // the top-up view on the exchange
        {46, 15, levelTransfer(3)},                       // refused again, 100 gold
        {123, -1, kind(0)}, {123, -1, kind(1)},           // the top-up view on its top-up tab
        {46, 20, none},                                   // the strengthening's prices
        {46, 16, ints({kStaff})},                         // the staff strengthened
        {46, 23, ints({kStaff})},                         // the reset's preview, as the confirmation opens
        {46, 23, ints({kStaff})},                         // again, with the confirmation opened again
        {46, 22, ints({kStaff})},                         // the reset, only on OK
    });
    ASSERT_NO_FATAL_FAILURE(checkRoad(server_.requests(), road));
    EXPECT_TRUE(server_.mismatches().empty());

    std::map<std::string, MutableTexture::Ptr> shots;
    for (const char* name : kShots) {
        shots[name] = load(name);
        ASSERT_TRUE(shots[name]) << name;
        EXPECT_FALSE(regionHas(*shots[name], 0, 0, 480, 320, placeholder)) << name << ": a missing picture";
    }
    // The menu, then the keeper's explanation on paper over it.
    EXPECT_TRUE(regionHas(*shots["menu.png"], 325, 137, 110, 22, [](Color4B c) { return c.r > 230 && c.g > 230 && c.b > 230; }))
        << "the level transfer's title on its plate";
    EXPECT_TRUE(regionHas(*shots["explained.png"], 230, 100, 160, 40, parchment));
    // The workshop: the levels at the right, the staff's stats on the board, the hall behind.
    EXPECT_TRUE(regionHas(*shots["levels.png"], 347, 63, 124, 140, parchment)) << "the level rows";
    EXPECT_TRUE(regionHas(*shots["levels.png"], 145, 160, 190, 70, statTeal)) << "the board's stat lines";
    EXPECT_TRUE(regionHas(*shots["confirm.png"], 230, 80, 160, 20, parchment));
    EXPECT_GT(pixelsDiffering(*shots["levels.png"], *shots["confirm.png"], 160, 80, 160, 30), 1000) << "the confirmation over it";
    // The result: the balance board under the dialog shows 600 stone become 400.
    EXPECT_GT(pixelsDiffering(*shots["confirm.png"], *shots["transferred.png"], 30, 274, 100, 22), 20);
    // The two shortfalls say different things. The first's OK opens the exchange; the second's
    // asks for a top-up, which opens on the first tab that can pay on this computer: without a
    // store that pays (nor a SIM for the phone's tabs), the exchange too, not the store's tab.
    EXPECT_GT(pixelsDiffering(*shots["short_101.png"], *shots["short_100.png"], 190, 100, 250, 110), 200);
    EXPECT_LT(pixelsDiffering(*shots["exchange.png"], *shots["top_up.png"], 150, 35, 180, 28), 50) << "the tab each opens on";
    EXPECT_GT(pixelsDiffering(*shots["short_101.png"], *shots["exchange.png"], 0, 0, 480, 320), 20000)
        << "the top-up view over the workshop";
    // The strengthening's help text stands on the bare wall, clear of the torch and the shelf
    // painted beside the window.
    bool helpSeen = false;
    for (const auto& line : tavix::testing::seenTexts(shot("strengthen.png"))) {
        if (line.box.minX() < 340) continue;  // the help's column, right of the board
        helpSeen = helpSeen || line.text.rfind(tavix::testing::testsInVietnamese() ? "Chọn" : "Choose", 0) == 0;
        EXPECT_FALSE(line.box.intersects({392, 88, 24, 56})) << "over the torch: " << line.text;
        EXPECT_FALSE(line.box.intersects({336, 124, 50, 28})) << "over the shelf: " << line.text;
    }
    EXPECT_TRUE(helpSeen) << "the help text";
    EXPECT_TRUE(regionHas(*shots["strengthened.png"], 230, 100, 160, 40, parchment));
    // The preview: what the reset yields, the Ember staff, by name and stats and by its picture
    // (its orange orb), no longer the Oak look's (a blue orb).
    EXPECT_TRUE(regionHas(*shots["preview.png"], 285, 130, 150, 100, statTeal)) << "the stats after the reset";
    EXPECT_TRUE(tavix::testing::showsText(shot("preview.png"), tavix::testing::worldText("Ember staff"), {285, 95, 150, 25})) << "its name";
    const auto orangeOrb = [](Color4B c) { return c.r > 220 && c.g > 80 && c.g < 170 && c.b < 100; };
    const auto blueOrb = [](Color4B c) { return c.b > 200 && c.g > 170 && c.r < 150; };
    EXPECT_TRUE(regionHas(*shots["preview.png"], 205, 110, 70, 70, orangeOrb)) << "the Ember staff's picture";
    EXPECT_FALSE(regionHas(*shots["preview.png"], 205, 110, 70, 70, blueOrb)) << "not the Oak look's";
    EXPECT_TRUE(regionHas(*shots["reset.png"], 230, 100, 160, 40, parchment));
}

// The second shortfall's "top up?" opens the workshop's top-up view on the store's tab (the local
// test store pays); a row bought and answered, the next one asks and buys too.
TEST_F(WorkshopEndToEndTest, AStorePurchaseInItsTopUpLeavesTheNextRowToBuy) {
    server_.onRequest([](tavix::testing::ScriptedGameServer::Connection& connection, Message& request) {
        switch (request.commandId()) {
            case 123: {
                const std::int8_t kind = request.readByte();
                connection.send(market::paymentOptions(kind, kind == 0 ? R"({"data": []})" : R"({"data": [
                    {"code": "org.tavix.client.gold100", "money": 0.99}, {"code": "org.tavix.client.gold550", "money": 4.99}]})"));
                return;
            }
            case 125: connection.send(market::inAppResult(1)); return;
            default: answer(connection, request);
        }
    });
    const std::string action = "tap 240 275\n", level1 = "tap 409 75\n", level3 = "tap 409 133\n";
    const std::string payInStone = "tap 257 265\n", resultOk = "tap 300 247\n";
    const std::string transfer = "until SUB_CHANGE_ITEM_LEVEL\nuntil SUB_CHANGE_ITEM_LEVEL\n";
    const std::string options = "until SC_SYS_PAYMENT\nuntil SC_SYS_PAYMENT\n";
    const std::string buyRow = "wait 20\ntap 302 255\nuntil SC_IN_APP_PAYMENT\n";  // after the row: OK, and the answer
    std::ofstream(root_.path() / "script.txt")
        << item_visit::loginScript("mia") << "tap 305 225\nwait 2\ntap 380 90\nwait 12\ntap 312 255\n"
        << "until SUB_GET_CHANGE_LEVEL_COST\nuntil SUB_GET_CHANGE_LEVEL_COST\n"
        << level1 << action << payInStone << transfer << resultOk
        << level3 << action << payInStone << transfer << resultOk << options << "tap 20 16\n"  // the exchange, and back
        << level3 << action << payInStone << transfer << resultOk << options                   // the store's tab
        << "tap 240 98\n" << buyRow << "tap 240 140\n" << buyRow;
    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment(), "TAVIX_TEST_STORE=" + (root_.path() / "store.json").string()});
    ASSERT_GT(client, 0);
    EXPECT_EQ(waitForExit(client, std::chrono::seconds(180)), 0);
    std::vector<Message> requests = server_.requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const Message& m) { return m.commandId() == 125; }), 2)
        << "both rows bought, one after the other";
    EXPECT_TRUE(server_.mismatches().empty());
}

}  // namespace
