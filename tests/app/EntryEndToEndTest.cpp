// The entry road played end to end: the real executable runs headless with an input script
// against the scripted game server and the loopback resource host. First start, language, the
// data notice answered with Escape, the update, a refused login, then a successful one reaching
// the main menu, each logged in with Return in the password. The screenshots are kept as
// artefacts and probed for their key elements.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/ClientProcess.h"
#include "support/KeptScreenshots.h"
#include "support/LoginForm.h"
#include "support/LayoutShots.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"
#include "support/TownMessages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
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
using tavix::testing::waitForExit;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Fields {  // reads a request's fields in order
    Message message;
    std::string text() { return message.readUTF(); }
    int i32() { return message.readInt(); }
};

class EntryEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("tavix-entry-e2e-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Settings");
        fs::create_directories(artefacts_);
        fs::remove(artefacts_ / "update.png");
        // The client finds the resource host through its settings.
        std::ofstream(root_ / "Settings" / "settings.json")
            << "{\"RESOURCE_HOST_EN\": \"" << resources_.host() << "\", \"RESOURCE_HOST_VN\": \"" << resources_.host()
            << "\"}";
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
        resources_.setFile("demo/1.png", "picture one");
        resources_.setFile("demo/2.png", "picture two");
        resources_.setSlow("demo/2.png");
        resources_.setIndex("{\"source\":\"" + resources_.source() +
                            "\",\"exchange\":1,\"magic\":{\"id\":\"1,2\",\"version\":1}}");
    }
    void TearDown() override { fs::remove_all(root_); }


    fs::path root_;
    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
};

TEST_F(EntryEndToEndTest, FirstStartLanguageUpdateRefusedThenAcceptedLogin) {
    // Every connection: the client information is accepted. The first connection's login is
    // refused; on the second (the leftover one closed silently) it is accepted.
    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    server_.onRequest([](tavix::testing::ScriptedGameServer::Connection& connection, Message& request) {
        if (request.commandId() == 1 && connection.number() == 1) connection.send(Msg(4));
        if (request.commandId() == 1 && connection.number() == 2) {
            connection.send(Msg(3).i32(77).utf("alice").utf("session-77"));
            connection.send(Msg(21).byte(1));  // the character exists
        }
        if (request.commandId() == 61) connection.send(Msg(61).utf("alice").i32(10).i32(2500).i64(1200).i64(0).utf(""));
        // The main menu's load chain.
        if (auto answer = tavix::testing::town::loadChainAnswer(request, {77, 1, "alice", 3, 0, 1200}))
            connection.send(*answer);
    });

    std::ofstream(root_ / "script.txt")
        // The waits of a few frames let the client's own animations end; what other threads
        // and processes do is awaited with until.
        << "wait 20\n"
        << "screenshot " << shot("first_run.png") << "\n"
        << (tavix::testing::testsInVietnamese() ? "tap 170 140\n" : "tap 310 140\n")  // the test's language
        << "wait 20\n"
        << "screenshot " << shot("first_run_warning.png") << "\n"
        << "key escape\n"  // the notice's one button, OK: on to the login scene
        << "wait 10\n"
        << "screenshot " << shot("update.png") << "\n"
        << "until RESOURCES UP TO DATE\nwait 60\n"  // the form turns up in 0.8 s
        << "screenshot " << shot("login_form.png") << "\n"
        << tavix::testing::typeLogin("alice", "wrongpass")  // Return in the password: Go
        << "until SC_LOGIN_FAIL\nwait 30\n"  // the refused-login prompt pops in
        << "screenshot " << shot("refused.png") << "\n"
        << "tap 177 255\nwait 20\n"  // the prompt's cancel
        << tavix::testing::typeLogin("alice", "secret2")
        << "until SC_GAME_TYPE\nuntil SC_SYS_LOBBY_LIST\nwait 30\n"  // the welcome pops in
        << "screenshot " << shot("main_menu.png") << "\n";

    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_ / "script.txt").string()},
                                {"TAVIX_ROOT=" + root_.string()});
    ASSERT_GT(client, 0);

    // One resource file holds the update back until its face has been photographed (a client
    // that ends first has failed already).
    tavix::testing::waitForFile(client, shot("update.png"));
    resources_.releaseSlowAnswers();

    EXPECT_EQ(waitForExit(client, std::chrono::seconds(120)), 0);
    EXPECT_EQ(server_.connections(), 2);

    // The requests, in order and field by field.
    auto requests = server_.requests();
    ASSERT_GE(requests.size(), 7u);
    const std::vector<int> commands = {-36, 16, 1, -36, 16, 1, 61};
    for (std::size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(requests[i].commandId(), commands[i]) << i;
    for (std::size_t first : {0u, 3u}) {
        Fields language{requests[first + 1]};
        EXPECT_EQ(language.text(), tavix::testing::languageCode());
    }
    const std::pair<std::size_t, const char*> logins[] = {{2, "wrongpass"}, {5, "secret2"}};
    for (const auto& [index, password] : logins) {
        Fields login{requests[index]};
        EXPECT_EQ(login.text(), "alice");
        EXPECT_EQ(login.text(), password);
        EXPECT_EQ(login.text(), "2.6.6");
    }
    Fields gameType{requests[6]};
    EXPECT_EQ(gameType.i32(), 17);
    // Nothing else before the main menu, no own-character request before the login; the menu
    // begins its load chain with the game configuration.
    ASSERT_GT(requests.size(), 7u);
    EXPECT_EQ(requests[7].commandId(), 111);
    EXPECT_EQ(requests[7].data(), (std::vector<std::uint8_t>{1}));

    // No password in the settings, the client log or any other file of the data root.
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        if (!entry.is_regular_file() || entry.path().filename() == "script.txt") continue;
        const std::string contents = readAll(entry.path());
        EXPECT_EQ(contents.find("wrongpass"), std::string::npos) << entry.path();
        EXPECT_EQ(contents.find("secret2"), std::string::npos) << entry.path();
    }
    EXPECT_NE(readAll(root_ / "Settings" / "settings.json").find("\"USERNAME\": \"alice\""), std::string::npos);

    // The screenshots show their key elements.
    auto first = MutableTexture::createFromImage(shot("first_run.png"));
    auto warning = MutableTexture::createFromImage(shot("first_run_warning.png"));
    auto update = MutableTexture::createFromImage(shot("update.png"));
    auto form = MutableTexture::createFromImage(shot("login_form.png"));
    auto refused = MutableTexture::createFromImage(shot("refused.png"));
    auto menu = MutableTexture::createFromImage(shot("main_menu.png"));
    ASSERT_TRUE(first && warning && update && form && refused && menu);
    // Language picker: the red flag with its yellow star, the striped flag's blue corner.
    EXPECT_TRUE(regionHas(*first, 135, 115, 70, 50, [](Color4B c) { return c.r > 180 && c.g < 70 && c.b < 70; }));
    EXPECT_TRUE(regionHas(*first, 150, 125, 40, 30, [](Color4B c) { return c.r > 200 && c.g > 180 && c.b < 80; }));
    EXPECT_TRUE(regionHas(*first, 272, 114, 30, 20, [](Color4B c) { return c.b > 90 && c.r < 60; }));
    // The warning: dark text on the paper and the golden OK button.
    EXPECT_TRUE(regionHas(*warning, 84, 64, 312, 60, [](Color4B c) { return c.r < 120 && c.g < 90 && c.b < 60; }));
    EXPECT_TRUE(regionHas(*warning, 190, 226, 100, 28, [](Color4B c) { return c.r > 220 && c.g > 140 && c.b < 110; }));
    // The update face: the clock's cyan hand, the white progress line, no input fields yet.
    EXPECT_TRUE(regionHas(*update, 210, 130, 60, 60, [](Color4B c) { return c.r < 150 && c.g > 200 && c.b > 230; }));
    EXPECT_TRUE(regionHas(*update, 130, 292, 340, 20, [](Color4B c) { return c.r > 240 && c.g > 240 && c.b > 240; }));
    EXPECT_FALSE(regionHas(*update, 150, 124, 150, 16, [](Color4B c) { return c.r < 60 && c.g < 45 && c.b < 35; }));
    // The login form: the dark name field, the blue Go button.
    EXPECT_TRUE(regionHas(*form, 150, 124, 150, 16, [](Color4B c) { return c.r < 60 && c.g < 45 && c.b < 35; }));
    EXPECT_TRUE(regionHas(*form, 220, 235, 40, 40, [](Color4B c) { return c.b > 200 && c.r < 120; }));
    // The refusal: the prompt's paper with its dark message over a dimmed screen.
    EXPECT_TRUE(regionHas(*refused, 70, 70, 340, 160, [](Color4B c) { return c.r < 120 && c.g < 90 && c.b < 60; }));
    EXPECT_TRUE(regionHas(*refused, 100, 100, 40, 40, [](Color4B c) { return c.r > 200 && c.g > 180 && c.b > 130; }));
    // The town, loaded, with its one-time welcome over it: the paper and its gold OK; no busy
    // overlay's clock any more.
    EXPECT_FALSE(regionHas(*menu, 210, 130, 60, 60, [](Color4B c) { return c.r < 150 && c.g > 200 && c.b > 230; }));
    EXPECT_TRUE(regionHas(*menu, 100, 180, 40, 40, [](Color4B c) { return c.r > 200 && c.g > 180 && c.b > 130; }));
    EXPECT_TRUE(regionHas(*menu, 200, 238, 80, 16, [](Color4B c) { return c.r > 200 && c.g > 170 && c.b < 130; }));

    // A later start goes straight to the login scene, the name of the last login filled in.
    std::ofstream(root_ / "again.txt") << "until RESOURCES UP TO DATE\nwait 60\nscreenshot " << shot("second_start.png")
                                       << "\n";
    const pid_t again = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_ / "again.txt").string()},
                               {"TAVIX_ROOT=" + root_.string()});
    ASSERT_GT(again, 0);
    EXPECT_EQ(waitForExit(again, std::chrono::seconds(60)), 0);
    auto second = MutableTexture::createFromImage(shot("second_start.png"));
    ASSERT_TRUE(second);
    EXPECT_TRUE(regionHas(*second, 220, 235, 40, 40, [](Color4B c) { return c.b > 200 && c.r < 120; }));
    EXPECT_FALSE(regionHas(*second, 135, 115, 70, 50, [](Color4B c) { return c.r > 180 && c.g < 70 && c.b < 70; }))
        << "no language picker";
    // The remembered name is in the field: light text inside the dark name field.
    EXPECT_TRUE(regionHas(*second, 145, 124, 60, 16, [](Color4B c) { return c.r > 220 && c.g > 220 && c.b > 150; }));
}

}  // namespace
