// The waiting rooms played end to end: the real executable headless with an input script against
// the scripted game server. A guest at Mira's table sees both dressed figures at their seats
// (their downloaded clothes, not the placeholder), gets ready, reads Mira's bubble and her card;
// Mira leaves and the player owns the table: alone he may not start; the map chooser, a newcomer,
// the room settings (no name or password past its limit, whatever one insertion brings), the
// start and the battle's end back at the table; a kick; then the boss gate's table, where the
// owner starts alone, loses (his one row on the board marked lost) and goes back to the town.
// Every room request is checked field by field and the screenshots are probed.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/LayoutShots.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/KeptScreenshots.h"
#include "support/LayoutCheck.h"
#include "support/ResourceFolder.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"
#include "support/TableMessages.h"
#include "support/TownRoad.h"
#include "support/TownMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace road = tavix::testing::road;
namespace table = tavix::testing::table;
using tavix::Message;
using tavix::platform::Color4B;
using tavix::platform::MutableTexture;
using tavix::testing::launch;
using tavix::testing::Msg;
using tavix::testing::regionHas;
using tavix::testing::waitForExit;
using Connection = tavix::testing::ScriptedGameServer::Connection;

constexpr int kMe = 77;
constexpr int kMira = 9003;
constexpr int kBao = 9001;
constexpr int kGame = 7;  // the channels of the town's lobby list
constexpr int kBoss = 8;
constexpr int kTable = 1;
// The test's own line in the client log once the server has the request to leave the lobby.
constexpr const char* kLeftTheLobby = "SERVER HAS LEAVE LOBBY";

// Colours of the downloaded clothes: Mira's flame gown and the player's sea jacket.
bool flame(Color4B c) { return c.r > 170 && c.g < 110 && c.b < 80; }
bool sea(Color4B c) { return c.g > 100 && c.b > 100 && c.r < 80; }
bool gold(Color4B c) { return c.r > 200 && c.g > 170 && c.b < 140; }
bool tick(Color4B c) { return c.g > 170 && c.r < 110 && c.b < 110; }       // the ready mark
using tavix::testing::parchment;
bool toastEdge(Color4B c) { return c.g > 100 && c.b > 100 && c.r < 90; }
bool desert(Color4B c) { return c.r > 110 && c.g > 70 && c.b < c.r - 30; }  // the desert map behind the table

const std::vector<table::MapEntry> kMaps = {{1, tavix::testing::worldText("Green Valley"), 0}, {2, tavix::testing::worldText("Desert Ruins"), 0}, {3, tavix::testing::worldText("Frozen Peaks"), 3}};

class WaitingRoomsEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        fs::create_directories(artefacts_);
        for (const char* name : {"guest.png", "ready.png", "card.png", "alone.png", "map.png", "settings.png",
                                 "back_from_battle.png", "boss.png", "boss_lost.png", "town.png"})
            fs::remove(artefacts_ / name);
        // The stand-in world's items (their pictures of every kind), maps, map icons and thumbnails.
        tavix::testing::serveStandinFolders(resources_, root_.path() / "served", {"character1", "text1", "shop", "demo", "map", "mapicon", "thumb"});
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
    }

    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    tavix::testing::ClientRoot root_{"waiting-e2e", resources_,
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
    road::Town town_{kMe, "alice", kGame, kBoss, kTable, {}};
};

// Every waiting-room request as a line: its name and fields in wire order.
std::vector<std::string> tableRequests(std::vector<Message> requests) {
    std::vector<std::string> lines;
    const auto at = [](Message& r) {
        const int channel = r.readInt();
        return std::to_string(channel) + " " + std::to_string(r.readInt());
    };
    for (auto& r : requests) {
        const int command = r.commandId();
        if (command == 108) {
            const std::string where = at(r);
            lines.push_back("ready " + where + (r.readBool() ? " yes" : " no"));
        } else if (command == 15) {
            lines.push_back("leave board " + at(r));
        } else if (command == 11) {
            const std::string where = at(r);
            lines.push_back("kick " + where + " " + std::to_string(r.readInt()));
        } else if (command == 104) {
            const int sub = r.readByte();
            if (sub == 0) {
                const std::string where = at(r);
                lines.push_back("join " + where + " '" + r.readUTF() + "'");
            } else if (sub == 1) {
                lines.push_back("start " + at(r));
            } else if (sub == 7) {
                const std::string where = at(r);
                lines.push_back("seats " + where + " " + std::to_string(r.readByte()));
            } else if (sub == 17) {
                lines.push_back("change team " + at(r));
            } else if (sub == 25) {
                lines.push_back("map list " + std::to_string(r.readInt()));
            } else if (sub == 26) {
                const std::string where = at(r);
                lines.push_back("choose map " + where + " " + std::to_string(r.readInt()));
            } else if (sub == 38) {
                lines.push_back("user info " + std::to_string(r.readInt()));
            } else if (sub == 10) {
                const std::string where = at(r);
                lines.push_back("password " + where + " '" + r.readUTF() + "'");
            } else if (sub == 40) {
                const std::string where = at(r);
                lines.push_back("room name " + where + " '" + r.readUTF() + "'");
            } else if (sub == 47) {
                lines.push_back("leave lobby");
            }
        }
    }
    return lines;
}

TEST_F(WaitingRoomsEndToEndTest, AGuestsTableTheOwnersToolsABattleAKickAndTheBossTable) {
    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    int readyNo = 0;
    server_.onRequest([this, &readyNo](Connection& c, Message& request) {
        const auto data = request.data();
        const int command = request.commandId();
        const int sub = data.empty() ? -1 : data[0];
        if (road::townAnswer(town_, c, request)) {
            // the login road, the town's load chain, the channels' lists, the passport
        } else if (command == 104 && sub == 0) {
            request.readByte();
            const int channel = request.readInt();
            const table::Seated alice{kMe, "alice", 1200, 1, "1_1_43_3_13", 12, false};
            if (channel == kGame) {
                c.send(table::joinAnswer({kGame, kTable, kMira, 1, tavix::testing::inTestLanguage("Sunrise Duel", "Đấu Bình Minh"), "", 4, 0, 0},
                                         {{kMira, "Mira", 2000, 0, "0_1_38_3_14", 12, true}, alice}));
                c.send(table::teamInfo(kGame, kTable, {{kMira, 0, 2000, 40}, {kMe, 1, 1200, 0}}));
            } else {
                c.send(table::joinAnswer({kBoss, kTable, kMe, 7, tavix::testing::inTestLanguage("Dragon Hunt", "Săn Rồng"), "", 4, 0, 0}, {alice}));
                c.send(table::teamInfo(kBoss, kTable, {{kMe, 0, 1200, 0}}));
            }
        } else if (command == 104 && sub == 25) {
            request.readByte();
            c.send(request.readInt() == 0 ? table::mapList(0, kMaps) : table::mapList(1, {{7, tavix::testing::worldText("Dragon Gate"), 5}}));
        } else if (command == 108) {
            request.readInt();
            request.readInt();
            const bool ready = request.readBool() != 0;
            c.send(table::ready(kMe, ready));
            if (ready) c.send(table::chat(kGame, kTable, kMira, tavix::testing::inTestLanguage("Good luck out there!", "Chúc may mắn nhé!")));
            // The guest's second "not ready" (his tap after the card): Mira leaves him the table.
            if (!ready && ++readyNo == 2) {
                c.send(table::someoneLeft(kMira, kMe));
                c.send(table::teamInfo(kGame, kTable, {{kMe, 1, 1200, 0}}));
            }
        } else if (command == 104 && sub == 38) {
            c.send(table::userInfo({kMira, "Mira", 0, 12, 40, 2000, 140, 90, 1100, 100, 75, 35, 30, 20, 1, 60.0f, 12}));
        } else if (command == 104 && sub == 26) {
            // The new map, then Bao sits down in team 0 and gets ready.
            c.send(table::chosenMap(kGame, kTable, kMaps[1]));
            c.send(table::someoneJoined(0, {kBao, "Bao", 1600, 1, "1_1_37_3_13_0_82", 8, false}));
            c.send(table::teamInfo(kGame, kTable, {{kMe, 1, 1200, 0}, {kBao, 0, 1600, 25}}));
            c.send(table::ready(kBao, true));
        } else if (command == 104 && sub == 40) {
            request.readByte();
            request.readInt();
            request.readInt();
            c.send(table::roomName(true, request.readUTF()));
        } else if (command == 104 && sub == 10) {
            request.readByte();
            request.readInt();
            request.readInt();
            c.send(table::password(true, request.readUTF()));
        } else if (command == 104 && sub == 47) {
            root_.noteInClientLog(kLeftTheLobby);  // nothing answers it: the script waits for this
        } else if (command == 104 && sub == 7) {
            c.send(table::seatCount(true, 2));
        } else if (command == 104 && sub == 1) {
            request.readByte();
            const int channel = request.readInt();
            c.send(table::start(channel, kTable, kMe));
            // A normal battle the player's team wins; the boss battle he loses.
            if (channel == kGame) {
                c.send(table::finish(kGame, kTable, 1, {table::row(kMe, 12, 1250, 50, 20)}, {table::row(kBao, 8, 1600, 0, 5)}));
            } else {
                c.send(table::finish(kBoss, kTable, 1, {}, {table::row(kMe, 12, 1200, 0, 5)}));
            }
        } else if (command == 11) {
            c.send(table::kick(kGame, kTable, kBao));
            c.send(table::someoneLeft(kBao, kMe));
            c.send(table::teamInfo(kGame, kTable, {{kMe, 1, 1250, 0}}));
        }
    });

    // The server is awaited with until (a request nothing answers by the server's own line, so
    // the client ends no sooner than the server has it); the few frames of a wait let the
    // client's own pop-ins, slides and fades end.
    std::ofstream(root_.path() / "script.txt")
        << road::toTheTown()
        // The arena, its list, the first table.
        << "tap 175 120\nwait 40\ntap 343 162\nuntil SC_BOARD_LIST\nwait 20\n"
        << "tap 95 142\n"
        << "until SC_TEAM_INFOR\nuntil SC_GET_LIST_MAP\n"
        << "screenshot " << shot("guest.png") << "\n"
        // Ready: the mark comes back with the server's answer, and Mira says something.
        << "tap 240 235\nuntil SC_SYS_CHAT_ROOM\n"
        << "screenshot " << shot("ready.png") << "\n"
        // Mira's menu, her card (its menu's pop-in, the card's slide).
        << "tap 60 200\nwait 20\ntap 70 176\nuntil SC_USER_INFO\nwait 20\n"
        << "screenshot " << shot("card.png") << "\n"
        // Not ready again: Mira leaves, the player owns the table, alone: no start.
        << "tap 240 235\nuntil SC_SOMEONE_LEAVE_BOARD\nuntil SC_TEAM_INFOR\n"
        << "tap 240 235\nwait 10\n"
        << "screenshot " << shot("alone.png") << "\n"
        // The map chooser: the desert map; its fade, then Bao arrives.
        << "tap 195 40\nwait 10\ntap 76 222\ntap 20 20\nuntil SC_CHOOSE_MAP\nuntil SC_READY\nwait 40\n"
        << "screenshot " << shot("map.png") << "\n"
        // The room settings: a new name (a word that would take it past 15 characters at once
        // puts nothing in), a password (five more at once would make ten: nothing), then two
        // seats (the dialog's pop-in and lift).
        << "tap 425 21\nwait 20\ntap 200 118\nwait 20\n"
        << "key backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
        << "key backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
        << "type Dragons\ntype  of the North\nkey return\nwait 20\ntap 368 118\nuntil SC_ROOM_NAME\n"
        << "tap 425 21\nwait 20\ntap 200 153\nwait 20\ntype abcde\ntype fghij\nkey return\nuntil SC_SET_PASSWORD\n"
        << "tap 425 21\nwait 20\n"
        << "screenshot " << shot("settings.png") << "\n"
        << "tap 181 196\nuntil SC_SET_MAX_PLAYER\ntap 20 300\nwait 20\n"
        // Two against one... no: one against one, both ready: the start, the battle, its end,
        // and back at the table two seconds later, under the result board for its 3 s.
        << "tap 240 235\nuntil SC_FINISH_GAME\nuntil RESULT BOARD CLOSED\n"
        << "screenshot " << shot("back_from_battle.png") << "\n"
        // Bao is kicked from his menu.
        << "tap 60 200\nwait 20\ntap 70 88\nwait 20\ntap 307 185\nuntil SC_SOMEONE_LEAVE_BOARD\nuntil SC_TEAM_INFOR\n"
        // Back to the list, back to the town; the boss gate and its table.
        << "tap 24 22\nuntil SC_BOARD_LIST\nwait 20\n"
        << "tap 24 20\nuntil " << kLeftTheLobby << "\nwait 40\n"
        << "tap 79 240\nwait 30\ntap 249 253\nuntil SC_CHECK_PASSPORT\nuntil SC_BOARD_LIST\nwait 30\n"
        << "tap 343 162\nuntil SC_BOARD_LIST\nwait 20\ntap 95 142\n"
        << "until SC_TEAM_INFOR\nuntil SC_GET_LIST_MAP\n"
        << "screenshot " << shot("boss.png") << "\n"
        // The owner starts alone, loses (the board says so, for its seconds, which stand still
        // while the client settles for the line), and goes back to the town.
        << "tap 420 235\nuntil SC_FINISH_GAME\nuntil RESULT BOARD SHOWN\n"
        << "screenshot " << shot("boss_lost.png") << "\n"
        << "until " << kLeftTheLobby << "\nwait 40\n"
        << "screenshot " << shot("town.png") << "\n";

    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment()});
    ASSERT_GT(client, 0);
    ASSERT_EQ(waitForExit(client, std::chrono::seconds(300)), 0);
    EXPECT_TRUE(server_.mismatches().empty());

    const auto guest = load("guest.png"), ready = load("ready.png"), card = load("card.png"), alone = load("alone.png"),
               map = load("map.png"), settings = load("settings.png"), back = load("back_from_battle.png"),
               boss = load("boss.png"), town = load("town.png"), bossLost = load("boss_lost.png");
    ASSERT_TRUE(guest && ready && card && alone && map && settings && back && boss && town && bossLost);

    // Both dressed figures at their seats: Mira's flame gown at the left, the sea jacket at the
    // right, downloaded pictures rather than the placeholder.
    EXPECT_TRUE(regionHas(*guest, 20, 200, 90, 80, flame)) << "Mira at seat 0";
    EXPECT_FALSE(regionHas(*guest, 20, 200, 90, 80, sea));
    EXPECT_TRUE(regionHas(*guest, 270, 200, 90, 80, sea)) << "the player at seat 2";
    EXPECT_TRUE(regionHas(*guest, 200, 200, 80, 70, gold)) << "the ready button";
    // Ready: the mark over the player's figure and Mira's bubble.
    EXPECT_FALSE(regionHas(*guest, 292, 214, 24, 22, tick));
    EXPECT_TRUE(regionHas(*ready, 292, 214, 24, 22, tick));
    EXPECT_TRUE(regionHas(*ready, 50, 95, 100, 30, parchment)) << "Mira's bubble, below the button bar";
    // Mira's card risen from the bottom.
    EXPECT_TRUE(regionHas(*card, 20, 200, 150, 110, parchment));
    // Alone at his own table: the refusal's toast.
    EXPECT_TRUE(regionHas(*alone, 30, 230, 420, 45, toastEdge));
    // The desert behind the table, and Bao beside the player (right of a bubble of the table's).
    EXPECT_TRUE(regionHas(*map, 165, 100, 165, 60, desert));
    EXPECT_FALSE(regionHas(*alone, 165, 100, 165, 60, desert));
    // The settings dialog's paper; the table again after the battle.
    EXPECT_TRUE(regionHas(*settings, 60, 60, 60, 40, parchment));
    EXPECT_TRUE(regionHas(*back, 270, 200, 90, 80, sea));
    // The lost boss battle's board: the player's one row, with the red mark of a lost battle where
    // a winner's cup would stand.
    EXPECT_TRUE(regionHas(*bossLost, 26, 29, 18, 18, flame)) << "the lost mark on the player's row";
    // The boss table: the player's start button at the right.
    EXPECT_TRUE(regionHas(*boss, 380, 200, 80, 70, gold));
    EXPECT_TRUE(regionHas(*boss, 20, 200, 90, 80, sea)) << "the player at the boss table's first seat";

    EXPECT_EQ(tableRequests(server_.requests()), (std::vector<std::string>{
                                                     "join 7 1 ''",
                                                     "map list 0",
                                                     "ready 7 1 no",
                                                     "ready 7 1 yes",
                                                     "user info 9003",
                                                     "ready 7 1 no",
                                                     "ready 7 1 no",  // the new owner's
                                                     "choose map 7 1 2",
                                                     "room name 7 1 'Dragons'",
                                                     "password 7 1 'abcde'",
                                                     "seats 7 1 2",
                                                     "start 7 1",
                                                     "ready 7 1 no",  // back at the table
                                                     "kick 7 1 9001",
                                                     "ready 7 1 no",  // the owner's, after the departure
                                                     "leave board 7 1",
                                                     "leave lobby",
                                                     "join 8 1 ''",
                                                     "map list 1",
                                                     "ready 8 1 no",
                                                     "start 8 1",
                                                     "ready 8 1 no",  // back at the boss table
                                                     "leave lobby",   // the loser goes to the town
                                                 }));
}

}  // namespace
