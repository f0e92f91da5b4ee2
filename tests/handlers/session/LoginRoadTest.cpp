// A fresh client from connect to the lobby list against the scripted game server, through the
// real request builder, connection, dispatcher and handlers, with fake screens recording the
// callbacks they receive: handshake, client information, language, login, login success and
// character existence, game type, then the main menu's load chain (configuration, spells, own
// character, friend list, inbox, lobby list).
//
// The main menu's steps after the spell list wait on answers that other message families
// handle (spells, own character, friend list, inbox); the fake main menu takes each of those
// steps when the dispatcher has logged the answer, and sends the friend-list and inbox
// requests through the request builder from their wire layout.

#include "core/CoreServices.h"
#include "core/SettingsKeys.h"
#include "core/model/Player.h"
#include "handlers/session/SessionHandlerFixture.h"
#include "net/ConnectListeners.h"
#include "net/CommandTable.h"
#include "net/MessagesInFlight.h"
#include "net/MobileClient.h"
#include "net/requests/RequestSender.h"
#include "support/ManualClock.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <utility>

namespace tavix {
namespace {

using testing::Msg;
using testing::pumpUntil;
using testing::ScriptedGameServer;
using testing::session::FakeLoginScreen;
using testing::session::FakeMainScreen;
using testing::session::Journal;
using namespace std::chrono_literals;

constexpr std::int32_t kPlayerId = 4242;

// The core's language change goes out through the request builder.
struct LanguageRequests : ServerRequests {
    void setLanguageForApp(std::string_view code) override { GlobalService::getInstance().setLanguageForApp(code); }
    void getCharacter(int playerId) override { GlobalService::getInstance().getCharacter(playerId); }
    std::string version() const override { return GlobalService::VERSION(); }
};

// The login form: once the server accepts the client, it applies the language and logs in.
class FakeLoginForm : public ConnectOKListener, public ConnectFailListener {
public:
    explicit FakeLoginForm(Journal& journal) : journal_(journal) {}
    ~FakeLoginForm() = default;
    void onConnectOK() override {
        journal_.push_back("LoginForm.onConnectOK");
        GameController::setLanguage("EnglistTexts.plist");
        GameController::setUserName("alice");
        GameController::setPassword("pa55-word");
        GlobalService::getInstance().loginWithUsername("alice", "pa55-word", GlobalService::VERSION());
    }
    void onConnectFail() override { journal_.push_back("LoginForm.onConnectFail"); }

private:
    Journal& journal_;
};

class LoginRoadTest : public testing::session::SessionHandlerFixture {
protected:
    void SetUp() override {
        SessionHandlerFixture::SetUp();
        GlobalService::getInstance().setSession(nullptr);  // the real connection
        CoreServices::setServerRequests(std::make_shared<LanguageRequests>());
    }
    void TearDown() override {
        MobileClient::getInstance().manualDisconnect();
        EXPECT_TRUE(MobileClient::getInstance().waitForThreads(60s));
        MobileClient::getInstance().setWatchClock(WatchClock::steady());
        SessionHandlerFixture::TearDown();
    }
    // Points the service at the server and connects, the form hearing whether it worked.
    static void connect(const ScriptedGameServer& server, FakeLoginForm& form) {
        auto& service = GlobalService::getInstance();
        service.setHostName("127.0.0.1");
        service.setHostPort(server.port());
        service.setConnectOKListener(&form);
        service.setConnectFailListener(&form);
        service.connect();
    }
    bool dispatched(const std::string& line) const { return clientLogText().find("\n" + line) != std::string::npos; }
    // How many lines of the client log are exactly `line`.
    std::size_t lines(const std::string& line) const {
        const std::string text = clientLogText() + "\n";
        std::size_t count = 0;
        for (std::size_t at = text.find("\n" + line + "\n"); at != std::string::npos; at = text.find("\n" + line + "\n", at + 1))
            ++count;
        return count;
    }
    // Pumps the main thread until the dispatcher has logged the answer.
    bool waitForAnswer(const std::string& line) {
        return pumpUntil([&] { return dispatched(line); });
    }
};

Msg gameConfig() {
    return std::move(Msg(111).byte(1)
                         .byte(5).byte(8).byte(10).byte(3).byte(12).byte(14).byte(20)
                         .i32(100).i32(50).i32(100000).i32(10).i32(500000)
                         .byte(15).boolean(true).utf("https://example.org/event")
                         .i32(120).i32(100));
}

TEST_F(LoginRoadTest, FreshClientReachesTheLobbyList) {
    ScriptedGameServer server;
    server.expect(Msg(-36)).send(Msg(-36).byte(1))
        .expect(Msg(16).utf("eng"))
        .expect(Msg(1).utf("alice").utf("pa55-word").utf("2.6.6"))
        .send(Msg(3).i32(kPlayerId).utf("alice").utf("session-1"))
        .send(Msg(21).byte(1))
        .expect(Msg(61).i32(17))
        .send(Msg(61).utf("alice").i32(320).i32(5050).i64(3'000'000'000).i64(12).utf("1_1_301_2_201"))
        .expect(Msg(111).byte(1))
        .send(gameConfig())
        .expect(Msg(104).byte(36))
        .expect(Msg(104).byte(34))
        .send(Msg(104).byte(36).i32(1)
                  .boolean(true).i32(7).utf("Fireball").utf("Burns").i32(10).i32(20).i32(30).i32(2))
        .send(Msg(104).byte(34).byte(3).i32(7))
        .expect(Msg(104).byte(27).i32(kPlayerId))
        .send(Msg(104).byte(27).i32(kPlayerId).i32(1).utf("alice").i32(9).i64(77).i64(3'000'000'000)
                  .i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0))
        .expect(Msg(121).byte(1).i32(0))
        .send(Msg(121).byte(1).i32(55).utf("bob").utf("1_1_301").i32(8).byte(2).utf("").boolean(true))
        .expect(Msg(19).byte(5).i32(0))
        .send(Msg(19).byte(5).i32(0))
        .expect(Msg(6))
        .send(Msg(6).i32(7).i32(500).i32(20).i32(1).i32(3).i32(500).i32(40).i32(0).i32(4).i32(500).i32(1).i32(0));

    stage_->show<FakeLoginScreen>("LoginScreen");
    // The main menu starts its load chain when it is opened right after a login.
    stage_->onMainScreenOpened = [](FakeMainScreen& menu) {
        if (!GameController::getHaveJustLogin()) return;
        GlobalService::getInstance().getGameConfig();
        menu.whenGameConfig = [] {
            GlobalService::getInstance().requestGetSpells();
            GlobalService::getInstance().requestGetUserSpells();
        };
    };

    FakeLoginForm form(journal_);
    auto& service = GlobalService::getInstance();
    connect(server, form);

    // The spell list's answer: the main menu asks for its own character.
    ASSERT_TRUE(waitForAnswer("SC_GET_ALL_SPELLS")) << clientLogText();
    ASSERT_TRUE(UIController::myInfo());
    service.getCharacter(UIController::myInfo()->IDDB());
    // The own character's answer: the friend list (121/1, int offset 0).
    ASSERT_TRUE(waitForAnswer("SC_GET_CHARACTER")) << clientLogText();
    Message friends(121);
    friends.writeByte(1);
    friends.writeInt(0);
    sendRequest("CS_LIST_FRIEND_REQUEST", std::move(friends));
    // The friend list's answer: the inbox (19/5, int offset 0).
    ASSERT_TRUE(waitForAnswer("SC_LIST_FRIEND_REQUEST")) << clientLogText();
    Message inbox(19);
    inbox.writeByte(5);
    inbox.writeInt(0);
    sendRequest("CS_GET_MSG_INBOX", std::move(inbox));
    // The inbox's answer: the load chain ends with the lobby list.
    ASSERT_TRUE(waitForAnswer("SC_GET_MSG_INBOX")) << clientLogText();
    GameController::setHaveJustLogin(false);
    service.getLobbyList();

    ASSERT_TRUE(pumpUntil([&] { return !journal_.empty() && journal_.back() == "MainScreen.initMainScreenLayout"; }))
        << ::testing::PrintToString(journal_);

    // The server saw exactly the road's requests, in order.
    std::vector<std::pair<int, int>> road;
    for (auto request : server.requests()) {
        const int command = request.commandId();
        road.emplace_back(command, hasSubCommand(request.commandId()) ? request.readByte() : -1);
    }
    const std::vector<std::pair<int, int>> expected{{-36, -1}, {16, -1},  {1, -1},   {61, -1},  {111, 1},  {104, 36},
                                                    {104, 34}, {104, 27}, {121, 1}, {19, 5}, {6, -1}};
    EXPECT_EQ(road, expected);
    EXPECT_TRUE(server.mismatches().empty()) << ::testing::PrintToString(server.mismatches());
    ASSERT_TRUE(server.handshake());
    EXPECT_EQ((*server.handshake())[0], 0x09);

    // The screens heard the road.
    EXPECT_EQ(journal_, (Journal{"LoginForm.onConnectOK", "LoginScreen.hideMainView", "MainScreen opened",
                                 "MainScreen.onGameConfig", "MainScreen.initMainScreenLayout"}));
    EXPECT_EQ(service.getConnectOKListener(), nullptr);
    EXPECT_EQ(service.getConnectFailListener(), &form);  // kept for a later connection failure

    // Each answer filled its records.
    auto player = UIController::myInfo();
    EXPECT_EQ(player->IDDB(), kPlayerId);
    EXPECT_EQ(player->username(), "alice");
    EXPECT_EQ(UIController::sessionKey(), "session-1");
    EXPECT_FLOAT_EQ(player->level().percent(), 50.5f);
    EXPECT_EQ(player->gameMoney(), 3'000'000'000);
    EXPECT_EQ(credentials_->get(settings_keys::PASSWORD), "pa55-word");
    EXPECT_EQ(GameController::savedUserName(), "alice");
    const auto& config = ConfigController::getInstance();
    EXPECT_EQ(config.lvlShowSocial(), 5);
    EXPECT_EQ(config.lvlGotoBoss(), 20);
    EXPECT_EQ(config.maxFleaAmount(), 500000);
    EXPECT_TRUE(config.isInEvent());
    EXPECT_EQ(config.eventLink(), "https://example.org/event");
    EXPECT_EQ(config.stone_to_gold_ratio(), 100);
    EXPECT_EQ(GameController::getGameChannelId(), 3);
    EXPECT_EQ(GameController::getBossChannelId(), 7);
    EXPECT_EQ(GameController::getLobbyList().size(), 3u);
    for (const char* answer : {"SC_SET_CLIENT_INFO", "SC_LOGIN_SUCESS", "SC_SYS_CREATE_CHARACTER", "SC_GAME_TYPE",
                               "SC_GAME_CONFIG", "SC_GET_USER_SPELLS", "SC_SYS_LOBBY_LIST"})
        EXPECT_TRUE(dispatched(answer)) << answer;
    EXPECT_EQ(clientLogText().find("pa55-word"), std::string::npos);
    EXPECT_EQ(clientLogText().find("session-1"), std::string::npos);
    EXPECT_EQ(MobileClient::getInstance().answerAwaited(), 0u) << "every wait of the road has ended";
}

TEST_F(LoginRoadTest, AServerThatStopsAnsweringOrCutsAnAnswerShortEndsTheConnection) {
    // Each server falls silent somewhere on the road; the wait runs out, never a screen waiting
    // for ever. Before the login is accepted the form hears of a failed connection (it says so
    // and stays); after, the connection is lost, as when the server closes it. The time-out's
    // clock moves once the client has fallen silent: after the last line it writes.
    const auto clock = std::make_shared<testing::ManualClock>();
    MobileClient::getInstance().setWatchClock(clock);
    const struct {
        const char* what;
        std::function<void(ScriptedGameServer&)> script;
        const char* lastLine;  // the client log's last line before the silence (none: the handshake)
        Journal heard;
        bool lost;
    } cases[] = {
        {"says nothing after the handshake", [](ScriptedGameServer&) {}, nullptr, {"LoginForm.onConnectFail"}, false},
        {"no answer to the login",
         [](ScriptedGameServer& server) { server.expect(Msg(-36)).send(Msg(-36).byte(1)); }, "CS_LOGIN",
         {"LoginForm.onConnectOK", "LoginForm.onConnectFail"}, false},
        {"a login answer cut short",
         [](ScriptedGameServer& server) {
             server.expect(Msg(-36)).send(Msg(-36).byte(1)).expect(Msg(16)).expect(Msg(1)).send(Msg(3).i32(kPlayerId));
         },
         "SC_LOGIN_SUCESS", {"LoginForm.onConnectOK", "LoginForm.onConnectFail"}, false},
        {"no character answer after the login",
         [](ScriptedGameServer& server) {
             server.expect(Msg(-36)).send(Msg(-36).byte(1)).expect(Msg(16)).expect(Msg(1))
                 .send(Msg(3).i32(kPlayerId).utf("alice").utf("session-1"));
         },
         "SC_LOGIN_SUCESS", {"LoginForm.onConnectOK"}, true},
        {"no game type",
         [](ScriptedGameServer& server) {
             server.expect(Msg(-36)).send(Msg(-36).byte(1)).expect(Msg(16)).expect(Msg(1))
                 .send(Msg(3).i32(kPlayerId).utf("alice").utf("session-1")).send(Msg(21).byte(1));
         },
         "CS_GAME_TYPE", {"LoginForm.onConnectOK"}, true},  // the game type was asked for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        journal_.clear();
        const std::size_t lostBefore = lines("SC_DISCONNECT"), failedBefore = lines("CONNECT FAIL");
        const std::size_t lastBefore = c.lastLine ? lines(c.lastLine) : 0;
        stage_->show<FakeLoginScreen>("LoginScreen");
        ScriptedGameServer server;
        c.script(server);
        FakeLoginForm form(journal_);
        connect(server, form);
        ASSERT_TRUE(pumpUntil([&] {
            const bool silent = c.lastLine ? lines(c.lastLine) > lastBefore : server.handshake().has_value();
            return silent && MessagesInFlight::settled();
        })) << clientLogText();
        clock->advance(MobileClient::defaultAnswerTimeout);
        if (c.lost) {
            ASSERT_TRUE(pumpUntil([&] { return lines("SC_DISCONNECT") > lostBefore; }))
                << ::testing::PrintToString(journal_);
        } else {
            ASSERT_TRUE(pumpUntil([&] { return !journal_.empty() && journal_.back() == "LoginForm.onConnectFail"; }))
                << ::testing::PrintToString(journal_);
        }
        EXPECT_EQ(lines("CONNECT FAIL"), failedBefore + (c.lost ? 0 : 1));
        EXPECT_EQ(lines("SC_DISCONNECT"), lostBefore + (c.lost ? 1 : 0));
        EXPECT_TRUE(server.waitForClientClosed());
        EXPECT_EQ(journal_, c.heard);
        GlobalService::getInstance().setConnectOKListener(nullptr);
        GlobalService::getInstance().setConnectFailListener(nullptr);
        ASSERT_TRUE(MobileClient::getInstance().waitForThreads(60s));
    }
}

TEST_F(LoginRoadTest, RefusedClientInformationReachesTheFailListener) {
    ScriptedGameServer server;
    server.expect(Msg(-36)).send(Msg(-36).byte(0));
    FakeLoginForm form(journal_);
    auto& service = GlobalService::getInstance();
    connect(server, form);
    ASSERT_TRUE(pumpUntil([&] { return !journal_.empty(); }));
    EXPECT_EQ(journal_, (Journal{"LoginForm.onConnectFail"}));
    EXPECT_EQ(service.getConnectOKListener(), &form);
    service.setConnectOKListener(nullptr);
}

}  // namespace
}  // namespace tavix
