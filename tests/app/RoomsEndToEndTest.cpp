// The room lists played end to end: the real executable headless with an input script against
// the scripted game server. From the town's arena to the game channel's list, whose cards show
// the stand-in world's thumbnails; a room in battle cannot be picked; a locked room's password
// prompt closes with one Escape, and a password is refused and then taken; a room is made with
// a password; an invitation is accepted; then the boss gate leads to the boss channel's list,
// and back to the town. Every room request is checked field by field and the screenshots are
// probed. On the desktop, the mouse wheel moves the card row. A server that lies about a room's
// seats and players leaves the list usable and the client's memory bounded.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/LayoutShots.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/KeptScreenshots.h"
#include "support/LoginForm.h"
#include "support/ResourceFolder.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"
#include "support/TableMessages.h"
#include "support/TownMessages.h"
#include "support/TownRoad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tavix::Message;
using tavix::platform::Color4B;
using tavix::platform::MutableTexture;
using tavix::testing::launch;
using tavix::testing::peakMemoryKiB;
using tavix::testing::Msg;
using tavix::testing::pixelsDiffering;
using tavix::testing::regionHas;
using tavix::testing::waitForExit;
using Connection = tavix::testing::ScriptedGameServer::Connection;

constexpr int kPlayer = 77;
constexpr int kGame = 7;  // the channels of the town's lobby list
constexpr int kBoss = 8;
// The test's own line in the client log once the server has the request to leave the lobby.
constexpr const char* kLeftTheLobby = "SERVER HAS LEAVE LOBBY";

bool gold(Color4B c) { return c.r > 200 && c.g > 170 && c.b < 130; }
using tavix::testing::parchment;
bool ink(Color4B c) { return c.r < 120 && c.g < 90 && c.b < 60; }
bool nightSky(Color4B c) { return c.r < 70 && c.g < 90 && c.b > 70 && c.b > c.r + 20; }
bool frostSky(Color4B c) { return c.b > 200 && c.g > 150 && c.r < 190 && c.b > c.r + 30; }
bool lampRed(Color4B c) { return c.r > 180 && c.g < 100 && c.b < 100; }
bool lampGreen(Color4B c) { return c.g > 160 && c.r < 150 && c.b < 150; }
bool magenta(Color4B c) { return c.r > 200 && c.g < 60 && c.b > 200; }
bool toastEdge(Color4B c) { return c.g > 100 && c.b > 100 && c.r < 90; }
bool cardBand(Color4B c) { return c.r > 90 && c.r < 170 && c.g < 60 && c.b < 50; }
bool choiceRed(Color4B c) { return c.r > 170 && c.g < 110 && c.b < 90; }
bool choiceBlue(Color4B c) { return c.b > 150 && c.r < 110; }

// The most memory (VmHWM) a client under the sanitizers may hold while it shows a room list: a
// list of a few rooms peaks near half of it; a lamp per claimed seat climbs past it within a
// minute and never stops.
constexpr std::int64_t kMemoryBoundKiB = 1024 * 1024;

struct Table {
    int number, players, seats, map, betType, bet;
    bool password, playing;
    std::string name;
};

Msg boardList(int channel, const std::vector<Table>& tables) {
    Msg m(7);
    m.i32(channel).i32(int(tables.size()));
    for (const auto& t : tables)
        m.i32(t.number).i32(t.players).boolean(t.password).i32(5).i32(t.map).boolean(t.playing).utf(t.name).i32(t.seats)
            .byte(std::int8_t(t.betType)).i32(t.bet);
    return m;
}

// The joined table: the owner Mira (or the player, for a table of his), then the player.
Msg joined(int channel, const Table& t, bool mine) {
    Msg m(104);
    m.byte(0).i32(channel).i32(t.number).i32(mine ? kPlayer : 9003).i32(t.map).utf(t.name).utf("").i32(t.seats)
        .i32(t.betType).i32(t.bet);
    if (!mine) m.i32(9003).utf("Mira").i64(2000).byte(0).utf("0").i32(12).boolean(true);
    m.i32(kPlayer).utf("alice").i64(1200).byte(1).utf("1").i32(12).boolean(false);
    return m;
}

// The teams the server sends everyone at the table right after a join: they seat the figures,
// Mira in team 0, the player in team 1 (alone at a table of his, in team 0).
Msg teams(int channel, const Table& t, bool mine) {
    if (mine) return tavix::testing::table::teamInfo(channel, t.number, {{kPlayer, 0, 1200, 0}});
    return tavix::testing::table::teamInfo(channel, t.number, {{9003, 0, 2000, 40}, {kPlayer, 1, 1200, 0}});
}

// The own character at level 12, holding one boss passport.
Msg characterWithPassport() {
    Msg m = tavix::testing::town::ownCharacter({kPlayer, 1, "alice", 12, 0, 1200});
    m.i32(501).i32(223).i32(4).utf("Passport").i32(2).i32(0).i32(0).boolean(false);
    for (int i = 0; i < 6; ++i) m.i32(0);                     // stats
    m.i32(0).i32(0).i32(0);                                   // level needed, cost, strengthened
    for (int i = 0; i < 6; ++i) m.i32(0);                     // extras
    m.i32(1).i32(223);                                        // count, original id
    return m;
}

const std::vector<Table> kGameTables = {
    {1, 2, 4, 1, 0, 0, false, false, tavix::testing::inTestLanguage("Sunrise Duel", "Đấu Bình Minh")},
    {2, 4, 4, 4, 0, 0, false, true, tavix::testing::inTestLanguage("Ember Arena", "Sàn Than Hồng")},
    {3, 1, 4, 3, 0, 0, true, false, tavix::testing::inTestLanguage("Moon Court", "Sân Trăng")},
    {4, 2, 4, 2, 1, 500, false, false, tavix::testing::inTestLanguage("Gold Rush", "Cơn Sốt Vàng")},
    {5, 1, 2, 5, 0, 300, false, false, tavix::testing::inTestLanguage("Stone Wager", "Cược Đá")},
};
const std::vector<Table> kBossTables = {{1, 2, 4, 7, 0, 0, false, false, tavix::testing::inTestLanguage("Dragon Hunt", "Săn Rồng")}};

class RoomsEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        // No screenshot is removed here: the two tests of this file may run at once, and each
        // removes a stale copy of its own pictures when it names them (KeptScreenshots::shot).
        fs::create_directories(artefacts_);
        // Only the maps of the stand-in world (each with its thumbnail): the cards are all this
        // test draws.
        tavix::testing::serveStandinFolders(resources_, root_.path() / "served", {"map", "thumb"});
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
    }

    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    // A player who has seen the first-run screen and the welcome, in the test's language.
    tavix::testing::ClientRoot root_{"rooms-e2e", resources_,
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
};

// Every room request as a line: its name and fields in wire order.
std::vector<std::string> roomRequests(std::vector<Message> requests) {
    std::vector<std::string> lines;
    for (auto& r : requests) {
        const int command = r.commandId();
        if (command == 7) {
            lines.push_back("board list " + std::to_string(r.readInt()));
        } else if (command == 15) {
            const int channel = r.readInt();
            lines.push_back("leave board " + std::to_string(channel) + " " + std::to_string(r.readInt()));
        } else if (command == 46 && !r.data().empty() && r.data()[0] == 24) {
            lines.push_back("passport");
        } else if (command == 104) {
            const int sub = r.readByte();
            if (sub == 0) {
                const int channel = r.readInt();
                const int board = r.readInt();
                lines.push_back("join " + std::to_string(channel) + " " + std::to_string(board) + " '" + r.readUTF() + "'");
            } else if (sub == 10) {
                const int channel = r.readInt();
                const int board = r.readInt();
                lines.push_back("password " + std::to_string(channel) + " " + std::to_string(board) + " '" + r.readUTF() + "'");
            } else if (sub == 32) {
                const int channel = r.readInt();
                const std::string name = r.readUTF();
                lines.push_back("create " + std::to_string(channel) + " '" + name + "' '" + r.readUTF() + "'");
            } else if (sub == 37) {
                lines.push_back("quick " + std::to_string(r.readInt()));
            } else if (sub == 47) {
                lines.push_back("leave lobby");
            }
        }
    }
    return lines;
}

TEST_F(RoomsEndToEndTest, FromTheArenaThroughTheGameListToTheBossListAndBack) {
    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    int gameLists = 0;
    server_.onRequest([this, &gameLists](Connection& connection, Message& request) {
        const auto data = request.data();
        const int command = request.commandId();
        const int sub = data.empty() ? -1 : data[0];
        if (command == 1) {
            connection.send(Msg(3).i32(kPlayer).utf("alice").utf("session-77"));
            connection.send(Msg(21).byte(1));
        } else if (command == 61) {
            connection.send(Msg(61).utf("alice").i32(12).i32(2500).i64(1200).i64(0).utf(""));
        } else if (command == 104 && sub == 27) {
            connection.send(characterWithPassport());
        } else if (command == 6) {
            connection.send(tavix::testing::town::lobbyList({{kGame, 100, 12, 0}, {kBoss, 100, 3, 1}}));
        } else if (auto answer = tavix::testing::town::loadChainAnswer(request, {kPlayer, 1, "alice", 12, 0, 1200})) {
            connection.send(*answer);
        } else if (command == 7) {
            const int channel = request.readInt();
            connection.send(boardList(channel, channel == kGame ? kGameTables : kBossTables));
            // Back at the list after making a room: Mira invites the player to her table.
            if (channel == kGame && ++gameLists == 3)
                connection.send(Msg(104).byte(44).utf("Mira").i32(kGame).i32(4).utf(tavix::testing::inTestLanguage("Gold Rush", "Cơn Sốt Vàng")).i32(12).byte(0));
        } else if (command == 104 && sub == 0) {
            request.readByte();
            const int channel = request.readInt();
            const int board = request.readInt();
            const std::string password = request.readUTF();
            if (board == 3 && password != "moon")
                connection.send(Msg(10).utf(tavix::testing::inTestLanguage("Wrong password.", "Sai mật khẩu.")));
            else {
                connection.send(joined(channel, kGameTables[std::size_t(board - 1)], false));
                connection.send(teams(channel, kGameTables[std::size_t(board - 1)], false));
            }
        } else if (command == 104 && sub == 32) {
            connection.send(Msg(104).byte(32).i32(9));
            const Table dragons{9, 0, 4, 1, 0, 0, true, false, "Dragons"};
            connection.send(joined(kGame, dragons, true));
            connection.send(teams(kGame, dragons, true));
        } else if (command == 104 && sub == 10) {
            connection.send(Msg(104).byte(10).byte(1).utf("ruby"));
        } else if (command == 46 && sub == 24) {
            connection.send(Msg(46).byte(24).byte(1).i32(223).i32(1));
        } else if (command == 104 && sub == 47) {
            root_.noteInClientLog(kLeftTheLobby);  // nothing answers it: the script waits for this
        }
    });

    // The server is awaited with until (a request nothing answers by the server's own line, so
    // the client ends no sooner than the server has it); the few frames of a wait let the
    // client's own pop-ins and scene changes end.
    std::ofstream(root_.path() / "script.txt")
        << "until RESOURCES UP TO DATE\nwait 60\n"
        << tavix::testing::typeLogin("alice", "secret")
        << "until SC_SYS_LOBBY_LIST\nwait 40\n"
        // The arena: the quick-play choice, then the list.
        << "tap 175 120\nwait 40\n"
        << "screenshot " << shot("choice.png") << "\n"
        << "tap 343 162\n"
        << "until SC_BOARD_LIST\nwait 20\n"
        << "screenshot " << shot("list.png") << "\n"
        // The room in battle: a toast, no request.
        << "tap 229 142\nwait 10\n"
        << "screenshot " << shot("in_battle.png") << "\n"
        // The locked room: its prompt opens with its one field ready for typing, and one Escape
        // closes it. Then a wrong password, refused; then the right one; Return in the field is
        // the dialog's OK.
        << "tap 363 142\nwait 30\nkey escape\nwait 20\n"
        << "screenshot " << shot("escaped.png") << "\n"
        << "tap 363 142\nwait 30\n"
        << "type sun\nkey return\n"
        << "until SC_SYSTEM_ERROR_MESSAGE\nwait 10\n"
        << "screenshot " << shot("refused.png") << "\n"
        << "tap 240 146\nwait 20\nkey backspace\nkey backspace\nkey backspace\ntype moon\nkey return\n"
        // The request, then the answer; the teams that follow seat the figures.
        << "until CS_JOIN_BOARD\nuntil SC_JOIN_BOARD\nuntil SC_TEAM_INFOR\nwait 20\n"
        << "screenshot " << shot("joined.png") << "\n"
        // Back to the list, and a room of the player's own with a password.
        << "tap 24 20\nuntil SC_BOARD_LIST\nwait 20\n"
        << "tap 185 301\nwait 30\n"
        << "tap 240 121\nwait 20\ntype Dragons\nkey return\ntype ruby\n"  // Return moves on to the password
        << "screenshot " << shot("create.png") << "\n"
        << "key return\n"  // the last field: OK
        << "until CS_SET_PASSWORD\nwait 20\n"
        << "screenshot " << shot("created.png") << "\n"
        // Back to the list: an invitation comes, and is accepted.
        << "tap 24 20\nuntil SC_INVITE_JOIN_ROOM\nwait 30\n"
        << "screenshot " << shot("invited.png") << "\n"
        << "tap 307 185\n"
        << "until CS_JOIN_BOARD\nuntil SC_JOIN_BOARD\nwait 20\n"
        // Back to the list, back to the town; the boss gate and its list.
        << "tap 24 20\nuntil SC_BOARD_LIST\nwait 20\n"
        << "tap 24 20\nuntil " << kLeftTheLobby << "\nwait 40\n"
        << "tap 79 240\nwait 30\n"
        << "screenshot " << shot("gate.png") << "\n"
        << "tap 249 253\n"
        << "until SC_CHECK_PASSPORT\nuntil SC_BOARD_LIST\nwait 30\n"
        << "screenshot " << shot("boss_choice.png") << "\n"
        << "tap 343 162\nuntil SC_BOARD_LIST\nwait 20\n"
        << "screenshot " << shot("boss_list.png") << "\n"
        << "tap 24 20\nuntil " << kLeftTheLobby << "\nwait 40\n"
        << "screenshot " << shot("town.png") << "\n";

    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment()});
    ASSERT_GT(client, 0);
    ASSERT_EQ(waitForExit(client, std::chrono::seconds(300)), 0);
    EXPECT_TRUE(server_.mismatches().empty());

    // The screens, as the player saw them.
    const auto choice = load("choice.png"), list = load("list.png"), inBattle = load("in_battle.png"),
               escaped = load("escaped.png"), refused = load("refused.png"), joinedTable = load("joined.png"),
               invited = load("invited.png"), bossChoice = load("boss_choice.png"), bossList = load("boss_list.png"),
               town = load("town.png");
    ASSERT_TRUE(choice && list && inBattle && escaped && refused && joinedTable && invited && bossChoice && bossList &&
                town);

    // From the town, the choice between playing at once and choosing a room.
    EXPECT_TRUE(regionHas(*choice, 60, 80, 150, 150, choiceRed) && regionHas(*choice, 270, 80, 150, 150, choiceBlue));
    // Its title band names the place: the arena, or the boss gate.
    using tavix::testing::inTestLanguage;
    EXPECT_TRUE(tavix::testing::showsText(shot("choice.png"), inTestLanguage("Arena", "Đấu trường"), {38, 22, 404, 40}));
    EXPECT_TRUE(tavix::testing::showsText(shot("boss_choice.png"), inTestLanguage("Boss gate", "Cổng săn boss"), {38, 22, 404, 40}));

    // The cards (the first one's thumbnail at 45, 87 on screen): the thumbnails are the downloaded maps (the first one's night sky, the locked
    // table's frosty one), inside their rounded corners, never the lookup's placeholder.
    EXPECT_TRUE(regionHas(*list, 46, 88, 98, 58, nightSky)) << "the first table's map";
    EXPECT_TRUE(regionHas(*list, 314, 88, 98, 58, frostSky)) << "the locked table's map";
    EXPECT_FALSE(regionHas(*list, 30, 42, 400, 200, magenta));
    EXPECT_FALSE(nightSky(list->pixelAt(45, 87))) << "the thumbnail's corner is cut round";
    EXPECT_TRUE(nightSky(list->pixelAt(50, 92)));
    // Seat lamps red for the players, green for the free seats; the table in battle's red lamp;
    // the lock over the locked table.
    EXPECT_TRUE(regionHas(*list, 30, 231, 130, 14, lampRed) && regionHas(*list, 30, 231, 130, 14, lampGreen));
    EXPECT_TRUE(regionHas(*list, 176, 163, 24, 24, lampRed));
    EXPECT_FALSE(regionHas(*list, 42, 163, 24, 24, lampRed)) << "the first table waits: its lamp is green";
    EXPECT_TRUE(regionHas(*list, 347, 101, 32, 32, gold)) << "the lock";

    // The table in battle: its toast and nothing sent; the refused password: its toast over the
    // prompt, which stays.
    EXPECT_TRUE(regionHas(*inBattle, 30, 235, 420, 40, toastEdge));
    EXPECT_FALSE(regionHas(*list, 30, 235, 420, 40, toastEdge));
    EXPECT_TRUE(regionHas(*refused, 60, 90, 40, 40, parchment));
    // The prompt's one Escape: the list again, the first card's night sky where its paper was.
    EXPECT_FALSE(regionHas(*escaped, 60, 90, 40, 40, parchment)) << "closed by one press";
    EXPECT_TRUE(regionHas(*escaped, 46, 88, 98, 58, nightSky));
    EXPECT_TRUE(regionHas(*refused, 30, 230, 420, 45, toastEdge));

    // The table joined: its waiting room, with the ready button in the middle.
    EXPECT_TRUE(regionHas(*joinedTable, 200, 200, 80, 70, gold));

    // The invitation: its paper, the dark text and the gold OK.
    EXPECT_TRUE(regionHas(*invited, 50, 65, 60, 40, parchment));
    EXPECT_TRUE(regionHas(*invited, 70, 100, 340, 30, ink));
    EXPECT_TRUE(regionHas(*invited, 260, 175, 95, 20, gold));

    // The boss gate's list: its choice first, then its one table and no bet.
    EXPECT_TRUE(regionHas(*bossChoice, 60, 80, 150, 150, choiceRed) && regionHas(*bossChoice, 270, 80, 150, 150, choiceBlue));
    EXPECT_TRUE(regionHas(*bossList, 46, 88, 98, 58, nightSky));
    EXPECT_TRUE(regionHas(*list, 172, 52, 110, 16, cardBand)) << "the game list's second card";
    EXPECT_FALSE(regionHas(*bossList, 172, 52, 110, 16, cardBand)) << "the boss list has one";

    // Back in the town: no curtain, no frame of the list.
    EXPECT_TRUE(regionHas(*list, 22, 100, 16, 100, lampRed));
    EXPECT_FALSE(regionHas(*town, 22, 100, 16, 100, [](Color4B c) { return c.r > 140 && c.g < 60 && c.b < 70; }));

    // Every room request, field by field, in order: nothing for the table in battle.
    EXPECT_EQ(roomRequests(server_.requests()), (std::vector<std::string>{
                                                    "board list 7",
                                                    "join 7 3 'sun'",
                                                    "join 7 3 'moon'",
                                                    "leave board 7 3",
                                                    "board list 7",
                                                    "create 7 'Dragons' 'ruby'",
                                                    "password 7 9 'ruby'",
                                                    "leave board 7 9",
                                                    "board list 7",
                                                    "join 7 4 ''",
                                                    "leave board 7 4",
                                                    "board list 7",
                                                    "leave lobby",
                                                    "passport",
                                                    "board list 8",
                                                    "board list 8",
                                                    "leave lobby",
                                                }));
}

TEST_F(RoomsEndToEndTest, TheWheelMovesTheCardRowAndItSpringsBackFromItsStart) {
    const tavix::testing::road::Town town{kPlayer, "alice", kGame, kBoss, 1, {}};
    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    server_.onRequest([&town](Connection& connection, Message& request) {
        if (request.commandId() == 7)  // only the game channel's list is asked for
            connection.send(boardList(kGame, kGameTables));
        else
            tavix::testing::road::townAnswer(town, connection, request);
    });
    // Three notches towards the player move the row 120 points on at once; six back move it
    // past its start, from where it springs back.
    std::ofstream(root_.path() / "script.txt")
        << tavix::testing::road::toTheTown() << "tap 175 120\nwait 40\ntap 343 162\nuntil SC_BOARD_LIST\nwait 20\n"
        << "screenshot " << shot("wheel_list.png") << "\n"
        << "wheel 240 140 0 -3\n"
        << "screenshot " << shot("wheel_on.png") << "\n"
        << "wheel 240 140 0 6\nwait 60\n"
        << "screenshot " << shot("wheel_back.png") << "\n";
    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment()});
    ASSERT_GT(client, 0);
    ASSERT_EQ(waitForExit(client, std::chrono::seconds(300)), 0);
    EXPECT_TRUE(server_.mismatches().empty());

    const auto list = load("wheel_list.png"), on = load("wheel_on.png"), back = load("wheel_back.png");
    ASSERT_TRUE(list && on && back);
    // The locked table's frosty thumbnail (third card, at 314 on screen) stands 120 points further left.
    EXPECT_TRUE(regionHas(*list, 316, 90, 94, 54, frostSky));
    EXPECT_FALSE(regionHas(*list, 196, 90, 94, 54, frostSky));
    EXPECT_TRUE(regionHas(*on, 196, 90, 94, 54, frostSky));
    EXPECT_FALSE(regionHas(*on, 46, 88, 98, 58, nightSky)) << "the first card went past the row's edge";
    // Back at the start, just as before.
    EXPECT_TRUE(regionHas(*back, 46, 88, 98, 58, nightSky));
    EXPECT_LT(pixelsDiffering(*list, *back, 30, 42, 420, 200), 20);
}

// A room list whose rooms claim 2,147,483,647 seats and 1,000,000,000 players: the cards draw the
// lamps that fit on them, the client's memory stays within a bound while it shows the list, and
// the player goes on to join the table beside them.
TEST_F(RoomsEndToEndTest, ARoomOfTwoBillionSeatsLeavesTheListUsableAndTheMemoryBounded) {
    const std::vector<Table> lying = {
        {1, 1, INT_MAX, 1, 0, 0, false, false, "Endless Hall"},
        {2, 1000000000, 4, 4, 0, 0, false, false, "Crowd"},
        {3, 1, 4, 3, 0, 0, false, false, "Quiet Corner"},
    };
    std::atomic<pid_t> clientPid{-1};
    std::atomic<std::int64_t> peakAtJoin{-1};
    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    server_.onRequest([&](Connection& connection, Message& request) {
        const auto data = request.data();
        const int command = request.commandId();
        const int sub = data.empty() ? -1 : data[0];
        if (command == 1) {
            connection.send(Msg(3).i32(kPlayer).utf("alice").utf("session-77"));
            connection.send(Msg(21).byte(1));
        } else if (command == 61) {
            connection.send(Msg(61).utf("alice").i32(12).i32(2500).i64(1200).i64(0).utf(""));
        } else if (command == 6) {
            connection.send(tavix::testing::town::lobbyList({{kGame, 100, 12, 0}, {kBoss, 100, 3, 1}}));
        } else if (auto answer = tavix::testing::town::loadChainAnswer(request, {kPlayer, 1, "alice", 12, 0, 1200})) {
            connection.send(*answer);
        } else if (command == 7) {
            connection.send(boardList(request.readInt(), lying));
        } else if (command == 104 && sub == 0) {
            // The player has seen the list and touched the third card: the client answered.
            if (const auto peak = peakMemoryKiB(clientPid.load())) peakAtJoin = *peak;
            request.readByte();
            const int channel = request.readInt();
            const int board = request.readInt();
            connection.send(joined(channel, lying[std::size_t(board - 1)], false));
            connection.send(teams(channel, lying[std::size_t(board - 1)], false));
        }
    });

    std::ofstream(root_.path() / "script.txt")
        << "until RESOURCES UP TO DATE\nwait 60\n"
        << tavix::testing::typeLogin("alice", "secret")
        << "until SC_SYS_LOBBY_LIST\nwait 40\n"
        << "tap 175 120\nwait 40\n"
        << "tap 343 162\n"
        << "until SC_BOARD_LIST\nwait 20\n"
        << "screenshot " << shot("lying_list.png") << "\n"
        << "tap 363 142\n"
        << "until CS_JOIN_BOARD\nuntil SC_JOIN_BOARD\nuntil SC_TEAM_INFOR\nwait 20\n"
        << "screenshot " << shot("lying_joined.png") << "\n";

    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment()});
    ASSERT_GT(client, 0);
    clientPid = client;
    ASSERT_EQ(waitForExit(client, std::chrono::seconds(300)), 0);
    EXPECT_TRUE(server_.mismatches().empty());

    // The list was shown and the join asked for the third table: the frame loop went on.
    EXPECT_EQ(roomRequests(server_.requests()), (std::vector<std::string>{"board list 7", "join 7 3 ''"}));
    // The most the client held up to the join: about what a plain list takes, far from the
    // gigabytes a lamp per claimed seat would take.
    ASSERT_GE(peakAtJoin.load(), 0) << "the client's memory was read at the join";
    EXPECT_LT(peakAtJoin.load(), kMemoryBoundKiB) << "KiB at the join";

    const auto list = load("lying_list.png"), joinedTable = load("lying_joined.png");
    ASSERT_TRUE(list && joinedTable);
    // The claimed seats: a row of lamps on each card, red for the one player and green beyond
    // him on the first, red only on the second.
    EXPECT_TRUE(regionHas(*list, 30, 231, 130, 14, lampRed) && regionHas(*list, 30, 231, 130, 14, lampGreen));
    EXPECT_TRUE(regionHas(*list, 164, 231, 130, 14, lampRed));
    EXPECT_FALSE(regionHas(*list, 164, 231, 130, 14, lampGreen));
    // The third table joined: its waiting room with the ready button.
    EXPECT_TRUE(regionHas(*joinedTable, 200, 200, 80, 70, gold));
}

}  // namespace
