// The flea market and a face-to-face trade, end to end: the real executable headless with an
// input script against the scripted game server. From the town into the flea market: the hats
// sorted cheapest first, the cheapest bought (its cell gone), then listed from the own items: at
// no price first (refused before it goes out: said why, the Sell button back on, the connection
// kept), then at a typed price (it leaves the own items) and withdrawn; a trade partner's invitation accepted, 200 gold offered
// and locked, the trade done (both balances changed on screen). Every request is checked field
// by field; the screenshots are kept as artefacts and probed.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/KeptScreenshots.h"
#include "support/LoginForm.h"
#include "support/MarketMessages.h"
#include "support/RequestRoad.h"
#include "support/ResourceFolder.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"
#include "support/TownMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace market = tavix::testing::market;
namespace town = tavix::testing::town;
using tavix::Message;
using tavix::platform::Color4B;
using tavix::platform::MutableTexture;
using tavix::testing::ints;
using tavix::testing::launch;
using tavix::testing::Msg;
using tavix::testing::regionHas;
using tavix::testing::waitForExit;

constexpr std::int32_t kBruna = 77;
constexpr std::int32_t kBob = 40;
constexpr std::int32_t kBoughtCopy = 882;  // a bought listing is the same copy, under the same id

bool gold(Color4B c) { return c.r > 200 && c.g > 170 && c.b < 130; }

// The hats of the stand-in world whose pictures the resource host serves.
struct Hat {
    std::int32_t imageId;
    const char* name;
    std::int32_t gender;
};
constexpr Hat kHats[] = {{61, "Wizard hat", -1}, {63, "Traveller cap", 1}, {64, "Red beret", 0}};

market::Listing hat(std::int32_t id, std::int32_t gold, std::int32_t stone, std::int32_t seller = kBob) {
    const Hat& look = kHats[id % 3];
    market::Listing l;
    l.id = id;
    l.sellerId = seller;
    l.sellerName = seller == kBob ? "bob" : "bruna";
    l.gold = gold;
    l.stone = stone;
    l.goods = {look.imageId, 2, look.name, look.gender, 1, {0, 3, 3, 0, 15, 0}, 0, 1};
    return l;
}

class MarketEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        fs::create_directories(artefacts_);
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
        // The hats' pictures, as the stand-in world has them.
        const fs::path folder = tavix::testing::standinResourceFolder();
        std::string ids;
        for (const Hat& h : kHats) {
            const std::string id = std::to_string(h.imageId);
            for (const std::string& file : {"character1/" + id + ".png", "text1/" + id + ".txt", "shop/" + id + ".png",
                                           "demo/" + id + ".png"}) {
                std::ifstream in(folder / file, std::ios::binary);
                resources_.setFile(file, std::string(std::istreambuf_iterator<char>(in), {}));
            }
            ids += (ids.empty() ? "" : ",") + id + ".1";
        }
        resources_.setIndex("{\"source\":\"" + resources_.source() + "\",\"item\":{\"id\":\"" + ids + "\"}}");
    }
    void SetUpShots(std::initializer_list<const char*> names) {
        for (const char* name : names) fs::remove(artefacts_ / name);
    }

    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    tavix::testing::ClientRoot root_{"market-e2e", resources_,
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
};

// The login road and the town's load chain of a level-10 player with 1000 gold and 5000 stone.
bool answerLogin(tavix::testing::ScriptedGameServer::Connection& connection, Message& request) {
    const town::Character bruna{kBruna, 0, "bruna", 10, 1000, 5000};
    switch (request.commandId()) {
        case -36: connection.send(Msg(-36).byte(1)); return true;
        case 1:
            connection.send(Msg(3).i32(kBruna).utf("bruna").utf("session-77"));
            connection.send(Msg(21).byte(1));  // the character exists
            return true;
        case 61: connection.send(Msg(61).utf("bruna").i32(10).i32(0).i64(5000).i64(1000).utf("")); return true;
        default: break;
    }
    if (auto chain = town::loadChainAnswer(request, bruna)) {
        connection.send(*chain);
        return true;
    }
    return false;
}

// The login form: the name, the password, Go; then the town once its load chain is in.
const std::string kLogin = "until RESOURCES UP TO DATE\nwait 60\n" + tavix::testing::typeLogin("bruna", "hunter22") +
                           "until SC_SYS_LOBBY_LIST\nwait 30\n";

TEST_F(MarketEndToEndTest, BuyListWithdrawAndTradeFaceToFace) {
    SetUpShots({"market.png", "bought.png", "refused.png", "listed.png", "invited.png", "trade.png", "locked.png",
                "traded.png"});
    bool sold = false, listedOnce = false;
    server_.onRequest([&](tavix::testing::ScriptedGameServer::Connection& connection, Message& request) {
        if (answerLogin(connection, request)) return;
        if (request.commandId() != 126) return;
        const int sub = request.readByte();
        switch (sub) {
            case 56: {  // the hats: three of bob's, and after a listing the player's own
                std::vector<market::Listing> hats{hat(880, 300, 7), hat(881, 20, 0)};
                if (!sold) hats.push_back(hat(882, 0, 50));
                if (listedOnce) hats.push_back(hat(kBoughtCopy, 150, 0, kBruna));
                connection.send(market::listings(request.readByte(), hats));
                return;
            }
            case 55:
                sold = true;
                connection.send(market::bought(kBoughtCopy, hat(882, 0, 50).goods, 0, 50));
                return;
            case 53:
                listedOnce = true;
                connection.send(market::listed(request.readInt()));
                return;
            case 54:
                listedOnce = false;
                connection.send(market::withdrawn(request.readInt()));
                connection.send(market::invitation(31, kBob, "bob wants to trade with you."));
                return;
            case 61:
                connection.send(market::tradeOpened(31, kBruna, "bruna", kBob, "bob"));
                return;
            case 62:
                connection.send(market::offerConfirmed(kBruna, 200, 0, -1, nullptr));
                connection.send(market::offerConfirmed(kBob, 0, 50, -1, nullptr));
                return;
            case 63:
                connection.send(market::tradeConfirmed(kBruna));
                connection.send(market::tradeConfirmed(kBob));
                connection.send(market::tradeDone(800, 5000, -1, nullptr, -1, 0));
                return;
            default: return;
        }
    });

    std::ofstream(root_.path() / "script.txt")
        << kLogin
        << "tap 400 185\nwait 30\n"  // the flea market's building; its keeper asks
        << "tap 312 255\n"           // OK
        << "until SC_GET_MARKET_ITEMS_LIST\nwait 20\n"
        << "screenshot " << shot("market.png") << "\n"
        << "tap 173 20\n"            // by price: cheapest first
        << "tap 45 109\n"            // the first: 50 stone
        << "tap 390 298\nwait 20\n"  // Buy, and the question
        << "tap 302 255\n"           // OK
        << "until SC_BUY_MARKET_ITEM\nwait 10\n"
        << "screenshot " << shot("bought.png") << "\n"
        << "tap 246 301\nwait 45\n"  // the own items: the card flips
        << "tap 45 109\n"            // the bought hat
        << "tap 390 298\nwait 20\n"  // Sell at no price at all, and the question
        << "tap 302 255\nwait 10\n"  // OK: refused before it goes out
        << "screenshot " << shot("refused.png") << "\n"
        << "tap 355 268\n"          // its gold price (no keyboard on the screen: the panel stays)
        << "type 150\n"
        << "tap 390 298\nwait 20\n"  // Sell, and the question
        << "tap 302 255\n"
        << "until SC_SUBMIT_MARKET_ITEM\nwait 20\n"
        << "screenshot " << shot("listed.png") << "\n"
        << "tap 246 301\nwait 45\n"  // back to the market
        << "until SC_GET_MARKET_ITEMS_LIST\nwait 10\n"
        << "tap 115 109\n"           // the own listing: 15000 stone's worth, the second cheapest
        << "tap 390 298\nwait 20\n"  // Withdraw, and the question
        << "tap 302 255\n"
        << "until SC_INVITE_TRANSACTION\nwait 10\n"
        << "screenshot " << shot("invited.png") << "\n"
        << "tap 307 200\n"           // YES
        << "until SC_ACCEPT_TRANSACTION\nwait 10\n"
        << "screenshot " << shot("trade.png") << "\n"
        << "tap 172 242\n"          // the gold field
        << "type 200\n"
        << "tap 400 100\nwait 20\n"  // done typing
        << "tap 120 278\n"           // confirm the offer
        << "until SC_CONFIRMED_ITEM\nuntil SC_CONFIRMED_ITEM\nwait 10\n"
        << "screenshot " << shot("locked.png") << "\n"
        << "tap 240 300\n"           // do the trade
        << "until SC_FINISH_TRANSACTION\nwait 20\n"
        << "screenshot " << shot("traded.png") << "\n";

    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment()});
    ASSERT_GT(client, 0);
    EXPECT_EQ(waitForExit(client, std::chrono::seconds(240)), 0);

    std::vector<Message> marketRequests;
    for (const Message& m : server_.requests())
        if (m.commandId() == 126) marketRequests.push_back(m);
    const auto listOf = [](int type) { return [type](Message& m) { EXPECT_EQ(m.readByte(), type); }; };
    ASSERT_NO_FATAL_FAILURE(tavix::testing::checkRoad(marketRequests, {
        {126, 56, listOf(2)},                       // the hats, on the way in
        {126, 55, ints({882, 50, 0})},              // buy: the listing, its stone, its gold
        {126, 53, ints({kBoughtCopy, 0, 150})},     // list the copy: stone 0, gold 150
        {126, 56, listOf(2)},                       // the hats again, after the flip back
        {126, 54, ints({kBoughtCopy})},             // withdraw it
        {126, 61, [](Message& m) {                  // the invitation accepted
             EXPECT_EQ(m.readInt(), 31);
             EXPECT_EQ(m.readBool(), 1);
         }},
        {126, 62, [](Message& m) {                  // 200 gold offered and locked, no item
             EXPECT_EQ(m.readInt(), 31);
             EXPECT_EQ(m.readBool(), 1);
             EXPECT_EQ(m.readLong(), 200);
             EXPECT_EQ(m.readLong(), 0);
             EXPECT_EQ(m.readInt(), -1);
             EXPECT_EQ(m.readInt(), 1);
         }},
        {126, 63, ints({31})},                      // do the trade
        {126, 56, listOf(2)},                       // the flea market shows the hats anew after it
    }));
    EXPECT_TRUE(server_.mismatches().empty());

    auto marketShot = MutableTexture::createFromImage(shot("market.png"));
    auto bought = MutableTexture::createFromImage(shot("bought.png"));
    auto refused = MutableTexture::createFromImage(shot("refused.png"));
    auto listed = MutableTexture::createFromImage(shot("listed.png"));
    auto invited = MutableTexture::createFromImage(shot("invited.png"));
    auto locked = MutableTexture::createFromImage(shot("locked.png"));
    auto traded = MutableTexture::createFromImage(shot("traded.png"));
    ASSERT_TRUE(marketShot && bought && refused && listed && invited && locked && traded);

    // The market: three hats in the grid's first row, the fourth cell empty, no placeholder.
    const auto magenta = [](Color4B c) { return c.r > 240 && c.g < 20 && c.b > 240; };
    EXPECT_FALSE(regionHas(*marketShot, 0, 0, 480, 320, magenta));
    // Bought: the hat's cell is gone, the row one cell shorter; the item panel is closed again.
    EXPECT_GT(tavix::testing::pixelsDiffering(*marketShot, *bought, 152, 76, 66, 66), 400) << "the third cell emptied";
    // The Buy and Sell buttons' deep green face.
    const auto buttonGreen = [](Color4B c) { return c.g > 50 && c.g > c.r + 30 && c.g > c.b + 30; };
    EXPECT_FALSE(regionHas(*bought, 330, 280, 100, 30, buttonGreen)) << "no Buy button: nothing is picked";
    // Refused: the hat still picked, the Sell button lit again, the reason shown.
    EXPECT_TRUE(regionHas(*refused, 330, 280, 100, 30, buttonGreen)) << "Sell, on again";
    const std::string why = tavix::testing::testsInVietnamese() ? "Hãy đặt giá" : "Give the item a price";
    bool said = false;
    for (const auto& seen : tavix::testing::seenTexts(shot("refused.png"))) said = said || seen.text.find(why) != std::string::npos;
    EXPECT_TRUE(said) << "why nothing went out, in the game's words";
    // Listed: the hat has left the own items (no cell, no ring) and the pick with it: no Sell; the
    // market's sort buttons gone up.
    EXPECT_FALSE(regionHas(*listed, 12, 76, 66, 4, gold)) << "no ring: the cell is gone";
    EXPECT_FALSE(regionHas(*listed, 330, 280, 100, 30, buttonGreen)) << "nothing picked";
    EXPECT_FALSE(regionHas(*listed, 60, 9, 150, 20, gold)) << "no sort buttons over the own items";
    // The invitation: its paper and its two answers over the market.
    EXPECT_TRUE(regionHas(*invited, 150, 120, 180, 30, [](Color4B c) { return c.r > 220 && c.g > 200 && c.b > 150; }));
    EXPECT_TRUE(regionHas(*invited, 270, 190, 80, 20, gold)) << "YES";
    // The trade open: my offer's confirm button says what it does; the partner's waits.
    EXPECT_TRUE(tavix::testing::showsText(shot("trade.png"), tavix::testing::testsInVietnamese() ? "Xác nhận" : "Confirm", {60, 255, 120, 45})) << "the confirm button's label";
    EXPECT_TRUE(tavix::testing::showsText(shot("trade.png"), "...", {300, 255, 120, 45})) << "the partner's status";
    // Locked: both offers stand, the do-trade button shows.
    EXPECT_TRUE(regionHas(*locked, 180, 285, 120, 30, [](Color4B c) { return c.r > 200 && c.g > 90 && c.g < 180 && c.b < 90; }));
    // Traded: both balances changed on screen (gold 1000 to 800, stone 4950 to 5000), the trade gone.
    EXPECT_GT(tavix::testing::pixelsDiffering(*invited, *traded, 30, 291, 70, 20), 20) << "the gold";
    EXPECT_GT(tavix::testing::pixelsDiffering(*invited, *traded, 126, 291, 70, 20), 20) << "the stone";
    EXPECT_EQ(tavix::testing::pixelsDiffering(*traded, *bought, 60, 9, 150, 20), 0) << "the market again, no trade over it";
}

}  // namespace
