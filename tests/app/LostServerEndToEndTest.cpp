// A game server that is gone, or that takes the connection and then falls silent or cuts its
// login answer short, played end to end: the real executable headless with an input script.
// Each failure before the login ends on the first-run screen, which says in plain words that the
// server cannot be reached (no busy overlay left standing); its OK leads to the login form, whose
// Go tries again. A server that falls silent after the
// login while the player waits for an answer (the shop's catalogue, the element choice, a
// purchase) ends the connection: the lost connection's notice, its OK to the login, and the login
// works again. A purchase the server leaves unanswered goes out once, however often Buy is tapped.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/LayoutShots.h"
#include "support/ClientProcess.h"
#include "support/ItemVisit.h"
#include "support/KeptScreenshots.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/RequestRoad.h"
#include "support/ScriptedGameServer.h"
#include "support/ShopMessages.h"
#include "support/TownMessages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace item_visit = tavix::testing::item_visit;
namespace shop = tavix::testing::shop;
namespace town = tavix::testing::town;
using tavix::Message;
using tavix::platform::Color4B;
using tavix::platform::MutableTexture;
using tavix::testing::launch;
using tavix::testing::Msg;
using tavix::testing::regionHas;
using tavix::testing::ScriptedGameServer;
using tavix::testing::waitForExit;

// The login form of a player who has been here before: name and password typed, the form
// photographed, then Return in the password (Go).
// `nameKept`: the form after "did not answer" shows the name typed before, and only the
// password is typed again.
std::string typeAndGo(const std::string& formShot, bool nameKept = false) {
    return "until RESOURCES UP TO DATE\nwait 60\n" + std::string(nameKept ? "" : "tap 230 133\ntype alice\n") +
           "tap 230 163\ntype secret\n"
           "screenshot " + formShot + "\n"
           "key return\n";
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
            << "\", \"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " << tavix::testing::languageSetting() << "}";
        resources_.setFile("demo/1.png", "picture one");
        resources_.setIndex("{\"source\":\"" + resources_.source() + "\",\"exchange\":1,\"magic\":{\"id\":\"1\",\"version\":1}}");
    }
    void TearDown() override { fs::remove_all(root_); }


    // Runs the client on the script; its exit code. The connection waits `answerSeconds` for an
    // answer (TAVIX_ANSWER_TIMEOUT; the client's own limit is 15 s), so that a silent server
    // costs the test little: long enough still for the sanitizer build on a busy machine to reach
    // the answers the server does give (a second was not: there a connection's first request
    // went out later than that).
    int play(const std::string& script, int answerSeconds = 5) {
        std::ofstream(root_ / "script.txt") << script;
        const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_ / "script.txt").string()},
                                    {"TAVIX_ROOT=" + root_.string(), "TAVIX_ANSWER_TIMEOUT=" + std::to_string(answerSeconds)});
        EXPECT_GT(client, 0);
        return client > 0 ? waitForExit(client, std::chrono::seconds(540)) : -1;
    }

    // The first-run screen with the failure: its paper with a few dark lines of text at its top
    // and the gold OK below, where the form before Go showed its fields; no more lines where the
    // first run's longer data warning goes on.
    void expectFirstRunWithMessage(const MutableTexture& shot, const char* formBeforeGo) const {
        EXPECT_TRUE(regionHas(shot, 90, 66, 300, 30, [](Color4B c) { return c.r < 90 && c.g < 70 && c.b < 60; }))
            << "the message";
        EXPECT_FALSE(regionHas(shot, 90, 140, 300, 20, [](Color4B c) { return c.r < 90 && c.g < 70 && c.b < 60; }))
            << "not the data warning";
        EXPECT_TRUE(regionHas(shot, 200, 228, 80, 20, [](Color4B c) { return c.r > 220 && c.g > 160 && c.b < 110; }))
            << "OK";
        EXPECT_FALSE(regionHas(shot, 220, 235, 40, 40, [](Color4B c) { return c.b > 200 && c.r < 120; })) << "no Go";
        auto before = MutableTexture::createFromImage(this->shot(formBeforeGo));
        ASSERT_TRUE(before);
        EXPECT_GT(tavix::testing::pixelsDiffering(*before, shot, 0, 0, 480, 320), 20000) << "not the form";
    }

    fs::path root_;
    tavix::testing::ResourceHost resources_;
};

// After the failure: the first-run screen photographed.
std::string told(const std::string& toldShot) { return "until CONNECT FAIL\nwait 2\nscreenshot " + toldShot + "\n"; }
// Its OK, back to the login form (a new login scene, which brings the resources up to date).
const std::string ok = "tap 240 240\n";

TEST_F(LostServerEndToEndTest, AGoneServerIsToldOnTheFirstRunScreenWhoseOkLeadsBackToTheForm) {
    std::uint16_t closedPort;
    {
        ScriptedGameServer gone;
        closedPort = gone.port();
    }
    resources_.setAddressFile("game|127.0.0.1:" + std::to_string(closedPort) + "|");
    const int code = play(typeAndGo(shot("gone_form.png")) + told(shot("server_gone.png")) + ok +
                          typeAndGo(shot("gone_form_again.png"), true) + told(shot("server_gone_again.png")));
    EXPECT_EQ(code, 0);
    for (const char* name : {"server_gone.png", "server_gone_again.png"}) {
        SCOPED_TRACE(name);
        auto picture = MutableTexture::createFromImage(shot(name));
        ASSERT_TRUE(picture);
        expectFirstRunWithMessage(*picture, "gone_form.png");
        // No flags of the language picker over it.
        EXPECT_FALSE(regionHas(*picture, 135, 115, 70, 50, [](Color4B c) { return c.r > 180 && c.g < 70 && c.b < 70; }));
    }
    // The OK led back to the form, typed in again.
    auto again = MutableTexture::createFromImage(shot("gone_form_again.png"));
    ASSERT_TRUE(again);
    EXPECT_TRUE(regionHas(*again, 220, 235, 40, 40, [](Color4B c) { return c.b > 200 && c.r < 120; })) << "Go";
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
    const int code = play(typeAndGo(shot("silent_form.png")) + told(shot("server_silent.png")) + ok +
                          typeAndGo(shot("silent_form_again.png"), true) + told(shot("server_cut_short.png")) + ok +
                          typeAndGo(shot("silent_form_last.png"), true) + "until SC_GAME_TYPE\nuntil CS_GAME_CONFIG\nscreenshot " +
                          shot("after_retry.png") + "\n");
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
        EXPECT_EQ(requests[login].readUTF(), "alice") << "typed once, kept by the forms after each failure";
        EXPECT_EQ(requests[login].readUTF(), "secret");
        EXPECT_EQ(requests[login].readUTF(), "2.6.6");
    }
    for (const char* name : {"server_silent.png", "server_cut_short.png"}) {
        SCOPED_TRACE(name);
        auto picture = MutableTexture::createFromImage(shot(name));
        ASSERT_TRUE(picture);
        expectFirstRunWithMessage(*picture, "silent_form.png");
    }
    auto menu = MutableTexture::createFromImage(shot("after_retry.png"));
    ASSERT_TRUE(menu);
    // The main menu begins loading the town: the busy overlay's clock turns.
    EXPECT_TRUE(regionHas(*menu, 210, 130, 60, 60, [](Color4B c) { return c.r < 150 && c.g > 200 && c.b > 230; }))
        << "the main menu's load chain";
}

// ---- a server that falls silent after the login

bool parchment(Color4B c) { return c.r > 200 && c.g > 180 && c.b > 130; }
bool darkText(Color4B c) { return c.r < 90 && c.g < 70 && c.b < 60; }

const town::Character kMia{77, 1, "alice", 1, 0, 1200};
const shop::ItemStats kBase{10, 10, 10, 10, 10, 10};

// The lost connection's notice: its paper and its text in the middle of the screen.
void expectLostNotice(const MutableTexture& shot) {
    EXPECT_TRUE(regionHas(shot, 140, 120, 200, 60, parchment)) << "the notice";
    EXPECT_TRUE(regionHas(shot, 140, 120, 200, 60, darkText)) << "its text";
}

// After the notice's OK (a tap on it, or a key): the login form again, the login typed anew and
// the town reached.
std::string loginAgain(const std::string& shot, const std::string& ok = "tap 240 255") {
    return ok + "\n"  // the notice's OK
           "until RESOURCES UP TO DATE\nwait 60\n"
           "tap 230 133\nwait 30\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
           "type alice\n"
           "tap 230 163\ntype secret\nkey return\n"  // logs in
           "until SC_SYS_LOBBY_LIST\nwait 30\n"
           "screenshot " + shot + "\n";
}

TEST_F(LostServerEndToEndTest, AServerSilentWhileTheShopWaitsForItsCatalogueEndsTheConnection) {
    ScriptedGameServer server;
    resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server.port()) + "|");
    // The first connection leads to the town and never answers the shop; the second leads to
    // the town again.
    server.onRequest([](ScriptedGameServer::Connection& connection, Message& request) {
        item_visit::answerTownRoad(connection, request, kMia, kBase, {});
    });
    const int code = play(typeAndGo(shot("shop_form.png")) +
                          "until SC_SYS_LOBBY_LIST\nwait 30\n"
                          "tap 320 95\n"  // the market
                          "until CS_LOAD_SHOP\n"
                          "until SC_DISCONNECT\nwait 30\n"
                          "screenshot " + shot("shop_lost.png") + "\n" +
                          loginAgain(shot("shop_town_again.png")));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(server.connections(), 2);
    // The road to the town, the catalogue of staffs asked for and never answered; then a new
    // connection and the road again.
    std::vector<tavix::testing::ExpectedRequest> road = item_visit::townRoad(77);
    road.push_back({46, 1, [](Message& m) {
                        EXPECT_EQ(m.readByte(), 0);    // the staffs
                        EXPECT_EQ(m.readByte(), 0);    // from the first item
                        EXPECT_EQ(m.readByte(), 100);  // at most a hundred
                    }});
    const auto again = item_visit::townRoad(77);
    road.insert(road.end(), again.begin(), again.end());
    ASSERT_NO_FATAL_FAILURE(tavix::testing::checkRoad(server.requests(), road));
    auto lost = MutableTexture::createFromImage(shot("shop_lost.png"));
    auto town = MutableTexture::createFromImage(shot("shop_town_again.png"));
    ASSERT_TRUE(lost && town);
    expectLostNotice(*lost);
    EXPECT_GT(tavix::testing::pixelsDiffering(*lost, *town, 0, 0, 480, 320), 20000) << "the town, not the notice";
}

// The connection lost while the player logs in: closed on the login request or on the load
// chain's first request, that request left unanswered, or a frame after the login that cannot be
// read (one of length 0, half a header). Each ends in the lost connection's notice over
// everything, no busy overlay above it; its OK (a tap, Return or Escape) leads to the login form,
// and logging in again reaches the town on a new connection.
TEST_F(LostServerEndToEndTest, AConnectionLostWhileLoggingInEndsInTheNoticeWhoseOkLeadsToTheLogin) {
    using Connection = ScriptedGameServer::Connection;
    const std::vector<std::uint8_t> zeroLength{0, 0, 0, 0}, halfHeader{0, 0};
    const struct {
        const char* name;
        const char* ok;  // how the notice is answered
        std::function<void(ScriptedGameServer&, Connection&, Message&)> firstConnection;
        std::vector<int> firstRequests;  // the first connection's commands, up to the fault
    } cases[] = {
        {"closed_on_login", "tap 240 255",
         [](ScriptedGameServer&, Connection& connection, Message& request) {
             if (request.commandId() == 1) return connection.close();
             item_visit::answerTownRoad(connection, request, kMia, kBase, {});
         },
         {-36, 16, 1}},
        {"closed_on_load_chain", "key return",
         [](ScriptedGameServer&, Connection& connection, Message& request) {
             if (request.commandId() == 111) return connection.close();
             item_visit::answerTownRoad(connection, request, kMia, kBase, {});
         },
         {-36, 16, 1, 61, 111}},
        {"load_chain_unanswered", "key escape",
         [](ScriptedGameServer&, Connection& connection, Message& request) {
             if (request.commandId() != 111) item_visit::answerTownRoad(connection, request, kMia, kBase, {});
         },
         {-36, 16, 1, 61, 111}},
        {"zero_length_frame", "tap 240 255",
         [&zeroLength](ScriptedGameServer& server, Connection& connection, Message& request) {
             if (request.commandId() > 1) return;  // nothing after the login is answered
             item_visit::answerTownRoad(connection, request, kMia, kBase, {});
             if (request.commandId() == 1) server.sendRaw(zeroLength);
         },
         {-36, 16, 1}},
        {"half_a_header", "key return",
         [&halfHeader](ScriptedGameServer& server, Connection& connection, Message& request) {
             if (request.commandId() > 1) return;
             item_visit::answerTownRoad(connection, request, kMia, kBase, {});
             if (request.commandId() == 1) server.sendRaw(halfHeader);
         },
         {-36, 16, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) {  // each case a first start: no name remembered from the one before
            TearDown();
            SetUp();
        }
        ScriptedGameServer server;
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server.port()) + "|");
        server.onRequest([&server, &c](Connection& connection, Message& request) {
            if (connection.number() == 1) return c.firstConnection(server, connection, request);
            item_visit::answerTownRoad(connection, request, kMia, kBase, {});
        });
        const std::string name = c.name;
        const int code = play(typeAndGo(shot(name + "_form.png")) + "until SC_DISCONNECT\nwait 30\n"
                              "screenshot " + shot(name + "_lost.png") + "\n" +
                              loginAgain(shot(name + "_town.png"), c.ok));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(server.connections(), 2);
        // The first connection up to its fault (what it sent after that is not read), then the
        // road to the town on the second, field by field.
        auto requests = server.requests();
        const auto second = std::find_if(requests.begin() + 1, requests.end(),
                                         [](const Message& request) { return request.commandId() == -36; });
        std::vector<int> first;
        for (auto request = requests.begin(); request != second; ++request) first.push_back(request->commandId());
        ASSERT_GE(first.size(), c.firstRequests.size());
        EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + c.firstRequests.size()), c.firstRequests);
        ASSERT_NO_FATAL_FAILURE(tavix::testing::checkRoad(std::vector<Message>(second, requests.end()),
                                                          item_visit::townRoad(77)));
        auto lost = MutableTexture::createFromImage(shot(name + "_lost.png"));
        auto town = MutableTexture::createFromImage(shot(name + "_town.png"));
        ASSERT_TRUE(lost && town);
        expectLostNotice(*lost);
        EXPECT_GT(tavix::testing::pixelsDiffering(*lost, *town, 0, 0, 480, 320), 20000) << "the town, not the notice";
    }
}

// The player taps Buy, OK, then Buy and OK again, while the server stays silent after the
// purchase: one purchase goes out (the buy button is off while it waits), and the connection's
// answer time-out, once the second taps have come, ends the connection with the lost
// connection's notice.
TEST_F(LostServerEndToEndTest, AServerSilentAfterABuyGetsOnePurchaseAndEndsTheConnection) {
    ScriptedGameServer server;
    resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server.port()) + "|");
    const shop::Item oak{81, 0, tavix::testing::worldText("Oak staff"), -1, 1, 0, 300, {5, 0, 0, 0, 0, 0}, ""};
    server.onRequest([&oak](ScriptedGameServer::Connection& connection, Message& request) {
        if (item_visit::answerTownRoad(connection, request, kMia, kBase, {})) return;
        if (request.commandId() == 46 && !request.data().empty() && request.data().front() == 1)
            connection.send(shop::catalogue(0, {oak}));
        // The purchase (46/2) is never answered.
    });
    const int code = play(typeAndGo(shot("buy_form.png")) +
                              "until SC_SYS_LOBBY_LIST\nwait 30\n"
                              "tap 320 95\n"  // the market
                              "until SC_LOAD_SHOP\nwait 30\n"
                              "tap 381 56\nwait 20\n"              // the oak staff
                              "tap 240 77\nwait 20\ntap 310 259\n"  // Buy, OK
                              "until CS_BUY_ITEM\nwait 20\n"
                              "tap 240 77\nwait 20\ntap 310 259\nwait 20\n"  // Buy, OK again
                              "screenshot " + shot("buy_waiting.png") + "\n"
                              "until SC_DISCONNECT\nwait 30\n"
                              "screenshot " + shot("buy_lost.png") + "\n",
                          10);  // the second Buy and OK come while the first purchase waits
    EXPECT_EQ(code, 0);
    int purchases = 0;
    for (const auto& request : server.requests())
        if (request.commandId() == 46 && !request.data().empty() && request.data().front() == 2) ++purchases;
    EXPECT_EQ(purchases, 1) << "Buy tapped twice, one purchase";
    auto waiting = MutableTexture::createFromImage(shot("buy_waiting.png"));
    auto lost = MutableTexture::createFromImage(shot("buy_lost.png"));
    ASSERT_TRUE(waiting && lost);
    expectLostNotice(*lost);
    EXPECT_GT(tavix::testing::pixelsDiffering(*waiting, *lost, 0, 0, 480, 320), 20000)
        << "the second taps came while the purchase waited, not over the notice";
}

TEST_F(LostServerEndToEndTest, AServerSilentAfterTheElementIsPickedEndsTheConnection) {
    ScriptedGameServer server;
    resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server.port()) + "|");
    // A new player: no character yet, one made, the game type; the element choice is never
    // answered. The second connection finds the character made and leads to the town.
    server.onRequest([](ScriptedGameServer::Connection& connection, Message& request) {
        if (connection.number() == 1) {
            switch (request.commandId()) {
                case -36: connection.send(Msg(-36).byte(1)); return;
                case 1:
                    connection.send(Msg(3).i32(77).utf("alice").utf("session-77"));
                    connection.send(Msg(21).byte(0));  // no character yet
                    return;
                case 21: connection.send(Msg(21).byte(1)); return;
                case 61: connection.send(Msg(61).utf("alice").i32(0).i32(0).i64(1200).i64(0).utf("")); return;
                default: return;  // the element choice (111/0) among them
            }
        }
        item_visit::answerTownRoad(connection, request, kMia, kBase, {});
    });
    const int code = play(typeAndGo(shot("element_form.png")) +
                          "until SC_SYS_CREATE_CHARACTER\n"
                          "tap 360 170\nwait 20\ntap 302 255\n"  // the girl; YES once the question has popped in
                          "until SC_GAME_TYPE\n"
                          "tap 152 91\nwait 30\ntap 400 226\n"   // water, and Pick
                          "until CS_SYS_SUB_CHOSE_MAGIC_ELEMENT\n"
                          "until SC_DISCONNECT\nwait 30\n"
                          "screenshot " + shot("element_lost.png") + "\n" +
                          loginAgain(shot("element_town_again.png")));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(server.connections(), 2);
    std::vector<int> first;
    for (const auto& request : server.requests()) first.push_back(request.commandId());
    ASSERT_GE(first.size(), 7u);
    EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 7), (std::vector<int>{-36, 16, 1, 21, 61, 111, -36}))
        << "the element asked for, then a new connection";
    auto requests = server.requests();
    Message pick = requests[5];
    EXPECT_EQ(pick.readByte(), 0);
    EXPECT_EQ(pick.readInt(), 102);  // water
    auto lost = MutableTexture::createFromImage(shot("element_lost.png"));
    auto town = MutableTexture::createFromImage(shot("element_town_again.png"));
    ASSERT_TRUE(lost && town);
    expectLostNotice(*lost);
    EXPECT_GT(tavix::testing::pixelsDiffering(*lost, *town, 0, 0, 480, 320), 20000) << "the town, not the notice";
}

}  // namespace
