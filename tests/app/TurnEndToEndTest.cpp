// The own turn end to end: the real executable headless with an input script against the
// scripted game server, at Bruno's table with the first turn the player's. The walk button held
// for 25 frames walks 25 steps, reported as 21 and 4; the dial dragged to 45 degrees; the fire
// button held and let go sends the shot; the server's shot is replayed with its crater; a line
// to the table and a private "/m" line to a friend; a voice clip recorded from a file-backed
// capture device (SDL's disk audio driver) and decoded back here; a pinch zooms the battle; and
// the back button's question leaves the table. Every request is checked field by field, the
// screenshots are kept as artefacts and probed.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "platform/media/VoiceClip.h"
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

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace fight = tavix::testing::fight;
namespace road = tavix::testing::road;
namespace table = tavix::testing::table;
using tavix::Message;
using tavix::Vector2;
using tavix::platform::Color4B;
using tavix::platform::MutableTexture;
using tavix::testing::launch;
using tavix::testing::Msg;
using tavix::testing::pixelsDiffering;
using tavix::testing::regionHas;
using tavix::testing::waitForExit;
using Connection = tavix::testing::ScriptedGameServer::Connection;

constexpr int kBruno = 9004;
constexpr int kMira = 501;
// The desert's terrain (layer 10) lowered 150 points on a map the size of the screen: the camera
// never moves, map points are screen points (y up).
constexpr int kMapWidth = 480, kMapHeight = 320, kTerrainDrop = -150;
constexpr float kMyX = 50, kBrunoX = 380, kBlastX = 240;  // the player walks onto a flat hilltop
constexpr double kToneHz = 440;

bool sky(Color4B c) { return c.r >= 250 && c.g >= 175 && c.b >= 115; }
bool fireRed(Color4B c) { return c.r > 170 && c.g < 110 && c.b < 110; }
bool parchment(Color4B c) { return c.r > 200 && c.g > 170 && c.b > 110 && c.b < 200; }

// The fields of a request, one line: "move 7 1 77 x,y 2:21", "fire 7 1 45 0.649", ...
std::string fields(Message request, float* power = nullptr, std::vector<std::uint8_t>* clip = nullptr) {
    const auto number = [](float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", double(value));
        return std::string(text);
    };
    const int command = request.commandId();
    std::string line;
    if (command == 15) {
        const int room = request.readInt();
        return "leave board " + std::to_string(room) + " " + std::to_string(request.readInt());
    }
    if (command == 19) {
        request.readByte();
        const int id = request.readInt();
        const std::string name = request.readUTF();
        return "private " + std::to_string(id) + " " + name + " '" + request.readUTF() + "'";
    }
    if (command != 104) return {};
    const int sub = request.readByte();
    const int room = request.readInt();
    const std::string at = std::to_string(room) + " " + std::to_string(request.readInt());
    switch (sub) {
        case 2: {
            line = "move " + at + " " + std::to_string(request.readInt());
            const float x = request.readFloat();
            line += " " + number(x) + "," + number(request.readFloat());
            while (request.available()) {
                const int direction = request.readByte();
                line += " " + std::to_string(direction) + ":" + std::to_string(request.readInt());
            }
            return line;
        }
        case 4: {
            line = "fire " + at + " " + std::to_string(request.readInt());
            const float value = request.readFloat();
            if (power) *power = value;
            return line;
        }
        case 9: return "chat " + at + " '" + request.readUTF() + "'";
        case 50: {
            line = "voice " + at + " " + request.readUTF();
            if (clip) *clip = request.readData();
            return line;
        }
        default: return {};
    }
}

class TurnEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        fs::create_directories(artefacts_);
        // The stand-in world's items, maps and their layers and collision files.
        tavix::testing::serveStandinFolders(resources_, root_.path() / "served",
                                            {"character1", "text1", "shop", "demo", "map", "mapicon", "thumb", "object"});
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
        // Six seconds of a tone for the capture device to read, as 32-bit floats at the clip's rate.
        std::vector<float> tone(6 * tavix::platform::aac::kSampleRate);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * float(std::sin(2 * M_PI * kToneHz * double(i) / tavix::platform::aac::kSampleRate));
        std::ofstream(root_.path() / "microphone.raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(tone.data()), std::streamsize(tone.size() * sizeof(float)));
    }
    int run(const std::string& script) {
        std::ofstream(root_.path() / "script.txt") << script;
        // The disk audio driver: the capture device reads the tone file, what plays goes nowhere.
        const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                    {root_.environment(), "SDL_AUDIODRIVER=disk",
                                     "SDL_DISKAUDIOFILEIN=" + (root_.path() / "microphone.raw").string(),
                                     "SDL_DISKAUDIOFILE=/dev/null"});
        EXPECT_GT(client, 0);
        return waitForExit(client, std::chrono::seconds(300));
    }

    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    tavix::testing::ClientRoot root_{"turn-e2e", resources_,
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
    road::Town town_{77, "alice", 7, 8, 1, {{kMira, "mira", 10, 0}}};
    road::Ground ground_{10, Vector2(0, kTerrainDrop)};
};

TEST_F(TurnEndToEndTest, ThePlayersTurnWalksAimsFiresChatsSpeaksZoomsAndLeaves) {
    const float myY = ground_.restAt(kMyX, kMapHeight), brunoY = ground_.restAt(kBrunoX, kMapHeight);
    const auto after21 = ground_.walk(kMyX, kMapHeight, 21), after25 = ground_.walk(kMyX, kMapHeight, 25);
    ASSERT_EQ(after25.foot.x(), kMyX + 25) << "a walk of 25 free steps";
    const float blastY = ground_.restAt(kBlastX, kMapHeight) - 6;  // just inside the ground

    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    server_.onRequest([&](Connection& c, Message& request) {
        if (road::townAnswer(town_, c, request)) return;
        const auto data = request.data();
        const int command = request.commandId();
        const int sub = data.empty() ? -1 : data[0];
        const int game = town_.gameChannel, number = town_.table;
        if (command == 104 && sub == 0) {
            c.send(table::joinAnswer({game, number, kBruno, 2, tavix::testing::inTestLanguage("Sunrise Duel", "Đấu Bình Minh"), "", 4, 0, 0},
                                     {{kBruno, "Bruno", 2000, 1, "1_1_38_3_14", 12, true},
                                      {town_.me, "alice", 1200, 1, "1_1_43_3_13", 12, false}}));
            c.send(table::teamInfo(game, number, {{kBruno, 0, 2000, 40}, {town_.me, 1, 1200, 0}}));
            c.send(table::chosenMap(game, number, {2, tavix::testing::worldText("Desert Ruins"), 0}, kMapWidth, kMapHeight,
                                    {{9, 0, 0, -1}, {10, 0, kTerrainDrop, 0}}));
        } else if (command == 104 && sub == 25) {
            c.send(table::mapList(0, {{1, tavix::testing::worldText("Green Valley"), 0}, {2, tavix::testing::worldText("Desert Ruins"), 0}}));
        } else if (command == 108) {
            request.readInt();
            request.readInt();
            const bool ready = request.readBool() != 0;
            c.send(table::ready(town_.me, ready));
            if (!ready) return;
            // The player's turn comes first.
            fight::Settings settings;
            settings.whoFire = town_.me;
            fight::Fighter me, bruno;
            me.id = town_.me, me.x = kMyX, me.y = myY, me.element = 102, me.strength = 200;
            bruno.id = kBruno, bruno.x = kBrunoX, bruno.y = brunoY, bruno.element = 101;
            c.send(fight::start(game, number, settings, {me, bruno}));
        } else if (command == 104 && sub == 30) {
            c.send(fight::doneLoading());
        } else if (command == 104 && sub == 4) {
            // The shot as the server decided it: from beside the player to the blast point in 0.9 s.
            fight::Bullet bullet;
            bullet.posX = after25.centre.x() + 10;
            bullet.posY = after25.centre.y() + 10;
            bullet.duration = 0.9f;
            bullet.dirX = (kBlastX - bullet.posX) / bullet.duration;
            bullet.dirY = (blastY - bullet.posY + 100 * bullet.duration * bullet.duration) / bullet.duration;
            bullet.expX = kBlastX;
            bullet.expY = blastY;
            c.send(fight::fire(game, number, town_.me, {bullet}));
            c.send(fight::nextTurn(game, number, kBruno, 0, 0, {}));
        } else if (command == 15) {
            c.send(road::boardList(town_, game));
        }
    });

    // The dial turns about the character's body centre; a drag from beside it out along 45.4
    // degrees aims at 45 (whole degrees, cut).
    const float pivotX = after25.centre.x(), pivotY = float(kMapHeight) - after25.centre.y();  // screen, y down
    const double aim = 45.4 * M_PI / 180;
    const int toX = int(std::lround(pivotX + 110 * std::cos(aim))), toY = int(std::lround(pivotY - 110 * std::sin(aim)));
    const std::string drag = "drag " + std::to_string(int(pivotX) + 4) + " " + std::to_string(int(pivotY) - 4) + " " +
                             std::to_string(toX) + " " + std::to_string(toY) + " 8\n";
    // Screen points: the right walk button (104, 272), the fire button (432, 280), the chat
    // button (68, 24), the voice button (112, 24), the back button (24, 24). The client's lines
    // tell when the fighters have landed, when the figure has caught up with its body after the
    // walk and when the server's shot and the turn switch have played. The frames of a wait are
    // the client's own: a gesture's hold or charge, the needle's easing, the chat field's slide.
    const int code = run(road::toTheTable(false) +
                         "tap 240 235\nuntil SC_DONE_LOADING\nuntil BATTLE READY\n"
                         "screenshot " + shot("turn.png") + "\n"
                         "down 1 104 272\nwait 25\nup 1\n"
                         "until CS_MOVE\nuntil CS_MOVE\nuntil OWN WALK DONE\n" +
                         drag + "wait 30\n"
                         "down 1 432 280\nwait 60\nup 1\n"
                         "until CS_FIRE\nuntil SC_NEXT_TURN\nuntil EVENT DONE next turn\n"
                         "screenshot " + shot("replayed.png") + "\n"
                         "tap 68 24\nwait 12\ntype hello table\nkey return\nuntil CS_SYS_CHAT_ROOM\n"
                         "tap 68 24\nwait 12\ntype /m mira see you\nkey return\nuntil CS_SEND_MSG\n"
                         "down 3 112 24\nuntil CS_CHAT_VOICE\nup 3\n"
                         "screenshot " + shot("before_pinch.png") + "\n"
                         "down 1 200 160\ndown 2 280 160\nwait 1\n"
                         "move 1 190 160 2 290 160\nwait 1\nmove 1 180 150 2 300 170\nwait 1\n"
                         "move 1 170 140 2 310 180\nwait 1\nup 1\nup 2\n"
                         "screenshot " + shot("zoomed.png") + "\n"
                         "tap 24 24\nwait 15\n"
                         "screenshot " + shot("leave.png") + "\n"
                         "tap 270 180\nuntil CS_LEAVE_BOARD\n"
                         "until SC_BOARD_LIST\n");  // the server has the leave: it is not still on its way at the quit
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(server_.mismatches().empty());

    // ---- the requests of the battle, field by field
    std::vector<std::string> sent;
    float power = 0;
    std::vector<std::uint8_t> clip;
    bool started = false;
    for (auto request : server_.requests()) {
        if (request.commandId() == 104 && request.data()[0] == 30) started = true;  // done loading
        if (!started) continue;
        if (const std::string line = fields(request, &power, &clip); !line.empty()) sent.push_back(line);
    }
    const auto at = [](const Vector2& foot) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f,%.2f", double(foot.x()), double(foot.y()));
        return std::string(text);
    };
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "move 7 1 77 " + at(after21.foot) + " 2:21",
                        "move 7 1 77 " + at(after25.foot) + " 2:4",
                        "fire 7 1 45",
                        "chat 7 1 'hello table'",
                        "private 501 mira 'see you'",
                        "voice 7 1 acc",
                        "leave board 7 1",
                    }));
    // The power: the share of the bar charged at 1.2 points a frame of 150, times 11/8.
    const float step = 1.2f / 150 * 11 / 8;
    EXPECT_NEAR(power / step, std::round(power / step), 0.01) << power;
    EXPECT_NEAR(power, 59 * step, 3 * step);

    // ---- the clip: five seconds of the tone, decoded back
    const auto sound = tavix::platform::aac::decode(clip);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleRate, tavix::platform::aac::kSampleRate);
    EXPECT_GE(sound->samples.size(), 5u * tavix::platform::aac::kSampleRate);
    EXPECT_LE(sound->samples.size(), 5u * tavix::platform::aac::kSampleRate + 3 * 1024);
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = 8000; i < 32000; ++i) {
        if (sound->samples[i - 1] < 0 && sound->samples[i] >= 0) {
            if (crossings++ == 0) first = i;
            last = i;
        }
    }
    ASSERT_GT(crossings, 10);
    EXPECT_NEAR(double(crossings - 1) * tavix::platform::aac::kSampleRate / double(last - first), kToneHz, 5);

    // ---- the screenshots
    const auto turn = load("turn.png"), replayed = load("replayed.png"), before = load("before_pinch.png"),
               zoomed = load("zoomed.png"), leave = load("leave.png");
    ASSERT_TRUE(turn && replayed && before && zoomed && leave);
    EXPECT_TRUE(regionHas(*turn, 400, 250, 60, 60, fireRed)) << "the fire button of the own turn";
    const int blastTop = kMapHeight - int(blastY);
    EXPECT_FALSE(regionHas(*turn, int(kBlastX) - 8, blastTop + 4, 16, 14, sky)) << "sand under the blast point";
    EXPECT_TRUE(regionHas(*replayed, int(kBlastX) - 8, blastTop + 4, 16, 14, sky)) << "the crater of the replayed shot";
    EXPECT_GT(pixelsDiffering(*before, *zoomed, 20, 60, 440, 150), 3000) << "the battle field zoomed";
    EXPECT_TRUE(regionHas(*leave, 150, 110, 180, 40, parchment)) << "the leave question";
}

}  // namespace
