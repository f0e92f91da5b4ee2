// Bets, invitations, spells and the result board played end to end: the real executable headless
// with an input script against the scripted game server. The owner of a table goes to his bag and
// chooses two battle items to carry, and back at the table shows the players' money plates and
// sets a stone bet, which the bar then shows; he asks for the players he may invite and invites
// one; he starts, uses one of his items in his turn and sees it greyed for its cooldown; after the
// finish the table comes back under the result board, which shows for its time before the level-up
// reward opens above the room and a line said meanwhile shows. Every request of these is checked field by field and the
// screenshots are probed.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/LayoutShots.h"
#include "support/BattleMessages.h"
#include "support/BattleRoad.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/KeptScreenshots.h"
#include "support/ResourceFolder.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"
#include "support/TableMessages.h"
#include "support/TownMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace fight = tavix::testing::fight;
namespace road = tavix::testing::road;
namespace table = tavix::testing::table;
namespace town = tavix::testing::town;
using tavix::Message;
using tavix::platform::Color4B;
using tavix::platform::MutableTexture;
using tavix::testing::launch;
using tavix::testing::Msg;
using tavix::testing::pixelsDiffering;
using tavix::testing::regionHas;
using tavix::testing::waitForExit;
using Connection = tavix::testing::ScriptedGameServer::Connection;

constexpr int kMe = 77;
constexpr int kBruno = 9004;
constexpr int kAnn = 2001;
constexpr int kGame = 7;  // the game channel of the town's lobby list
constexpr int kTable = 1;
constexpr int kShield = 8;  // a battle item of the catalogue
constexpr int kMapWidth = 480, kMapHeight = 320, kTerrainDrop = -150;
constexpr float kMyX = 100, kBrunoX = 380;

bool gold(Color4B c) { return c.r > 200 && c.g > 170 && c.b < 140; }
bool paper(Color4B c) { return c.r > 170 && c.g > 140 && c.b < c.r; }  // the result board's paper
bool veiled(Color4B c) { return c.r + c.g + c.b < 200; }                 // under the reward's dark veil
bool stoneBlue(Color4B c) { return c.b > 180 && c.r < 120; }
bool inviteBadge(Color4B c) { return c.g > c.r + 30 && c.g > c.b && c.g > 120; }
bool white(Color4B c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool bright(Color4B c) { return c.r + c.g + c.b > 450; }
bool highlight(Color4B c) { return c.r > 240 && c.g > 200 && c.b + 40 < c.r; }  // a chosen entry's pale gold

class TableToolsEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        fs::create_directories(artefacts_);
        tavix::testing::serveStandinFolders(resources_, root_.path() / "served",
                                            {"character1", "text1", "shop", "demo", "map", "mapicon", "thumb", "object", "boost"});
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
    }


    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    tavix::testing::ClientRoot root_{"table-tools-e2e", resources_,
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
    road::Town town_{kMe, "alice", kGame, 8, kTable, {}};
    road::Ground ground_{10, tavix::Vector2(0, kTerrainDrop)};
};

// Each request of the table's tools as a line of its fields in wire order; others are left out.
std::vector<std::string> toolRequests(std::vector<Message> requests) {
    std::vector<std::string> lines;
    for (auto& r : requests) {
        if (r.commandId() != 104) continue;
        const int sub = r.readByte();
        const auto at = [&r] {
            const int channel = r.readInt();
            return std::to_string(channel) + " " + std::to_string(r.readInt());
        };
        if (sub == 35) {
            std::string ids;
            while (r.available()) ids += " " + std::to_string(r.readInt());
            lines.push_back("choose spells" + ids);
        } else if (sub == 52) {
            const std::string where = at();
            const int kind = r.readByte();
            lines.push_back("bet " + where + " kind " + std::to_string(kind) + " amount " + std::to_string(r.readInt()));
        } else if (sub == 43) {
            lines.push_back("online list" + std::string(r.available() ? " with fields" : ""));
        } else if (sub == 44) {
            lines.push_back("invite " + std::to_string(r.readInt()));
        } else if (sub == 1) {
            lines.push_back("start " + at());
        } else if (sub == 22) {
            const std::string where = at();
            lines.push_back("use item " + where + " " + std::to_string(r.readInt()));
        }
    }
    return lines;
}

TEST_F(TableToolsEndToEndTest, SpellsABetAnInvitationAndTheResultBoardReadBeforeTheLevelUp) {
    const float myY = ground_.restAt(kMyX, kMapHeight), brunoY = ground_.restAt(kBrunoX, kMapHeight);
    std::vector<std::int32_t> chosenSpells;  // what the player carries: nothing yet
    bool finished = false;                   // the battle has ended
    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    server_.onRequest([&](Connection& c, Message& request) {
        const auto data = request.data();
        const int command = request.commandId();
        const int sub = data.empty() ? -1 : data[0];
        // The spells before the town's own answers to the load chain.
        if (command == 104 && sub == 36) {
            // Two spells everyone may use and three battle items to choose from.
            c.send(town::spellCatalogue({{1, "Double shot", "Two bullets.", 0, 100, 30, 3, true},
                                         {2, "Invisibility", "Unseen a turn.", 0, 100, 40, 4, true},
                                         {3, "Heal", "Hit points back.", 0, 100, 35, 3, false},
                                         {6, "Flight", "Flies you.", 0, 100, 50, 5, false},
                                         {kShield, tavix::testing::worldText("Shield"), tavix::testing::inTestLanguage("Less damage.", "Ít bị sát thương hơn."), 0, 100, 35, 2, false}}));
        } else if (command == 104 && sub == 34) {
            c.send(town::userSpells(3, chosenSpells));
        } else if (command == 104 && sub == 35) {
            request.readByte();
            chosenSpells.clear();
            while (request.available()) chosenSpells.push_back(request.readInt());
            c.send(Msg(104).byte(35).byte(1));
        } else if (road::townAnswer(town_, c, request)) {
        } else if (command == 104 && sub == 0) {
            // The player's own table; Bruno, ready, in the other team.
            c.send(table::joinAnswer({kGame, kTable, kMe, 2, tavix::testing::inTestLanguage("Sunrise Duel", "Đấu Bình Minh"), "", 4, 0, 0},
                                     {{kMe, "alice", 1200, 1, "1_1_43_3_13", 12, false},
                                      {kBruno, "Bruno", 2000, 1, "1_1_38_3_14", 12, true}}));
            c.send(table::teamInfo(kGame, kTable, {{kMe, 0, 1200, 30}, {kBruno, 1, 2000, 40}}));
            c.send(table::chosenMap(kGame, kTable, {2, tavix::testing::worldText("Desert Ruins"), 0}, kMapWidth, kMapHeight,
                                    {{9, 0, 0, -1}, {10, 0, kTerrainDrop, 0}}));
        } else if (command == 104 && sub == 25) {
            c.send(table::mapList(0, {{1, tavix::testing::worldText("Green Valley"), 0}, {2, tavix::testing::worldText("Desert Ruins"), 0}}));
        } else if (command == 108) {
            request.readInt();
            request.readInt();
            const bool ready = request.readBool() != 0;
            c.send(table::ready(kMe, ready));
            // Back at the table after the battle (the room's ready NO), Bruno says a word over the board.
            if (finished && !ready) c.send(table::chat(kGame, kTable, kBruno, "Well played!"));
        } else if (command == 104 && sub == 52) {
            request.readByte();
            request.readInt();
            request.readInt();
            const std::int8_t kind = request.readByte();
            const std::int32_t amount = request.readInt();
            c.send(table::betAnswer(true, tavix::testing::inTestLanguage("The table's bet is set.", "Đã đặt tiền cược của bàn."), kind, amount));
        } else if (command == 104 && sub == 43) {
            c.send(table::invitablePlayers({{kAnn, "ann", 25, true}, {2004, "dora", 31, false}}));
        } else if (command == 104 && sub == 1) {
            // The player's turn first.
            fight::Settings settings;
            settings.whoFire = kMe;
            fight::Fighter me, bruno;
            me.id = kMe, me.x = kMyX, me.y = myY, me.element = 102;
            bruno.id = kBruno, bruno.x = kBrunoX, bruno.y = brunoY, bruno.team = 1;
            c.send(fight::start(kGame, kTable, settings, {me, bruno}));
        } else if (command == 104 && sub == 30) {
            c.send(fight::doneLoading());
        } else if (command == 104 && sub == 22) {
            // The item is used: its strength off the player, two of his turns to cool.
            request.readByte();
            request.readInt();
            request.readInt();
            c.send(fight::itemUse(kGame, kTable, kMe, request.readInt(), true, 35, 2));
        } else if (command == 104 && sub == 4) {
            // The shot ends the battle: the player's side wins, his level one up (and the gifts of
            // the new level offered), with the stake won.
            table::ResultRow mine{kMe, 13, 1250, 50, 60, 20, 80, 0, {}};
            c.send(table::finish(kGame, kTable, 0, {mine}, {table::row(kBruno, 12, 1950, -50, 25)}));
            c.send(town::giftOffer(1, {{1, 300, 1}, {0, 10, 1}, {3, 204, 3}}));
            finished = true;
        }
    });

    // The server is awaited with until; the frames of a wait let the client's own pop-ins,
    // slides and landings end.
    std::ofstream(root_.path() / "script.txt")
        << road::toTheTable(false)
        // The bag (built a frame after its button), its spell button, Flight and Shield chosen,
        // the chooser closed by a touch beside it; the bag's Back to the table.
        << "tap 107 21\nwait 40\ntap 20 60\nwait 20\ntap 387 126\ntap 319 203\nwait 10\n"
        << "screenshot " << shot("chooser.png") << "\n"
        << "tap 30 300\nuntil SC_CHOOSE_SPELLS\nuntil SC_GET_USER_SPELLS\n"
        << "tap 20 21\nuntil CS_READY\n"
        // The bet button: the players' money plates; again: the bet dialog (its pop-in).
        << "tap 206 74\nwait 5\n"
        << "screenshot " << shot("plates.png") << "\n"
        << "tap 206 74\nwait 20\n"
        // The stone field, 150 instead of the 0 it shows, and Return in it: OK.
        << "tap 353 243\nkey backspace\ntype 150\nkey return\n"
        << "until SC_SET_BET_MONEY\nwait 10\n"
        << "screenshot " << shot("bet.png") << "\n"
        // The invite icon over the free seat beside the player; the list, the highest level
        // first; dora invited; the list closed.
        << "tap 145 217\nuntil SC_GET_LIST_USER_ONLINE\nwait 20\n"
        << "screenshot " << shot("invite.png") << "\n"
        << "tap 352 97\nwait 5\ntap 30 310\nwait 20\n"
        // The start; the player's turn once the fighters have landed: the spells icon, the
        // Shield chosen, the list closed beside its panel; once used, the list again shows it
        // greyed; then a shot, and the finish.
        << "tap 240 235\nuntil SC_DONE_LOADING\nwait 60\n"
        << "tap 330 284\nwait 5\ntap 172 252\nwait 5\n"
        << "screenshot " << shot("spells.png") << "\n"
        << "tap 450 300\nuntil SC_ITEM_USE\nwait 60\n"
        << "tap 330 284\nwait 5\n"
        << "screenshot " << shot("cooling.png") << "\n"
        << "tap 450 300\nwait 5\n"
        << "down 1 432 280\nwait 30\nup 1\n"
        // Back at the table: the result board, read first; Bruno's line (his answer to the
        // room's ready NO, so it comes once the room and its board are built) and the level-up
        // reward wait for it.
        << "until SC_FINISH_GAME\nuntil SC_SYS_CHAT_ROOM\nwait 2\n"
        << "screenshot " << shot("result.png") << "\n"
        // The board's 3 s.
        << "until RESULT BOARD CLOSED\n"
        << "screenshot " << shot("after_result.png") << "\n";

    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment()});
    ASSERT_GT(client, 0);
    ASSERT_EQ(waitForExit(client, std::chrono::seconds(300)), 0);
    EXPECT_TRUE(server_.mismatches().empty());

    const auto chooser = load("chooser.png"), plates = load("plates.png"), bet = load("bet.png"), invite = load("invite.png"),
               spells = load("spells.png"), cooling = load("cooling.png"), result = load("result.png"),
               after = load("after_result.png");
    ASSERT_TRUE(chooser && plates && bet && invite && spells && cooling && result && after);

    EXPECT_EQ(toolRequests(server_.requests()), (std::vector<std::string>{
                                                    "choose spells 6 8",
                                                    "bet 7 1 kind 0 amount 150",
                                                    "online list",
                                                    "invite 2004",
                                                    "start 7 1",
                                                    "use item 7 1 8",
                                                }));
    // The chooser's frame with the two items chosen, their gold marks.
    EXPECT_TRUE(regionHas(*chooser, 365, 96, 44, 6, gold)) << "Flight chosen";
    EXPECT_TRUE(regionHas(*chooser, 297, 173, 44, 6, gold)) << "Shield chosen";
    EXPECT_FALSE(regionHas(*chooser, 297, 96, 44, 6, gold)) << "Heal left behind";
    // The battle's spell list: the spells in its grid, the carried items in its row, the Shield
    // chosen; after its use the Shield greyed beside the bright Flight.
    EXPECT_TRUE(regionHas(*spells, 145, 225, 55, 6, highlight)) << "the Shield's highlight";
    EXPECT_TRUE(regionHas(*cooling, 80, 225, 55, 55, bright)) << "the Flight ready";
    EXPECT_FALSE(regionHas(*cooling, 145, 225, 55, 55, bright)) << "the Shield cooling";
    EXPECT_FALSE(regionHas(*cooling, 145, 225, 55, 6, highlight)) << "and no longer chosen";
    // The plates over the figures; the bar then shows the stake of 150.
    EXPECT_TRUE(regionHas(*plates, 36, 195, 24, 20, stoneBlue)) << "the player's plate";
    EXPECT_TRUE(regionHas(*plates, 125, 200, 40, 34, inviteBadge)) << "the invite icon over the free seat";
    EXPECT_TRUE(regionHas(*plates, 286, 195, 24, 20, stoneBlue)) << "Bruno's plate";
    EXPECT_TRUE(regionHas(*bet, 236, 60, 30, 14, white)) << "the stake beside the bet button";
    // The invite list over the room, its rows in gold.
    EXPECT_TRUE(regionHas(*invite, 80, 84, 100, 20, gold)) << "dora's row";
    // The board's paper unveiled: the reward waits until it has been read; then the board is
    // gone and the reward's veil lies over the room.
    EXPECT_TRUE(regionHas(*result, 30, 30, 60, 40, paper)) << "the board, nothing over it";
    EXPECT_FALSE(regionHas(*after, 30, 30, 60, 40, paper)) << "the board has closed";
    EXPECT_TRUE(regionHas(*after, 10, 250, 60, 50, veiled)) << "the reward's veil over the room";
    EXPECT_GT(pixelsDiffering(*result, *after, 20, 200, 440, 100), 1000);
}

}  // namespace
