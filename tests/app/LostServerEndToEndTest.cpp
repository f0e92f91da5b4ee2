// A game server that is gone, or that takes the connection and then falls silent or cuts its
// login answer short, played end to end: the real executable headless with an input script.
// Each failure ends in a plain message on the login form (no other screen, no busy overlay
// left standing), and the next Go tries again.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/ClientProcess.h"
#include "support/KeptScreenshots.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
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
using tavix::testing::Msg;
using tavix::testing::regionHas;
using tavix::testing::ScriptedGameServer;
using tavix::testing::waitForExit;

// The login form of a player who has been here before: name and password typed, the form
// photographed, then Go.
std::string typeAndGo(const std::string& formShot) {
    return "until RESOURCES UP TO DATE\nwait 60\n"
           "tap 230 133\nwait 30\ntype alice\n"
           "tap 230 63\nwait 30\ntype secret\nkey return\nwait 30\n"
           "screenshot " + formShot + "\n"
           "tap 240 255\n";
}

class LostServerEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("tavix-lost-server-e2e-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Settings");
        fs::create_directories(artefacts_);
        std::ofstream(root_ / "Settings" / "settings.json")
            << "{\"RESOURCE_HOST_EN\": \"" << resources_.host() << "\", \"RESOURCE_HOST_VN\": \"" << resources_.host()
            << "\", \"IS_NOT_FIRST_TIME\": true, \"LANGUAGE\": \"EnglistTexts.plist\"}";
        resources_.setFile("demo/1.png", "picture one");
        resources_.setIndex("{\"source\":\"" + resources_.source() + "\",\"exchange\":1,\"magic\":{\"id\":\"1\",\"version\":1}}");
    }
    void TearDown() override { fs::remove_all(root_); }


    // Runs the client on the script; its exit code.
    int play(const std::string& script) {
        std::ofstream(root_ / "script.txt") << script;
        const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_ / "script.txt").string()},
                                    {"TAVIX_ROOT=" + root_.string(), "TAVIX_ANSWER_TIMEOUT=2"});
        EXPECT_GT(client, 0);
        return client > 0 ? waitForExit(client, std::chrono::seconds(120)) : -1;
    }

    // The form with the failure's toast: the blue Go button, the name field, and the toast's
    // gold text in its dark box, stacked up from y 280 over the lower half of the form, which the
    // form before Go did not show.
    void expectFormWithMessage(const MutableTexture& shot, const char* formBeforeGo) const {
        EXPECT_TRUE(regionHas(shot, 220, 235, 40, 40, [](Color4B c) { return c.b > 200 && c.r < 120; })) << "Go";
        EXPECT_TRUE(regionHas(shot, 20, 200, 440, 62, [](Color4B c) { return c.r > 200 && c.g > 170 && c.b < 130; }))
            << "the message";
        EXPECT_TRUE(regionHas(shot, 150, 124, 150, 16, [](Color4B c) { return c.r < 60 && c.g < 45 && c.b < 35; }))
            << "the name field";
        auto before = MutableTexture::createFromImage(this->shot(formBeforeGo));
        ASSERT_TRUE(before);
        EXPECT_GT(tavix::testing::pixelsDiffering(*before, shot, 0, 190, 480, 130), 1500) << "a message appeared";
    }

    fs::path root_;
    tavix::testing::ResourceHost resources_;
};

TEST_F(LostServerEndToEndTest, AGoneServerLeavesThePlayerOnTheFormToldAndReadyToRetry) {
    std::uint16_t closedPort;
    {
        ScriptedGameServer gone;
        closedPort = gone.port();
    }
    resources_.setAddressFile("game|127.0.0.1:" + std::to_string(closedPort) + "|");
    const int code = play(typeAndGo(shot("gone_form.png")) + "until CONNECT FAIL\nscreenshot " + shot("server_gone.png") +
                          "\ntap 240 255\nuntil CONNECT FAIL\nscreenshot " + shot("server_gone_again.png") +
                          "\n");
    EXPECT_EQ(code, 0);
    for (const char* name : {"server_gone.png", "server_gone_again.png"}) {
        SCOPED_TRACE(name);
        auto picture = MutableTexture::createFromImage(shot(name));
        ASSERT_TRUE(picture);
        expectFormWithMessage(*picture, "gone_form.png");
        // Not the first-run screen: no flags of the language picker.
        EXPECT_FALSE(regionHas(*picture, 135, 115, 70, 50, [](Color4B c) { return c.r > 180 && c.g < 70 && c.b < 70; }));
    }
}

TEST_F(LostServerEndToEndTest, ASilentOrCutShortServerTimesOutAndTheNextGoLogsIn) {
    ScriptedGameServer server;
    resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server.port()) + "|");
    // The first connection hears nothing; the second's login answer is cut short; the third
    // plays the road to the main menu.
    server.onRequest([](ScriptedGameServer::Connection& connection, Message& request) {
        if (connection.number() == 1) return;
        switch (request.commandId()) {
            case -36: connection.send(Msg(-36).byte(1)); break;
            case 1:
                if (connection.number() == 2) {
                    connection.send(Msg(3).i32(77));
                } else {
                    connection.send(Msg(3).i32(77).utf("alice").utf("session-77"));
                    connection.send(Msg(21).byte(1));
                }
                break;
            case 61: connection.send(Msg(61).utf("alice").i32(10).i32(2500).i64(1200).i64(0).utf("")); break;
            default: break;
        }
    });
    const int code = play(typeAndGo(shot("silent_form.png")) + "until CONNECT FAIL\nscreenshot " + shot("server_silent.png") +
                          "\ntap 240 255\nuntil CONNECT FAIL\nscreenshot " + shot("server_cut_short.png") +
                          "\ntap 240 255\nuntil SC_GAME_TYPE\nuntil CS_GAME_CONFIG\nscreenshot " + shot("after_retry.png") + "\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(server.connections(), 3);
    // Each connection started over: client information, then language and login where the
    // server answered, then the game type on the last and the main menu's first load step.
    server.waitForRequests(9, std::chrono::seconds(10));
    auto requests = server.requests();
    std::vector<int> commands;
    for (const auto& request : requests) commands.push_back(request.commandId());
    EXPECT_EQ(commands, (std::vector<int>{-36, -36, 16, 1, -36, 16, 1, 61, 111}));
    ASSERT_EQ(requests.size(), 9u);
    for (std::size_t login : {3u, 6u}) {
        EXPECT_EQ(requests[login].readUTF(), "alice");
        EXPECT_EQ(requests[login].readUTF(), "secret");
        EXPECT_EQ(requests[login].readUTF(), "2.6.6");
    }
    for (const char* name : {"server_silent.png", "server_cut_short.png"}) {
        SCOPED_TRACE(name);
        auto picture = MutableTexture::createFromImage(shot(name));
        ASSERT_TRUE(picture);
        expectFormWithMessage(*picture, "silent_form.png");
    }
    auto menu = MutableTexture::createFromImage(shot("after_retry.png"));
    ASSERT_TRUE(menu);
    // The main menu begins loading the town: the busy overlay's clock turns.
    EXPECT_TRUE(regionHas(*menu, 210, 130, 60, 60, [](Color4B c) { return c.r < 150 && c.g > 200 && c.b > 230; }))
        << "the main menu's load chain";
}

}  // namespace
