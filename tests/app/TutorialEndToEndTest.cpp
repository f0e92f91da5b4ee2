// The offline tutorial end to end: the real executable headless with an input script. The
// player logs in to the scripted game server and opens the tutorial from the town's help; then
// the server goes away, and the tutorial goes on without it: walking to the red light, raising
// the dial, a shot that lands some 60 points past Vey (no hit, his ground kept), a hit on Vey,
// the tutorial's own closing text, and on its OK (Return) the notice of the lost connection. The client sent no walk, no spell and no report at all; the screenshots are
// kept as artefacts and probed.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/BattleRoad.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/KeptScreenshots.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace road = tavix::testing::road;
using tavix::Message;
using tavix::Vector2;
using tavix::platform::Color4B;
using tavix::platform::MutableTexture;
using tavix::testing::launch;
using tavix::testing::Msg;
using tavix::testing::regionHas;
using tavix::testing::waitForExit;
using Connection = tavix::testing::ScriptedGameServer::Connection;

// The tutorial's map from the bundle, and its characters: the player's foot starts at (300, 300)
// and falls to the ground; the lesson is passed once the body centre is past x 340.
constexpr float kStartX = 300, kStartY = 300, kWalkGoal = 340;
constexpr float kTargetX = 400;    // Vey's foot starts at (400, 300) and falls to the ground
constexpr float kFootLength = 18;  // of the tutorial's characters

bool parchment(Color4B c) { return c.r > 200 && c.g > 170 && c.b > 110 && c.b < 200; }
bool bubblePaper(Color4B c) { return c.r > 225 && c.g > 205 && c.b > 150; }
bool darkText(Color4B c) { return c.r < 90 && c.g < 90 && c.b < 90; }

class TutorialEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        fs::create_directories(artefacts_);
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
        resources_.setIndex("{\"source\":\"" + resources_.source() + "\"}");
    }

    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    tavix::testing::ClientRoot root_{"tutorial-e2e", resources_,
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
    road::Town town_;
};

TEST_F(TutorialEndToEndTest, TheLessonsRunWithoutAServerToTheirOwnClosingText) {
    // Where the walk to the light ends, as the client walks it: the dial then turns about the
    // body centre, which the camera brings to the middle of the screen (whole points of the map).
    road::Ground ground(fs::path(TAVIX_BUNDLE_DIR) / "tutorial" / "object-8.bin", Vector2(49, 61), kFootLength);
    const auto walked = ground.walkWhile(kStartX, kStartY, [](const tavix::GamePlayer& body) {
        return body.mPosition().x() <= kWalkGoal;
    });
    ASSERT_GT(walked.centre.x(), kWalkGoal);
    const float pivotX = 240 + (walked.centre.x() - std::trunc(walked.centre.x()));
    const float pivotY = 160 - (walked.centre.y() - std::trunc(walked.centre.y()));  // screen, y down
    const double aim = 45.4 * M_PI / 180;
    const std::string drag = "drag " + std::to_string(int(pivotX) + 4) + " " + std::to_string(int(pivotY) - 4) + " " +
                             std::to_string(int(std::lround(pivotX + 110 * std::cos(aim)))) + " " +
                             std::to_string(int(std::lround(pivotY - 110 * std::sin(aim)))) + " 8\n";

    // A first shot that lands beyond Vey, about 60 points past his body centre: the frames of
    // charge (1.2 points of the bar's 150 a frame, a full bar 11/8) whose flight, worked out on
    // the tutorial's ground from where the walk ends, ends nearest 62 points past him. Its crater
    // (50 points wide each way) neither reaches him nor takes his ground.
    const Vector2 from = walked.centre;
    const auto vey = ground.walk(kTargetX, kStartY, 0);
    int beyondFrames = 0;
    float beyond = 0;
    Vector2 landed;
    for (int frames = 20; frames <= 80; ++frames) {
        float power = 0;
        for (int i = 0; i < frames; ++i) power += 1.2f;
        const float speed = power / 150 * (11.0f / 8) * 346.41016f, c = float(std::cos(M_PI / 4)), s = float(std::sin(M_PI / 4));
        const auto end = ground.shotEnd(Vector2(from.x() + 14 * c, from.y() + 14 * s), Vector2(c * speed, s * speed));
        if (!end || end->x() < vey.centre.x()) continue;
        const float distance = std::hypot(end->x() - vey.centre.x(), end->y() - vey.centre.y());
        if (beyondFrames == 0 || std::abs(distance - 62) < std::abs(beyond - 62)) beyondFrames = frames, beyond = distance, landed = *end;
    }
    ASSERT_GT(beyond, 56) << "no charge lands that far past Vey";
    ASSERT_LT(beyond, 68);
    ASSERT_TRUE(ground.standsAfter(vey.foot.x(), vey.foot.y(), {landed})) << "the crater would take his ground";

    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    server_.onRequest([&](Connection& c, Message& request) { road::townAnswer(town_, c, request); });

    std::ofstream(root_.path() / "script.txt")
        << road::toTheTown() +
               // The help button opens the tutorial and its question.
               "tap 447 297\nwait 20\n"
               "screenshot " + shot("ask.png") + "\n"
               "until SC_DISCONNECT\n"
               // OK, then the texts every 4 s up to the walking lesson. The right walk button is
               // held until past the light (the lesson then takes the controls away): the frames
               // of the hold are the gesture's own.
               "tap 370 235\nuntil TUTORIAL LESSON walking\n"
               "screenshot " + shot("walking.png") + "\n"
               "down 1 104 272\nwait 70\nup 1\n"
               // The aiming lesson after the walk: the dial dragged to 45 degrees.
               "until TUTORIAL LESSON aiming\n" + drag +
               // The shooting lesson after the aim, its line once Vey has landed. The first shot
               // lands beyond him: no hit, and the turn comes back; then 24 frames of charge at
               // 45 degrees hit him (the crater reaches him from 14 to 32), then the flight and
               // the closing text, whose dialog pops in for a few frames.
               "until TUTORIAL LESSON shooting\n"
               "screenshot " + shot("shooting.png") + "\n"
               "down 1 432 280\nwait " + std::to_string(beyondFrames + 1) + "\nup 1\n"
               "until TUTORIAL SHOT DONE\nwait 12\n"
               "screenshot " + shot("missed.png") + "\n"
               "down 1 432 280\nwait 25\nup 1\n"
               "until TUTORIAL CLOSING TEXT\nwait 12\n"
               "screenshot " + shot("done.png") + "\n"
               // Return: the closing text's one answer, OK.
               "key return\nwait 20\n"
               "screenshot " + shot("lost.png") + "\n";
    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment()});
    ASSERT_GT(client, 0);
    // The server goes away once the tutorial asks its question.
    ASSERT_TRUE(tavix::testing::waitForFile(client, artefacts_ / "ask.png"));
    const std::size_t requestsBefore = server_.requests().size();
    server_.closeNow();
    // Only a safety limit: every stage is awaited on the client's log, at game speed.
    ASSERT_EQ(waitForExit(client, std::chrono::seconds(600)), 0);
    EXPECT_TRUE(server_.mismatches().empty());

    // No walk, spell or tutorial report ever went out; nothing after the server went.
    EXPECT_EQ(server_.requests().size(), requestsBefore);
    for (const auto& request : server_.requests()) {
        const auto& data = request.data();
        const int sub = data.empty() ? -1 : data[0];
        EXPECT_FALSE(request.commandId() == 104 && (sub == 2 || sub == 22)) << "a walk or a spell";
        EXPECT_NE(request.commandId(), 99) << "a tutorial report";
    }

    const auto ask = load("ask.png"), walking = load("walking.png"), done = load("done.png"), lost = load("lost.png"),
               shooting = load("shooting.png"), missed = load("missed.png");
    ASSERT_TRUE(ask && walking && done && lost && shooting && missed);
    // The miss: no closing text; the crater where the shot landed, Vey's ground as it was. The
    // camera rests on the player's body centre at the screen's middle (y down on the screen).
    // (The closing text's paper would fill the screen's lower left, where the ground is now.)
    EXPECT_FALSE(regionHas(*missed, 140, 250, 100, 25, parchment)) << "no hit: no closing text";
    const auto onScreen = [&from](Vector2 at) {
        return std::pair{int(240 + at.x() - std::trunc(from.x())), int(160 - (at.y() - std::trunc(from.y())))};
    };
    const auto [craterX, craterY] = onScreen(landed);
    EXPECT_GT(tavix::testing::pixelsDiffering(*shooting, *missed, craterX - 15, craterY - 5, 30, 20), 150) << "the crater";
    // Vey kept his ground: he did not fall, so his plate (hit points and name, under his body as
    // under the player's) is where it was; its left part, which the crater's edge behind it leaves
    // alone. Just under his feet the lesson's ring showed before.
    const auto [veyX, veyY] = onScreen(vey.centre);
    EXPECT_LT(tavix::testing::pixelsDiffering(*shooting, *missed, veyX - 24, veyY + 34, 34, 22), 8) << "Vey's ground";
    EXPECT_TRUE(regionHas(*ask, 200, 110, 200, 60, parchment)) << "the question";
    EXPECT_TRUE(regionHas(*ask, 200, 110, 200, 60, darkText)) << "its text";
    EXPECT_TRUE(regionHas(*walking, 40, 10, 400, 40, bubblePaper)) << "the lesson's text bubble";
    // Under the question the bubble waits wholly hidden: nothing of it beside the dialog.
    EXPECT_FALSE(regionHas(*ask, 0, 10, 26, 90, bubblePaper)) << "the bubble's end beside the question";
    EXPECT_FALSE(regionHas(*done, 0, 10, 26, 90, bubblePaper)) << "the bubble's end beside the closing text";
    // A lesson asks once the turn's banner has passed: it lies over none of what the lessons ask
    // the player to touch (the character and its dial in the middle of the screen).
    for (const char* name : {"walking.png", "shooting.png"}) {
        bool recorded = false;
        for (const auto& drawn : tavix::testing::drawnPictures(shot(name))) {
            const char* banner = tavix::testing::testsInVietnamese() ? "den_luot_ban.png" : "your_turn.png";
            if (drawn.picture.find(banner) == std::string::npos) continue;
            recorded = true;
            EXPECT_FALSE(drawn.frame.intersects({0, 0, 480, 320})) << name << ": the banner on the screen";
        }
        EXPECT_TRUE(recorded) << name << ": the banner, where it waits for the next turn";
    }
    EXPECT_TRUE(regionHas(*done, 200, 110, 200, 60, parchment)) << "the closing text";
    EXPECT_TRUE(regionHas(*done, 200, 110, 200, 60, darkText));
    EXPECT_TRUE(regionHas(*lost, 100, 110, 280, 60, darkText)) << "the lost connection's notice";
}

}  // namespace
