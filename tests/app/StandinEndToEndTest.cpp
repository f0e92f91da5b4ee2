// The stand-in's world end to end: the real executable headless, driven by its input scripts,
// against the stand-in's game server and resource host (tools/standin) as scripts/run plays it,
// signed in as the starter account. A hat listed on the flea market is still the player's after
// the client starts again: ringed, withdrawn (not bought) into the bag, where its sale dialog
// shows what the sale pays; the speakers of the first social visit still carry a world line in
// that second session. In the bag a sale pays what
// its dialog showed and the last boss passport is not bought; in the workshop the level the
// staff has is not offered, and nothing is asked or taken for it. The room list, opening anew as the
// player leaves his own table, brings no invitation; its refresh button does. Alone at his new table, the owner invites
// one player, who sits down in the other team and gets ready, and the battle starts, the player's
// figure and fighter in his hat. A new player's level gift: its cards go, and the town answers
// the first tap after them. The
// requests are checked field by field, the world's books after each run, and the screenshots
// are kept and probed.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "standin/Accounts.h"
#include "standin/Shop.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/KeptScreenshots.h"
#include "support/LayoutCheck.h"
#include "support/LoginForm.h"
#include "support/RequestRoad.h"
#include "support/ScreenProbe.h"
#include "support/StandinHosts.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace standin = tavix::standin;
using tavix::Message;
using tavix::platform::Color4B;
using tavix::testing::ExpectedRequest;
using tavix::testing::ints;
using tavix::testing::texts;
using tavix::testing::launch;
using tavix::testing::pixelsDiffering;
using tavix::testing::regionHas;
using tavix::testing::waitForExit;

// The starter account's bag (tools/standin/Shop.cpp): the boss passport, the oak staff worn and
// the wizard hat, under the first ids of its range.
constexpr int kPassport = 5000, kOakStaff = 5001, kWizardHat = 5002;
constexpr int kSpeaker = 240;
constexpr int kWaterCard = 204;
// The player's world line, in the test's language (typed without accents).
const std::string kHello = tavix::testing::inTestLanguage("hello town", "xin chao thi tran");

bool gold(Color4B c) { return c.r > 200 && c.g > 170 && c.b < 140; }
bool parchment(Color4B c) { return c.r > 200 && c.g > 170 && c.b > 110 && c.b < 200; }
bool stoneBlue(Color4B c) { return c.b > 180 && c.r < 120; }
bool hatViolet(Color4B c) { return c.r > 70 && c.r < 150 && c.g < 90 && c.b > 130; }  // the wizard hat's

// The login form with the starter account; the town once its load chain is in.
const std::string kLogin = "until RESOURCES UP TO DATE\nwait 60\n" + tavix::testing::typeLogin("tavix", "tavix") +
                           "until SC_SYS_LOBBY_LIST\nwait 40\n";

// The login form of a later run: the name remembered, the password typed again and Return.
const char* kLoginAgain =
    "until RESOURCES UP TO DATE\nwait 60\n"
    "tap 230 163\ntype tavix\nkey return\n"
    "until SC_SYS_LOBBY_LIST\nwait 40\n";

// The flea market's building, its keeper's OK, the market view on its hats.
const char* kFleaMarket = "tap 400 185\nwait 30\ntap 312 255\nuntil SC_GET_MARKET_ITEMS_LIST\nwait 20\n";

class StandinEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    // The starter account has its character already (a boy of fire at the boss gate's level):
    // the login leads to the town.
    void SetUp() override {
        starter().areas["character"] = {{"gender", 1}, {"element", 101}, {"level", 10}};
        standin::accounts::save();
    }
    // One run of the client with its script (on the client's usual data root, or another);
    // its console output joins the client's folder.
    void run(const std::string& script, const std::string& name) { run(script, name, root_); }
    void run(const std::string& script, const std::string& name, const tavix::testing::ClientRoot& root) {
        const fs::path file = root.path() / (name + ".txt");
        std::ofstream(file) << script;
        const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", file.string()}, {root.environment()},
                                    root.path() / "console.txt");
        ASSERT_GT(client, 0);
        const int code = waitForExit(client, std::chrono::seconds(300));
        std::ifstream console(root.path() / "console.txt");
        ASSERT_EQ(code, 0) << std::string(std::istreambuf_iterator<char>(console), {});
    }
    // The requests of a command (and sub-command) since `from`, in order.
    std::vector<Message> requestsOf(int command, int sub = -1, std::size_t from = 0) const {
        std::vector<Message> out;
        const auto all = hosts_.server().requests();
        for (std::size_t i = from; i < all.size(); ++i) {
            const auto& body = all[i].data();
            if (all[i].commandId() != command) continue;
            if (sub >= 0 && (body.empty() || static_cast<std::int8_t>(body.front()) != sub)) continue;
            out.push_back(all[i]);
        }
        return out;
    }
    static standin::Account& starter() { return *standin::accounts::find(standin::accounts::kStarterName); }
    static int owned(int inventoryId) {  // how many of that bag entry, 0 when it is not in the bag
        const auto item = standin::shop::ownedItem(starter(), inventoryId);
        return item ? item->count : 0;
    }
    // The wizard hat goes on beside the oak staff, as the bag's wear would put it.
    static void wearTheHat() {
        standin::shop::bag(starter());  // a new character's bag is made on first use
        for (auto& entry : starter().areas["bag"]["items"])
            if (entry.value("inventory", 0) == kWizardHat) entry["worn"] = true;
        standin::accounts::save();
        ASSERT_TRUE(standin::shop::ownedItem(starter(), kWizardHat)->worn);
    }
    static int speakers() {
        for (const auto& item : standin::shop::bag(starter()))
            if (item.item.id == kSpeaker) return item.count;
        return 0;
    }

    tavix::testing::TempRoot data_;
    tavix::testing::StandinHosts hosts_{data_.path()};
    tavix::testing::ClientRoot root_{"standin-e2e", hosts_.resources(),
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
};

TEST_F(StandinEndToEndTest, AListingOutlivesARestartAndIsWithdrawnAndTheSpeakersStillTalk) {
    const std::int64_t stone = starter().stone;
    // The first session: the social house (its first visit brings the speakers), then the wizard
    // hat listed at 150 gold, dearer than the shop, so no stand-in buyer takes it.
    ASSERT_NO_FATAL_FAILURE(run(std::string(kLogin) +
        "tap 60 130\nuntil SC_FRIEND_LIST_ONLINE\nuntil SC_CHOOSE_GIFT\nwait 5\n"
        "tap 20 21\nwait 60\n"  // back to the town
        + kFleaMarket +
        "tap 246 301\nwait 45\n"                     // the own items: the card flips
        "tap 45 109\n"                               // the wizard hat
        "tap 355 268\ntype 150\n"                    // its gold price
        "tap 390 298\nwait 20\ntap 302 255\n"        // Sell, and OK
        "until SC_SUBMIT_MARKET_ITEM\nwait 20\n"
        "screenshot " + shot("listed.png") + "\n", "first"));
    EXPECT_EQ(speakers(), 5) << "the first visit's speakers, in the bag";
    EXPECT_EQ(owned(kWizardHat), 0) << "listed: out of the bag";
    const std::size_t firstRun = hosts_.server().requests().size();

    // The second session: the own listing first in the market (the newest), ringed; picked, it
    // offers withdrawal; its seller panel's chat opens the world tab, and a line goes out on a
    // speaker; then the listing is withdrawn.
    ASSERT_NO_FATAL_FAILURE(run(std::string(kLoginAgain) + kFleaMarket +
        "screenshot " + shot("market_again.png") + "\n"
        "tap 45 109\nwait 10\n"
        "screenshot " + shot("picked.png") + "\n"
        "tap 366 43\nwait 20\n"                      // the seller panel's chat: the world tab
        "tap 200 277\nwait 10\ntype " + kHello + "\nkey return\n"  // Return sends
        "until SC_GLOBAL_MESSAGE\nuntil SC_GLOBAL_MESSAGE\nwait 30\n"
        "screenshot " + shot("world.png") + "\n"
        "tap 15 160\nwait 20\n"                      // the margin closes the window
        "tap 390 298\nwait 20\ntap 302 255\n"        // Withdraw, and OK
        "until SC_CANCEL_MARKET_ITEM\nuntil SC_GET_CHARACTER\nwait 20\n"
        "screenshot " + shot("withdrawn.png") + "\n"
        // The hat in the bag: worn, then sold; the sale's dialog shows its price.
        "tap 20 21\nwait 60\n"                       // back to the town
        "tap 320 95\nuntil SC_LOAD_SHOP\nwait 30\n"   // the shop
        "tap 18 285\nwait 40\n"                      // its bag
        "tap 366 268\nwait 10\ntap 381 56\n"          // the hats: the wizard hat, worn
        "until SC_SUB_EQUIP_GEAR\nwait 20\n"
        "tap 240 77\nwait 20\n"                       // Sell
        "screenshot " + shot("resell.png") + "\n"
        "tap 310 259\nuntil SC_SUB_SELL_SHOP\nwait 20\n", "second"));

    ASSERT_NO_FATAL_FAILURE(tavix::testing::checkRoad(requestsOf(126, 53), {{126, 53, ints({kWizardHat, 0, 150})}}));
    ASSERT_NO_FATAL_FAILURE(tavix::testing::checkRoad(requestsOf(126, 54, firstRun), {{126, 54, ints({kWizardHat})}}));
    EXPECT_TRUE(requestsOf(126, 55).empty()) << "never bought";
    auto lines = requestsOf(111, 2, firstRun);
    ASSERT_EQ(lines.size(), 1u);
    lines[0].readByte();
    EXPECT_EQ(lines[0].readUTF(), kHello);
    EXPECT_EQ(speakers(), 4) << "one spent";
    // Withdrawn into the bag under its id, then sold: the dialog showed what the sale paid.
    ASSERT_NO_FATAL_FAILURE(tavix::testing::checkRoad(requestsOf(46, 3, firstRun), {{46, 3, ints({kWizardHat, 1})}}));
    EXPECT_EQ(owned(kWizardHat), 0);
    std::vector<std::string> shownPrices;
    for (const auto& line : tavix::testing::seenTexts(shot("resell.png")))
        if (line.path.find("BuyOrSellItemView") != std::string::npos && !line.text.empty() &&
            line.text.find_first_not_of("0123456789") == std::string::npos)
            shownPrices.push_back(line.text);
    ASSERT_EQ(shownPrices.size(), 1u) << "the price in stone alone";
    EXPECT_EQ(starter().stone - stone, std::stoll(shownPrices[0])) << "the sale paid what its dialog showed";
    EXPECT_EQ(shownPrices[0], "100") << "half the wizard hat's 200 stone";

    const auto listed = load("listed.png"), again = load("market_again.png"), picked = load("picked.png"),
               world = load("world.png"), withdrawn = load("withdrawn.png");
    ASSERT_TRUE(listed && again && picked && world && withdrawn);
    EXPECT_TRUE(regionHas(*again, 12, 76, 66, 4, gold)) << "the own listing ringed, after the restart";
    EXPECT_TRUE(regionHas(*picked, 330, 280, 100, 30, [](Color4B c) { return c.g > 50 && c.g > c.r + 30 && c.g > c.b + 30; }))  // deep green
        << "its action button";
    EXPECT_GT(pixelsDiffering(*again, *withdrawn, 12, 76, 66, 66), 400) << "gone from the first cell";
    EXPECT_GT(pixelsDiffering(*picked, *world, 0, 0, 480, 320), 10000) << "the chat window over the market";
}

TEST_F(StandinEndToEndTest, ASalePaysWhatItsDialogShowedAndNothingIsTakenForWhatCannotBe) {
    const std::int64_t stone = starter().stone;
    const std::int32_t hatPrice = standin::shop::ownedItem(starter(), kWizardHat)->shownPrice();
    ASSERT_EQ(hatPrice, 100) << "half the wizard hat's 200 stone";
    ASSERT_NO_FATAL_FAILURE(run(std::string(kLogin) +
        "tap 320 95\nuntil SC_LOAD_SHOP\nwait 30\n"            // the shop
        "tap 18 285\nwait 40\n"                                // its bag
        "tap 366 268\nwait 10\ntap 381 56\n"                   // the hats: the wizard hat, worn
        "until SC_SUB_EQUIP_GEAR\nwait 20\n"
        "tap 240 77\nwait 20\n"                                // Sell: the dialog with its price
        "screenshot " + shot("sell.png") + "\n"
        "tap 310 259\nuntil SC_SUB_SELL_SHOP\nwait 20\n"
        "screenshot " + shot("sold.png") + "\n"
        "tap 5 5\nwait 30\n"
        // The stones' tab: the bag shows them once the shop's catalogue of stones has come.
        "tap 409 301\nuntil SC_LOAD_SHOP\ntap 381 56\nwait 20\n"  // the passport
        "tap 240 194\nwait 20\ntap 310 261\n"                  // Sell one, OK
        "until SC_SUB_SELL_SHOP\nwait 20\n"
        "screenshot " + shot("passport.png") + "\n"
        "tap 5 5\nwait 30\ntap 20 21\nwait 40\n"               // back to the shop
        "tap 20 21\nwait 60\n"                                // and to the town
        "tap 305 225\nwait 2\ntap 380 90\nwait 12\ntap 312 255\n"  // the workshop's level transfer
        "until SUB_GET_CHANGE_LEVEL_COST\nuntil SUB_GET_CHANGE_LEVEL_COST\n"
        "tap 409 75\nwait 5\ntap 240 275\nwait 10\n"          // level 1 for the staff at level 1: not offered
        "screenshot " + shot("same_level.png") + "\n", "sale"));

    ASSERT_NO_FATAL_FAILURE(tavix::testing::checkRoad(requestsOf(46, 3), {
        {46, 3, ints({kWizardHat, 1})},  // the hat
        {46, 3, ints({kPassport, 1})},   // the only passport
    }));
    EXPECT_TRUE(requestsOf(46, 15).empty()) << "the staff's own level is not offered, so never asked for";
    EXPECT_EQ(starter().stone, stone + hatPrice) << "the hat's price as its dialog showed it, and nothing else moved";
    EXPECT_EQ(owned(kWizardHat), 0);
    EXPECT_EQ(owned(kPassport), 1) << "the last passport stays";
    EXPECT_EQ(standin::shop::ownedItem(starter(), kOakStaff)->item.level, 1);

    const auto sell = load("sell.png"), sold = load("sold.png"), passport = load("passport.png"), same = load("same_level.png");
    ASSERT_TRUE(sell && sold && passport && same);
    EXPECT_TRUE(regionHas(*sell, 150, 150, 180, 90, parchment)) << "the sell dialog";
    EXPECT_TRUE(regionHas(*sell, 260, 180, 60, 40, stoneBlue)) << "its price in stone";
    EXPECT_GT(pixelsDiffering(*sold, *passport, 100, 100, 280, 120), 500) << "another text: the refusal";
}

TEST_F(StandinEndToEndTest, TheRoomListBringsAnInvitationOnItsRefreshButtonOnly) {
    ASSERT_NO_FATAL_FAILURE(run(std::string(kLogin) +
        "tap 175 120\nwait 40\ntap 343 162\nuntil SC_BOARD_LIST\nwait 20\n"  // the arena's game channel
        "tap 185 301\nwait 30\ntap 240 121\nwait 20\ntype Duel\nkey return\nkey return\n"  // a table of his own
        "until SC_TEAM_INFOR\nwait 40\n"
        "tap 24 20\nuntil SC_BOARD_LIST\nwait 90\n"          // back to the list, which opens anew
        "screenshot " + shot("list.png") + "\n"
        "tap 405 301\nuntil SC_INVITE_JOIN_ROOM\nwait 30\n"  // its refresh button
        "screenshot " + shot("invited.png") + "\n", "lists"));

    // The lists and invitations the client received, in order: none as a list opens.
    std::vector<std::string> got;
    std::ifstream log(root_.path() / "Documents" / "CLog.txt");
    for (std::string line; std::getline(log, line);) {
        if (line.find("SC_BOARD_LIST") != std::string::npos) got.emplace_back("list");
        if (line.find("SC_INVITE_JOIN_ROOM") != std::string::npos) got.emplace_back("invitation");
    }
    EXPECT_EQ(got, (std::vector<std::string>{"list", "list", "list", "invitation"}));
    const auto list = load("list.png"), invited = load("invited.png");
    ASSERT_TRUE(list && invited);
    EXPECT_GT(pixelsDiffering(*list, *invited, 120, 100, 240, 120), 2000) << "the invitation's paper";
}

// A level gift of three water cards, picked with the level's progress standing at 20 of 100:
// the boss gate taken while the turned cards still show answers that first tap; the cards and
// then the speakers of the first social visit are in the bag in the same session; the shop's
// level bar shows the progress the result board would.
TEST_F(StandinEndToEndTest, AGiftIsInTheBagAtOnceAndTheGateAnswersTheFirstTap) {
    starter().areas["character"]["level"] = 11;
    starter().areas["character"]["exp"] = 20;
    starter().areas["reward"] = {{"type", 1}, {"gifts", {{3, kWaterCard, 3}}}};
    standin::accounts::save();
    ASSERT_NO_FATAL_FAILURE(run(std::string(kLogin) +
        "tap 180 149\nwait 10\n"                     // the one card: turned over
        "tap 79 240\n"                               // the gate, the cards still up
        "until SC_CHOOSE_GIFT\nwait 30\n"
        "screenshot " + shot("gate.png") + "\n"
        "key escape\nwait 30\n"
        "tap 60 130\nuntil SC_FRIEND_LIST_ONLINE\nuntil SC_CHOOSE_GIFT\nwait 5\n"  // the speakers
        "tap 20 21\nwait 60\n"                        // back to the town
        "tap 320 95\nuntil SC_LOAD_SHOP\nwait 30\n"    // the shop
        "screenshot " + shot("shop_level.png") + "\n"
        "tap 18 285\nwait 40\n"                       // its bag
        "tap 409 301\nuntil SC_LOAD_SHOP\nwait 30\n"  // the stones, once their catalogue has come
        "screenshot " + shot("bag_stones.png") + "\n", "gift"));

    EXPECT_EQ(speakers(), 5);
    ASSERT_NO_FATAL_FAILURE(tavix::testing::checkRoad(requestsOf(111, 3), {{111, 3, [](Message& m) {
        EXPECT_EQ(m.readByte(), 1);           // the level's occasion
        EXPECT_EQ(m.readByte(), 3);           // an item
        EXPECT_EQ(m.readInt(), kWaterCard);
    }}}));
    bool gateAsks = false;
    for (const auto& line : tavix::testing::seenTexts(shot("gate.png")))
        gateAsks = gateAsks || line.path.find("BountyHuntingDialog") != std::string::npos;
    EXPECT_TRUE(gateAsks) << "the gate's question, from the tap made while the cards showed";
    EXPECT_TRUE(tavix::testing::showsText(shot("shop_level.png"), "(20.00%)", {80, 25, 120, 20}))
        << "the level bar: 20 of 100";
    std::vector<std::string> counts;
    for (const auto& line : tavix::testing::seenTexts(shot("bag_stones.png")))
        if (line.path.find("CustomUIButton") != std::string::npos) counts.push_back(line.text);
    EXPECT_NE(std::find(counts.begin(), counts.end(), "3"), counts.end()) << "the water cards, in the bag at once";
    EXPECT_NE(std::find(counts.begin(), counts.end(), "5"), counts.end()) << "the speakers, in the bag at once";
    tavix::testing::expectReadableLayout(shot("shop_level.png"));
    tavix::testing::expectReadableLayout(shot("bag_stones.png"));
}

// A new player, on his first visit to the town (the first-run veil over all of it but the arena),
// at the boss gate's level with its gift waiting: three water cards, which show a water card's
// picture, and 300 stone. The level's title and the cards stand in front of the dim, the row of
// what the level opens behind it. The cards go 2 s after the pick, the choice going out; then the
// town is lit, and the first tap on the gate asks for the passport.
TEST_F(StandinEndToEndTest, AfterTheGiftCardsGoTheTownIsLitAndItsFirstTapOpens) {
    starter().areas["reward"] = {{"type", 1}, {"gifts", {{3, kWaterCard, 3}, {1, 300, 1}}}};
    standin::accounts::save();
    const tavix::testing::ClientRoot newcomer{"standin-newcomer", hosts_.resources(),
                                              "\"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
    ASSERT_NO_FATAL_FAILURE(run("until BeginTime\nkey escape\n"  // the first-run notice's OK
        + kLogin +
        "screenshot " + shot("gift_cards.png") + "\n"
        "tap 180 149\nwait 2\n"                                   // the first card: every card turns over
        "screenshot " + shot("gift_turned.png") + "\n"
        "until SC_CHOOSE_GIFT\n"                                  // the choice went, the cards with it
        "screenshot " + shot("gift_gone.png") + "\n"
        "tap 79 240\nwait 30\n"                                   // the gate
        "screenshot " + shot("gift_then_gate.png") + "\n", "newcomer", newcomer));

    ASSERT_EQ(requestsOf(111, 3).size(), 1u) << "the one choice";
    const auto cards = load("gift_cards.png"), gone = load("gift_gone.png");
    ASSERT_TRUE(cards && gone);
    const auto lit = [](Color4B c) { return c.r > 110 || c.g > 110 || c.b > 110; };
    EXPECT_FALSE(regionHas(*cards, 200, 203, 80, 117, lit)) << "the row of what the level opens, behind the dim";
    EXPECT_TRUE(regionHas(*cards, 170, 33, 140, 36, lit)) << "the level's title in front of it";
    EXPECT_TRUE(regionHas(*gone, 430, 15, 36, 36, gold)) << "the town lit: the settings gear";
    bool gateAsks = false;
    for (const auto& line : tavix::testing::seenTexts(shot("gift_then_gate.png")))
        gateAsks = gateAsks || line.path.find("BountyHuntingDialog") != std::string::npos;
    EXPECT_TRUE(gateAsks) << "the gate's question, from the first tap after the cards went";
}

// The locked table's password, answered once at each of its prompts: the invitation's and the
// room list's, with the OK tapped and with Return. One answer, one join each time.
TEST_F(StandinEndToEndTest, OneAnswerToALockedTablesPasswordSendsOneJoin) {
    const char* toList = "tap 175 120\nwait 40\ntap 343 162\nuntil SC_BOARD_LIST\nwait 20\n";  // the arena's game channel
    const char* invited = "tap 405 301\nuntil SC_INVITE_JOIN_ROOM\nwait 30\ntap 307 185\nwait 30\ntype moon\n";  // its OK; the password
    const char* seated = "until SC_TEAM_INFOR\nwait 30\ntap 24 20\nuntil SC_BOARD_LIST\nwait 30\n";  // and back to the list
    ASSERT_NO_FATAL_FAILURE(run(kLogin + toList +
        invited + "tap 307 185\n" + seated +                            // the invitation's prompt: OK tapped
        "tap 363 142\nwait 30\ntype moon\ntap 240 245\n" + seated +   // the moon court's card: OK tapped
        "tap 363 142\nwait 30\ntype moon\nkey return\n" + seated,     // and Return
        "tapped"));
    // A new session's first refresh invites to the locked table again.
    ASSERT_NO_FATAL_FAILURE(run(kLoginAgain + std::string(toList) + invited + "key return\n" + seated, "returned"));

    std::vector<std::string> joins;
    for (auto request : requestsOf(104, 0)) {
        request.readByte();
        const int channel = request.readInt(), table = request.readInt();
        joins.push_back(std::to_string(channel) + " " + std::to_string(table) + " '" + request.readUTF() + "'");
    }
    EXPECT_EQ(joins, std::vector<std::string>(4, "1 3 'moon'"));
    // The client log reads the same: each join, its answer, the table's teams.
    std::vector<std::string> logged;
    std::ifstream log(root_.path() / "Documents" / "CLog.txt");
    for (std::string line; std::getline(log, line);)
        if (line == "CS_JOIN_BOARD" || line == "SC_JOIN_BOARD" || line == "SC_TEAM_INFOR") logged.push_back(line);
    std::vector<std::string> expected;
    for (int join = 0; join < 4; ++join) expected.insert(expected.end(), {"CS_JOIN_BOARD", "SC_JOIN_BOARD", "SC_TEAM_INFOR"});
    EXPECT_EQ(logged, expected);
}

// The settings' password change, accepted: its notice's OK leaves the settings' main page with
// the change's fields emptied, so no second change goes out with the old password.
TEST_F(StandinEndToEndTest, AnAcceptedPasswordChangeClosesItsPageEmptied) {
    ASSERT_NO_FATAL_FAILURE(run(std::string(kLogin) +
        "tap 447 33\nwait 30\n"                       // the settings
        "tap 333 232\nwait 20\n"                      // the password change
        "tap 240 101\ntype tavix\ntap 240 137\ntype secret9\ntap 240 173\ntype secret9\n"
        "key return\n"                                 // the last field: OK
        "until SC_SYS_CHANGE_PASS\nwait 20\n"
        "screenshot " + shot("password_changed.png") + "\n"
        "key return\nwait 20\n"                       // the notice's OK
        "screenshot " + shot("password_after.png") + "\n"
        "tap 333 232\nwait 20\n"                      // the page again: empty
        "screenshot " + shot("password_again.png") + "\n", "password"));

    ASSERT_NO_FATAL_FAILURE(tavix::testing::checkRoad(requestsOf(100), {{100, -1, texts({"tavix", "secret9"})}}));
    EXPECT_TRUE(standin::accounts::passwordMatches(starter(), "secret9"));
    EXPECT_TRUE(tavix::testing::showsText(shot("password_changed.png"),
                                          tavix::testing::inTestLanguage("Your password has been changed.", "Mật khẩu của bạn đã được đổi."),
                                          {0, 0, 480, 320}));
    EXPECT_TRUE(tavix::testing::showsText(shot("password_after.png"), tavix::testing::inTestLanguage("Sign out", "Đăng xuất"),
                                          {60, 210, 160, 40}))
        << "the settings' main page";
    tavix::testing::expectReadableLayout(shot("password_after.png"));
    EXPECT_TRUE(tavix::testing::showsText(shot("password_again.png"),
                                          tavix::testing::inTestLanguage("New password", "Mật khẩu mới"), {130, 125, 220, 25}))
        << "the page opens again with its fields empty";
}

// The player wears the wizard hat and the oak staff: his figure shows them at his table and his
// fighter in the battle.
TEST_F(StandinEndToEndTest, ALoneOwnerInvitesOnePlayerAndTheBattleStarts) {
    wearTheHat();
    // The world's clock runs once the invitation goes: nobody comes by before it.
    hosts_.runClockFrom(104, 44);
    ASSERT_NO_FATAL_FAILURE(run(std::string(kLogin) +
        "tap 175 120\nwait 40\ntap 343 162\nuntil SC_BOARD_LIST\nwait 20\n"  // the arena's game channel
        "tap 185 301\nwait 30\ntap 240 121\nwait 20\ntype Duel\nkey return\n"  // on to the password
        "key return\n"                                      // none, and OK: a table of his own
        "until SC_TEAM_INFOR\nwait 40\n"
        "screenshot " + shot("alone.png") + "\n"
        "tap 145 217\nuntil SC_GET_LIST_USER_ONLINE\nwait 20\n"  // an invite icon: the players online
        "tap 352 97\nwait 5\ntap 30 310\nwait 20\n"          // the first invited; the list closed
        "until SC_SOMEONE_JOINBOARD\nuntil SC_READY\nwait 20\n"
        "screenshot " + shot("invited.png") + "\n"
        "tap 240 235\n"                                      // Start
        "until SC_START_GAME\nuntil BATTLE READY\n"
        "screenshot " + shot("battle.png") + "\n"
        "until EVENT DONE next turn\n"                      // the other one's turn: his fighter in view at one of them
        "screenshot " + shot("battle_turn.png") + "\n", "duel"));

    // The first of the players online, the highest level first: dora.
    ASSERT_NO_FATAL_FAILURE(tavix::testing::checkRoad(requestsOf(104, 44), {{104, 44, ints({2004})}}));
    EXPECT_EQ(requestsOf(104, 1).size(), 1u) << "one start, taken at once";
    EXPECT_EQ(requestsOf(104, 30).size(), 1u) << "the battle loaded";

    const auto alone = load("alone.png"), joined = load("invited.png"), battle = load("battle.png");
    ASSERT_TRUE(alone && joined && battle);
    EXPECT_GT(pixelsDiffering(*alone, *joined, 240, 150, 240, 130), 500) << "a figure on the other side";
    EXPECT_GT(pixelsDiffering(*joined, *battle, 0, 0, 480, 320), 20000) << "the battle";
    // His figure alone in the first seat, the hat on his head and the staff's orb by his side
    // (the stand-in's own tests read the staff and the hat in his seat).
    EXPECT_TRUE(regionHas(*alone, 20, 150, 90, 60, hatViolet)) << "the wizard hat at his table";
    EXPECT_TRUE(regionHas(*alone, 82, 195, 28, 35, stoneBlue)) << "the oak staff's orb at his table";
    // His fighter, found by the name under him at the turn he is in view (the other fighter
    // wears violet too).
    int seen = 0;
    for (const char* name : {"battle.png", "battle_turn.png"})
        for (const auto& line : tavix::testing::seenTexts(shot(name))) {
            if (line.text != "tavix") continue;
            ++seen;
            const auto& box = line.box;
            EXPECT_TRUE(regionHas(*load(name), int(box.midX()) - 30, int(box.minY()) - 80, 60, 80, hatViolet))
                << "the wizard hat on his fighter, " << name;
        }
    EXPECT_GT(seen, 0) << "his fighter in view at one of the two turns";
}

}  // namespace
