// The battle played end to end: the real executable headless with an input script against the
// scripted game server. A guest at Bruno's table gets ready; the start brings both fighters
// onto the table's map, the client says it has loaded (checked byte for byte), and Bruno's
// turn is replayed: his walk, his shot with its crater at the server's explosion point and the
// player's shorter bar, though the server sends the next turn and the finish right behind the
// shot; then they take the player back to the table, and the client sent nothing during Bruno's
// turn. A second run at the boss gate's table reads
// the stage's story for a while with the keys and still fires on the first turn, which begins
// only once the story is closed. Closing the window in a battle asks whether to leave it. On the
// desktop, Ctrl+wheel zooms the field.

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
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace fight = tavix::testing::fight;
namespace road = tavix::testing::road;
namespace table = tavix::testing::table;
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
constexpr int kBoss = 9800;
constexpr int kGame = 7;  // the channels of the town's lobby list
constexpr int kBossChannel = 8;
constexpr int kTable = 1;
// The table's map: the desert's terrain (layer 10) lowered 150 points on a map the size of the
// screen, so the camera never moves and map points are screen points (y up).
constexpr int kMapWidth = 480, kMapHeight = 320, kTerrainDrop = -150;
constexpr float kMyX = 100, kBrunoX = 380, kBlastX = 230;
constexpr int kDamage = 300;

bool barFill(Color4B c) { return c.g > 180 && c.r < 170 && c.b < 110; }  // the bar's green to yellow-green
bool sky(Color4B c) { return c.r >= 250 && c.g >= 175 && c.b >= 115; }  // the evening sky; the sand is darker
bool storyText(Color4B c) { return c.r < 70 && c.g > 60 && c.g < 130 && c.b > 70 && c.b < 140; }
bool gold(Color4B c) { return c.r > 200 && c.g > 170 && c.b < 140; }
bool fireRed(Color4B c) { return c.r > 170 && c.g < 110 && c.b < 110; }
bool parchment(Color4B c) { return c.r > 200 && c.g > 170 && c.b > 110 && c.b < 200; }

class BattleEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        fs::create_directories(artefacts_);
        // The stand-in world's items, maps and their layers and collision files.
        tavix::testing::serveStandinFolders(resources_, root_.path() / "served", {"character1", "text1", "shop", "demo", "map", "mapicon", "thumb", "object"});
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
    }

    static bool townAnswer(Connection& c, Message& request) { return road::townAnswer(town(), c, request); }
    // The duel table's join (Bruno, the owner and ready, and alice in the other team, on the
    // desert map) and its map list; false for any other request.
    static bool duelTableAnswer(Connection& c, int command, int sub) {
        if (command == 104 && sub == 0) {
            c.send(table::joinAnswer({kGame, kTable, kBruno, 2, tavix::testing::inTestLanguage("Sunrise Duel", "Đấu Bình Minh"), "", 4, 0, 0},
                                     {{kBruno, "Bruno", 2000, 1, "1_1_38_3_14", 12, true},
                                      {kMe, "alice", 1200, 1, "1_1_43_3_13", 12, false}}));
            c.send(table::teamInfo(kGame, kTable, {{kBruno, 0, 2000, 40}, {kMe, 1, 1200, 0}}));
            c.send(table::chosenMap(kGame, kTable, {2, tavix::testing::worldText("Desert Ruins"), 0}, kMapWidth, kMapHeight,
                                    {{9, 0, 0, -1}, {10, 0, kTerrainDrop, 0}}));
            return true;
        }
        if (command == 104 && sub == 25) {
            c.send(table::mapList(0, {{1, tavix::testing::worldText("Green Valley"), 0}, {2, tavix::testing::worldText("Desert Ruins"), 0}}));
            return true;
        }
        return false;
    }
    // The duel's table, its start once the player is ready (Bruno's turn first, Bruno at the
    // right) and every player loaded at the done-loading request; false for any other request.
    bool duelAnswer(Connection& c, Message& request) {
        const auto data = request.data();
        const int command = request.commandId();
        const int sub = data.empty() ? -1 : data[0];
        if (duelTableAnswer(c, command, sub)) return true;
        if (command == 104 && sub == 30) {
            c.send(fight::doneLoading());
            return true;
        }
        if (command != 108) return false;
        request.readInt();
        request.readInt();
        const bool ready = request.readBool() != 0;
        c.send(table::ready(kMe, ready));
        if (!ready) return true;
        fight::Settings settings;
        settings.whoFire = kBruno;
        fight::Fighter me, bruno;
        me.id = kMe, me.x = kMyX, me.y = ground_.restAt(kMyX, kMapHeight);
        bruno.id = kBruno, bruno.x = kBrunoX, bruno.y = ground_.restAt(kBrunoX, kMapHeight);
        c.send(fight::start(kGame, kTable, settings, {me, bruno}));
        return true;
    }
    static const road::Town& town() {
        static const road::Town t{kMe, "alice", kGame, kBossChannel, kTable, {}};
        return t;
    }

    // The client log of the run.
    std::string clientLog() const {
        std::stringstream log;
        for (const auto& entry : fs::recursive_directory_iterator(root_.path()))
            if (entry.path().filename() == "CLog.txt") log << std::ifstream(entry.path()).rdbuf();
        return log.str();
    }
    // Runs the client with the script to its end; the server saw what it was told to expect.
    // `meanwhile` runs while the client plays (the server's messages that wait for a stage of it).
    // `window` is the window's size ("800x320"), the game's own when empty.
    void play(const std::string& script, const std::function<void(pid_t client)>& meanwhile = {},
              const std::string& window = {}) {
        std::ofstream(root_.path() / "script.txt") << script;
        std::vector<std::string> args{TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()};
        if (!window.empty()) args.insert(args.end(), {"--window", window});
        const pid_t client = launch(args, {root_.environment()});
        ASSERT_GT(client, 0);
        if (meanwhile) meanwhile(client);
        ASSERT_EQ(waitForExit(client, std::chrono::seconds(300)), 0);
        EXPECT_TRUE(server_.mismatches().empty());
    }

    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    tavix::testing::ClientRoot root_{"battle-e2e", resources_,
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
    road::Ground ground_{10, tavix::Vector2(0, kTerrainDrop)};
};

// Login, then the arena's list of the channel (the town's arena or the boss gate), its table and map.
std::string toTheList(bool bossGate) { return road::toTheTable(bossGate); }

TEST_F(BattleEndToEndTest, AnEnemysWalkAndShotAreReplayedThenTheNextTurnAndTheFinishLeadBackToTheTable) {
    const float myY = ground_.restAt(kMyX, kMapHeight), brunoY = ground_.restAt(kBrunoX, kMapHeight);
    const float blastY = ground_.restAt(kBlastX, kMapHeight) - 6;  // just inside the ground
    ASSERT_GT(myY, 60);
    ASSERT_LT(myY, 200);
    // Bruno's shot: from over his head to the blast point in 0.8 s, gravity only.
    fight::Bullet bullet;
    bullet.posX = kBrunoX - 10;
    bullet.posY = brunoY + 30;
    bullet.duration = 0.8f;
    bullet.dirX = (kBlastX - bullet.posX) / bullet.duration;
    bullet.dirY = (blastY - bullet.posY + 100 * bullet.duration * bullet.duration) / bullet.duration;
    bullet.expX = kBlastX;
    bullet.expY = blastY;
    bullet.damage = {{kMe, kDamage}};

    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    server_.onRequest([&](Connection& c, Message& request) {
        if (townAnswer(c, request)) return;
        const auto data = request.data();
        const int command = request.commandId();
        const int sub = data.empty() ? -1 : data[0];
        if (duelTableAnswer(c, command, sub)) return;
        if (command == 108) {
            request.readInt();
            request.readInt();
            const bool ready = request.readBool() != 0;
            c.send(table::ready(kMe, ready));
            if (!ready) return;
            // Bruno starts: the player at the left, Bruno at the right, Bruno's turn first.
            fight::Settings settings;
            settings.whoFire = kBruno;
            fight::Fighter me, bruno;
            me.id = kMe, me.x = kMyX, me.y = myY, me.element = 102;
            bruno.id = kBruno, bruno.x = kBrunoX, bruno.y = brunoY, bruno.element = 101;
            c.send(fight::start(kGame, kTable, settings, {me, bruno}));
        } else if (command == 104 && sub == 30) {
            // Every player has loaded: Bruno walks and fires, and the server, which decides the
            // result when the shot is fired, passes the turn and ends the battle right behind it.
            c.send(fight::doneLoading());
            c.send(fight::move(kGame, kTable, kBruno, kBrunoX - 10, brunoY, {{1, 10}}));
            c.send(fight::fire(kGame, kTable, kBruno, {bullet}));
            c.send(fight::nextTurn(kGame, kTable, kMe, 2, 0, {}));
            c.send(table::finish(kGame, kTable, 0, {table::row(kBruno, 12, 2050, 50, 20)}, {table::row(kMe, 12, 1200, 0, 5)}));
        }
    });

    // The server and the client's own stages are awaited with until: the fighters landed (the
    // turn's messages are in by then), Bruno's shot replayed (his walk, ready pose, charge and
    // flight, the crater and the bar) before the result board, and back at the table once the
    // board has had its 3 s.
    ASSERT_NO_FATAL_FAILURE(play(toTheList(false) +
                         "tap 240 235\nuntil BATTLE READY\n"
                         "screenshot " + shot("loaded.png") + "\n"
                         "until EVENT DONE fire\n"
                         "screenshot " + shot("after_shot.png") + "\n"
                         "until RESULT BOARD CLOSED\n"
                         "screenshot " + shot("back.png") + "\n"));

    const auto loaded = load("loaded.png"), after = load("after_shot.png"), back = load("back.png");
    ASSERT_TRUE(loaded && after && back);
    // Map points are screen points, y up: the crater at the server's explosion point, where the
    // sand under the point gave way to the sky behind it.
    const int blastTop = kMapHeight - int(blastY);
    EXPECT_FALSE(regionHas(*loaded, int(kBlastX) - 8, blastTop + 4, 16, 14, sky)) << "sand under the point";
    EXPECT_TRUE(regionHas(*after, int(kBlastX) - 8, blastTop + 4, 16, 14, sky)) << "the crater";
    // Under the ground line left of the player, above the HUD's walk buttons (they show for his turn).
    EXPECT_EQ(pixelsDiffering(*loaded, *after, 5, kMapHeight - int(myY) + 20, 40, 15), 0) << "the ground elsewhere";
    // The player's bar over his head: its fill ends further left after the hit.
    const auto fillEnd = [](const MutableTexture& shot, int x, int y) {
        int end = -1;
        for (int px = x; px < x + 70; ++px)
            for (int py = y; py < y + 35; ++py)
                if (barFill(shot.pixelAt(px, py))) end = std::max(end, px);
        return end;
    };
    const int barLeft = int(kMyX) - 35, barTop = kMapHeight - int(myY) + 5;  // under his feet, over his name
    const int before = fillEnd(*loaded, barLeft, barTop), damaged = fillEnd(*after, barLeft, barTop);
    EXPECT_GT(before, 0) << "a full bar";
    EXPECT_LT(damaged, before - 5) << "a shorter bar";
    // Back at the table.
    EXPECT_TRUE(regionHas(*back, 200, 200, 80, 70, gold)) << "the ready button";

    // The requests: nothing from the client during Bruno's turn; the done-loading request byte
    // for byte.
    std::vector<std::string> table;
    for (auto request : server_.requests()) {
        const int command = request.commandId();
        if (table.empty() && !(command == 104 && request.data()[0] == 0)) continue;  // from the join on
        if (command == 108) {
            request.readInt();
            request.readInt();
            table.push_back(request.readBool() ? "ready yes" : "ready no");
        } else if (command == 104 && request.data()[0] == 30) {
            table.push_back("done loading");
            const Message expected = Msg(104).byte(30).i32(kGame).i32(kTable);
            EXPECT_EQ(request.plaintext(), expected.plaintext());
        } else if (command == 104 && (request.data()[0] == 0 || request.data()[0] == 25)) {
            table.push_back(request.data()[0] == 0 ? "join" : "map list");
        } else if (command == 104 || command == 15) {
            table.push_back("room request " + std::to_string(command) + "/" + std::to_string(int(request.data()[0])));
        }
    }
    EXPECT_EQ(table, (std::vector<std::string>{"join", "map list", "ready no", "ready yes", "done loading", "ready no"}));
}

// The story is read with the keys: Return to the next page and Return on OK. The client says it
// has loaded only once the story is closed, so the battle (and the server's first-turn clock)
// begins then, and the player's first turn is his to fire. (How long the player reads costs him
// nothing: the battle's own tests read for twenty seconds of its clock.)
TEST_F(BattleEndToEndTest, TheBossStagesStoryIsReadWithTheKeysAndLeavesThePlayerHisWholeFirstTurn) {
    const float myY = ground_.restAt(kMyX, kMapHeight), bossY = ground_.restAt(kBrunoX, kMapHeight);
    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    server_.onRequest([&](Connection& c, Message& request) {
        if (townAnswer(c, request)) return;
        const auto data = request.data();
        const int command = request.commandId();
        const int sub = data.empty() ? -1 : data[0];
        if (command == 104 && sub == 0) {
            c.send(table::joinAnswer({kBossChannel, kTable, kMe, 7, tavix::testing::inTestLanguage("Dragon Hunt", "Săn Rồng"), "", 4, 0, 0},
                                     {{kMe, "alice", 1200, 1, "1_1_43_3_13", 12, false}}));
            c.send(table::teamInfo(kBossChannel, kTable, {{kMe, 0, 1200, 0}}));
            c.send(table::chosenMap(kBossChannel, kTable, {2, tavix::testing::worldText("Dragon Gate"), 5}, kMapWidth, kMapHeight,
                                    {{9, 0, 0, -1}, {10, 0, kTerrainDrop, 0}}));
        } else if (command == 104 && sub == 25) {
            c.send(table::mapList(1, {{7, tavix::testing::worldText("Dragon Gate"), 5}}));
        } else if (command == 108) {
            request.readInt();
            request.readInt();
            c.send(table::ready(kMe, request.readBool() != 0));
        } else if (command == 104 && sub == 1) {
            // The story of the stage, then the start against the boss; the player fires first.
            c.send(fight::story({tavix::testing::inTestLanguage("The gate of the old keep stands open again.", "Cổng của tòa thành cổ lại mở ra."), tavix::testing::inTestLanguage("Its keeper waits: bring her down!", "Người giữ thành đang chờ: hãy hạ gục bà ta!")}));
            fight::Settings settings;
            settings.whoFire = kMe;
            fight::Fighter me, boss;
            me.id = kMe, me.x = kMyX, me.y = myY;
            boss.id = kBoss, boss.x = kBrunoX, boss.y = bossY, boss.bossType = 3, boss.bossName = tavix::testing::inTestLanguage("Keeper", "Người Giữ Thành"), boss.team = 1;
            c.send(fight::start(kBossChannel, kTable, settings, {me, boss}));
        } else if (command == 104 && sub == 30) {
            c.send(fight::doneLoading());  // the server's first turn begins now
        } else if (command == 104 && sub == 4) {
            c.send(fight::nextTurn(kBossChannel, kTable, kBoss, 0, 0, {}));  // the shot taken, the boss's turn
        }
    });

    // The story dialog pops in with the game info; its next and OK buttons sit at its bottom. The
    // script ends once the server has taken the shot (its next turn arrived), so the shot is among
    // its requests and not still on its way when the client quits.
    ASSERT_NO_FATAL_FAILURE(play(toTheList(true) +
                         "tap 420 235\nuntil STORY SHOWN\nwait 40\n"
                         "screenshot " + shot("story_1.png") + "\n"
                         "key return\nwait 10\n"
                         "screenshot " + shot("story_2.png") + "\n"
                         "key return\nuntil STORY CLOSED\n"
                         "until SC_DONE_LOADING\nuntil BATTLE READY\n"
                         "screenshot " + shot("story_closed.png") + "\n"
                         "down 1 432 280\nwait 60\nup 1\nuntil CS_FIRE\nuntil SC_NEXT_TURN\n"));
    const auto first = load("story_1.png"), second = load("story_2.png"), closed = load("story_closed.png");
    ASSERT_TRUE(first && second && closed);
    EXPECT_TRUE(regionHas(*first, 160, 75, 240, 40, storyText)) << "the first page";
    EXPECT_TRUE(regionHas(*second, 160, 75, 240, 40, storyText)) << "the second page";
    EXPECT_GT(pixelsDiffering(*first, *second, 160, 75, 240, 40), 200) << "another page's text";
    EXPECT_FALSE(regionHas(*closed, 160, 75, 240, 40, storyText)) << "OK closed it";
    EXPECT_TRUE(regionHas(*closed, 400, 250, 60, 60, fireRed)) << "the fire button of the player's first turn";

    // The client said it had loaded only after the story closed, and then fired on his turn.
    const std::string log = clientLog();
    const auto closedAt = log.find("STORY CLOSED"), loadedAt = log.find("CS_DONE_LOADING");
    ASSERT_NE(closedAt, std::string::npos);
    ASSERT_NE(loadedAt, std::string::npos);
    EXPECT_LT(closedAt, loadedAt) << "done loading only once the story was read";
    std::vector<std::string> battle;
    for (auto request : server_.requests()) {
        if (request.commandId() != 104) continue;
        const int sub = request.data()[0];
        if (sub == 30) battle.push_back("done loading");
        if (sub == 4) {
            request.readByte();
            const int room = request.readInt(), board = request.readInt();
            battle.push_back("fire " + std::to_string(room) + " " + std::to_string(board));
        }
    }
    EXPECT_EQ(battle, (std::vector<std::string>{"done loading", "fire " + std::to_string(kBossChannel) + " " + std::to_string(kTable)}));
}

// Closing the window (its close button, Alt+F4) in a battle asks the back button's question and
// the client goes on; elsewhere it quits at once.
TEST_F(BattleEndToEndTest, ClosingTheWindowInABattleAsksWhetherToLeaveAndElsewhereQuits) {
    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    server_.onRequest([&](Connection& c, Message& request) {
        if (townAnswer(c, request) || duelAnswer(c, request)) return;
        if (request.commandId() == 15) c.send(road::boardList(town(), kGame));
    });
    // After the last close nothing more runs: its screenshot is never taken.
    ASSERT_NO_FATAL_FAILURE(play(toTheList(false) +
                         "tap 240 235\nuntil BATTLE READY\n"
                         "close\nwait 15\n"
                         "screenshot " + shot("close_asks.png") + "\n"
                         "tap 270 180\nuntil CS_LEAVE_BOARD\nuntil SC_BOARD_LIST\nwait 30\n"
                         "close\nwait 60\n"
                         "screenshot " + shot("after_close.png") + "\n"));
    const auto asks = load("close_asks.png");
    ASSERT_TRUE(asks);
    EXPECT_TRUE(regionHas(*asks, 150, 110, 180, 40, parchment)) << "the leave question";
    EXPECT_FALSE(fs::exists(artefacts_ / "after_close.png")) << "the room list quit at once";
    int leaves = 0;
    for (auto request : server_.requests()) leaves += request.commandId() == 15;
    EXPECT_EQ(leaves, 1) << "the answer to the question left the table";
}

// In a window wider than the game, the battle shows whole in its middle and nothing beside it:
// the strip of private lines and the chat field, parked off the screen, stay out of the bars.
TEST_F(BattleEndToEndTest, InAWideWindowNothingParkedOffTheScreenShowsBesideTheBattle) {
    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    server_.onRequest([&](Connection& c, Message& request) {
        if (!townAnswer(c, request)) duelAnswer(c, request);
    });
    ASSERT_NO_FATAL_FAILURE(play(toTheList(false) +
                                 "tap 240 235\nuntil BATTLE READY\n"
                                 "screenshot " + shot("wide.png") + "\n",
                                 {}, "800x320"));
    const auto wide = load("wide.png");
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->pixelWidth(), 800);
    const auto lit = [](Color4B c) { return (c.r | c.g | c.b) != 0; };
    EXPECT_FALSE(regionHas(*wide, 0, 0, 160, 320, lit)) << "the left bar: no parked strip";
    EXPECT_FALSE(regionHas(*wide, 640, 0, 160, 320, lit)) << "the right bar";
    EXPECT_TRUE(regionHas(*wide, 160 + 200, 10, 80, 40, sky)) << "the battle in the middle";
}

TEST_F(BattleEndToEndTest, CtrlWheelOverTheFieldZoomsAboutThePointerWithinTheLimits) {
    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    // Bruno's turn: the field is the player's to look at.
    server_.onRequest([&](Connection& c, Message& request) {
        if (!townAnswer(c, request)) duelAnswer(c, request);
    });
    // The map is the screen's size: 10 % a notch, in up to twice, out no further than the screen (1).
    ASSERT_NO_FATAL_FAILURE(play(toTheList(false) +
                                 "tap 240 235\nuntil BATTLE READY\n"
                                 "screenshot " + shot("zoom_none.png") + "\n"
                                 "wheel 240 250 0 1 ctrl\nuntil BATTLE ZOOM 1.10\n"
                                 "screenshot " + shot("zoom_in.png") + "\n"
                                 "wheel 240 250 0 40 ctrl\nuntil BATTLE ZOOM 2.00\n"
                                 "wheel 240 250 0 -80 ctrl\nuntil BATTLE ZOOM 1.0\n"
                                 "screenshot " + shot("zoom_out.png") + "\n"));

    // Every scale the client came to rest at lay within the limits.
    const std::string text = clientLog();
    std::vector<float> scales;
    for (std::size_t at = text.find("BATTLE ZOOM "); at != std::string::npos; at = text.find("BATTLE ZOOM ", at + 1))
        scales.push_back(std::stof(text.substr(at + 12, 4)));
    ASSERT_EQ(scales.size(), 3u);
    EXPECT_FLOAT_EQ(scales[1], 2.0f);
    EXPECT_FLOAT_EQ(scales[0], 1.1f);
    EXPECT_FLOAT_EQ(scales[2], 1.0f);

    const auto none = load("zoom_none.png"), in = load("zoom_in.png"), out = load("zoom_out.png");
    ASSERT_TRUE(none && in && out);
    EXPECT_GT(pixelsDiffering(*none, *in, 0, 0, 480, 320), 2000) << "the field zoomed in";
    EXPECT_GT(pixelsDiffering(*in, *out, 0, 0, 480, 320), 2000) << "and out again";
}

}  // namespace
