// The offline tutorial end to end: the real executable headless with an input script. The
// player logs in to the scripted game server and opens the tutorial from the town's help; then
// the server goes away, and the tutorial goes on without it: walking to the red light, raising
// the dial, a direct hit on Vey, the tutorial's own closing text, and on its OK the notice of the
// lost connection. The client sent no walk, no spell and no report at all; the screenshots are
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
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", \"LANGUAGE\": \"EnglistTexts.plist\""};
    road::Town town_;
};

TEST_F(TutorialEndToEndTest, TheLessonsRunWithoutAServerToTheirOwnClosingText) {
    // Where the walk to the light ends, as the client walks it: the dial then turns about the
    // body centre, which the camera brings to the middle of the screen (whole points of the map).
    road::Ground ground(fs::path(TAVIX_BUNDLE_DIR) / "tutorial" / "object-8.bin", Vector2(49, 61));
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
               // The shooting lesson after the aim, its line once Vey has landed: 24 frames of
               // charge at 45 degrees hit him (21 to 28 do), then the flight and the closing text,
               // whose dialog pops in for a few frames.
               "until TUTORIAL LESSON shooting\n"
               "down 1 432 280\nwait 25\nup 1\n"
               "until TUTORIAL CLOSING TEXT\nwait 12\n"
               "screenshot " + shot("done.png") + "\n"
               "tap 310 235\nwait 20\n"
               "screenshot " + shot("lost.png") + "\n";
    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment()});
    ASSERT_GT(client, 0);
    // The server goes away once the tutorial asks its question.
    ASSERT_TRUE(tavix::testing::waitForFile(client, artefacts_ / "ask.png"));
    const std::size_t requestsBefore = server_.requests().size();
    server_.closeNow();
    ASSERT_EQ(waitForExit(client, std::chrono::seconds(300)), 0);
    EXPECT_TRUE(server_.mismatches().empty());

    // No walk, spell or tutorial report ever went out; nothing after the server went.
    EXPECT_EQ(server_.requests().size(), requestsBefore);
    for (const auto& request : server_.requests()) {
        const auto& data = request.data();
        const int sub = data.empty() ? -1 : data[0];
        EXPECT_FALSE(request.commandId() == 104 && (sub == 2 || sub == 22)) << "a walk or a spell";
        EXPECT_NE(request.commandId(), 99) << "a tutorial report";
    }

    const auto ask = load("ask.png"), walking = load("walking.png"), done = load("done.png"), lost = load("lost.png");
    ASSERT_TRUE(ask && walking && done && lost);
    EXPECT_TRUE(regionHas(*ask, 200, 110, 200, 60, parchment)) << "the question";
    EXPECT_TRUE(regionHas(*ask, 200, 110, 200, 60, darkText)) << "its text";
    EXPECT_TRUE(regionHas(*walking, 40, 10, 400, 40, bubblePaper)) << "the lesson's text bubble";
    EXPECT_TRUE(regionHas(*done, 200, 110, 200, 60, parchment)) << "the closing text";
    EXPECT_TRUE(regionHas(*done, 200, 110, 200, 60, darkText));
    EXPECT_TRUE(regionHas(*lost, 100, 110, 280, 60, darkText)) << "the lost connection's notice";
}

}  // namespace
