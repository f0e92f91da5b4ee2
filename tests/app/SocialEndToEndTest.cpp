// The social screen and the chat window end to end: the real executable headless with an input
// script against the scripted game server. A world line arriving over the login screen shows no
// banner; one arriving over the main menu does, and a tap on it opens the chat window, where the
// player sends two world lines with Return between them (the line keeps the keyboard). On the social screen the player accepts a friend
// request and removes a friend, looks at the rankings, finds a player (and his card), and opens
// the inbox, whose row (its long line shortened) leads to the partner's conversation: its
// history is fetched and read and shows that line whole, a line is sent with Return and
// deleted once the question that deleting asks has been answered. On the desktop, the chat window opened over the search takes Tab without handing
// the keyboard to the search field beneath it, and Escape closes it. Every request is checked
// field by field; the screenshots are kept as artefacts and probed.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/LayoutShots.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/KeptScreenshots.h"
#include "support/LayoutCheck.h"
#include "support/LoginForm.h"
#include "support/RequestRoad.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"
#include "support/TownMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace town = tavix::testing::town;
using tavix::Message;
using tavix::platform::Color4B;
using tavix::platform::MutableTexture;
using tavix::testing::launch;
using tavix::testing::Msg;
using tavix::testing::ints;
using tavix::testing::regionHas;
using tavix::testing::texts;
using tavix::testing::waitForExit;

// What the players say, in the test's language (the player types his lines without accents).
const std::string kQuiet = tavix::testing::inTestLanguage("quiet please", "trật tự nào");
const std::string kTeamUp = tavix::testing::inTestLanguage("let us team up", "cùng lập đội nhé");
// Ann's line is longer than an inbox row: the row shortens it, her conversation shows it whole.
// Its width would fill two rows of the conversation, but broken at its words it takes three.
const std::string kFancy = tavix::testing::inTestLanguage(
    "fancy a battle? The arena is open all night, afterwards the boss gate waits for both of us: bring cards",
    "đánh một trận không? Đấu trường mở suốt đêm nay, rồi cổng boss đang chờ cả hai đứa mình nha bạn");
const std::string kTonight = tavix::testing::inTestLanguage("boss gate tonight?", "tối nay đi cổng boss?");
const std::string kHello = tavix::testing::inTestLanguage("hello town", "xin chao thi tran");
const std::string kAgain = tavix::testing::inTestLanguage("anyone there", "co ai khong");
const std::string kSeeYou = tavix::testing::inTestLanguage("see you there", "hen gap o do");
using tavix::testing::waitForFile;

constexpr std::int32_t kMe = 77, kAnn = 2001, kBob = 2002, kCid = 2003, kDora = 2004;
constexpr std::int32_t kAnnsLine = 501, kMyLine = 502;

bool gold(Color4B c) { return c.r > 200 && c.g > 170 && c.b < 130; }
using tavix::testing::parchment;
bool cream(Color4B c) { return c.r > 220 && c.g > 200 && c.b > 150; }

Msg friendRecord(Msg m, std::int32_t id, const char* name, std::int32_t level, std::int8_t type, const std::string& greeting,
                 bool online) {
    return m.i32(id).utf(name).utf("0_3_16_1_34").i32(level).byte(type).utf(greeting).boolean(online);
}

Msg profile(std::int8_t sub, std::int32_t id, const char* name, bool withAvatar) {
    Msg m(104);
    m.byte(sub).i32(id).i32(0).utf(name).i32(31).i64(1280).i64(96000);
    for (int value : {150, 120, 1500, 60, 70, 40, 291, 109, 2}) m.i32(value);
    m.f32(72.75f);
    for (int i = 0; i < 6; ++i) m.i32(5);
    if (withAvatar) m.utf("0_3_22_1_44");
    return m;
}

Msg privateLine(std::int32_t msgId, std::int32_t from, const char* fromName, std::int32_t to, const char* toName,
                const char* text, bool read) {
    Msg m(19);
    return m.byte(2).byte(1).i32(msgId).i32(from).utf(fromName).i32(to).utf(toName).utf(text).byte(read ? 1 : 0)
        .i64(1700000000000);
}

class SocialEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        fs::create_directories(artefacts_);
        for (const char* name : kShots) fs::remove(artefacts_ / name);
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
        resources_.setIndex("{\"source\":\"" + resources_.source() + "\"}");
    }

    static constexpr const char* kShots[] = {"login.png", "banner.png", "world.png", "friends.png", "accepted.png",
                                             "rankings.png", "search.png", "chat_closed.png", "inbox.png",
                                             "conversation.png", "delete_question.png", "deleted.png"};
    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    tavix::testing::ClientRoot root_{"social-e2e", resources_,
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
};

// The game server of this road: each request gets its answer, except the login, which the test
// answers once it has seen the login screen with a world line arriving over it.
void answer(tavix::testing::ScriptedGameServer::Connection& connection, Message& request) {
    const town::Character me{kMe, 0, "bruna", 20, 0, 1200};
    const int sub = request.data().empty() ? -1 : static_cast<std::int8_t>(request.data().front());
    if (!request.data().empty()) request.readByte();
    switch (request.commandId()) {
        case -36:
            connection.send(Msg(-36).byte(1));
            connection.send(Msg(111).byte(2).i32(kDora).utf("dora").utf(kQuiet));  // over the login
            return;
        case 1: return;  // answered by the test
        case 61: connection.send(Msg(61).utf("bruna").i32(0).i32(0).i64(1200).i64(0).utf("")); return;
        case 121:
            switch (sub) {
                case 1: {  // the friend list of the load chain: a request, a friend online, one not
                    Msg m(121);
                    m.byte(1);
                    m = friendRecord(m, kCid, "cid", 12, 1, kTeamUp, true);
                    m = friendRecord(m, kAnn, "ann", 25, 2, "", true);
                    m = friendRecord(m, kBob, "bob", 9, 2, "", false);
                    connection.send(m);
                    return;
                }
                case 13: connection.send(Msg(121).byte(13).i32(kAnn).utf("0_3_16_1_34").i32(25)); return;
                case 4: connection.send(Msg(121).byte(4).i32(request.readInt()).boolean(true)); return;
                case 6: connection.send(Msg(121).byte(6).i32(request.readInt()).boolean(true)); return;
                default: break;
            }
            break;
        case 19:
            switch (sub) {
                case 5:  // one conversation, with ann, one line unread
                    connection.send(Msg(19).byte(5).i32(1).i32(kAnnsLine).i32(kAnn).utf("ann").utf(kFancy)
                                        .byte(0).i64(1700000000000).i32(1));
                    return;
                case 1:  // ann's history; nobody else has written
                    if (const std::int32_t partner = request.readInt(); partner != kAnn) {
                        connection.send(Msg(19).byte(1).i32(partner));
                        return;
                    }
                    connection.send(Msg(19).byte(1).i32(kAnn).i32(kAnnsLine).i32(kAnn).utf("ann").i32(kMe).utf("bruna")
                                        .utf(kFancy).byte(0).i64(1700000000000));
                    return;
                case 6: connection.send(Msg(19).byte(6).i32(request.readInt()).byte(1)); return;
                case 2: {  // my line comes back
                    const std::int32_t to = request.readInt();
                    const std::string toName = request.readUTF();
                    connection.send(privateLine(kMyLine, kMe, "bruna", to, toName.c_str(), request.readUTF().c_str(), true));
                    return;
                }
                case 7: connection.send(Msg(19).byte(7).i32(request.readInt()).byte(1)); return;
                default: break;
            }
            break;
        case 111:
            if (sub == 2) {  // my world line comes back
                connection.send(Msg(111).byte(2).i32(kMe).utf("bruna").utf(request.readUTF()));
                return;
            }
            break;
        case 104:
            if (sub == 23) {
                Msg m(104);
                m.byte(23).byte(request.readByte());
                const struct {
                    std::int32_t id;
                    const char* name;
                    float rate;
                } rows[] = {{kDora, "dora", 72.75f}, {kAnn, "ann", 61.5f}, {kCid, "cid", 52}, {kMe, "bruna", 50}};
                for (const auto& r : rows) m.i32(r.id).utf(r.name).utf("0_3_16_1_34").i32(20).i64(1000).i64(10).f32(r.rate);
                connection.send(m);
                return;
            }
            if (sub == 41) {
                connection.send(profile(41, kDora, "dora", true));
                return;
            }
            if (sub == 38) {
                connection.send(profile(38, request.readInt(), "dora", false));
                return;
            }
            break;
        case 6:
            connection.send(town::lobbyList({{7, 100, 12, 0}, {8, 100, 3, 1}}));
            // Speakers for world chat, then a world line over the main menu.
            connection.send(town::itemGranted(1, 24000, 240, "Speaker", 5));
            connection.send(Msg(111).byte(2).i32(kDora).utf("dora").utf(kTonight));
            return;
        default: break;
    }
    if (auto chain = town::loadChainAnswer(request, me)) connection.send(*chain);
}

TEST_F(SocialEndToEndTest, FriendsRankingsSearchInboxAndTheChatWindow) {
    server_.onRequest(answer);
    std::ofstream(root_.path() / "script.txt")
        << "until RESOURCES UP TO DATE\nwait 60\n"
        << tavix::testing::typeLogin("bruna", "hunter22")
        << "until SC_GLOBAL_MESSAGE\n"
        << "screenshot " << shot("login.png") << "\n"
        << "until SC_SYS_LOBBY_LIST\nuntil SC_GLOBAL_MESSAGE\nwait 5\n"
        << "screenshot " << shot("banner.png") << "\n"
        << "tap 240 292\nwait 20\n"  // the banner: the chat window on its world tab
        // Return sends, as Send does, and the line keeps the keyboard: the next line follows at once.
        << "tap 200 277\nwait 10\ntype " << kHello << "\nkey return\ntype " << kAgain << "\nkey return\n"
        << "until SC_GLOBAL_MESSAGE\nuntil SC_GLOBAL_MESSAGE\nwait 30\n"
        << "screenshot " << shot("world.png") << "\n"
        << "tap 15 160\nwait 20\n"  // the margin closes the window
        << "tap 60 130\n"           // the social house
        << "until SC_FRIEND_LIST_ONLINE\nwait 5\n"
        << "screenshot " << shot("friends.png") << "\n"
        << "tap 323 180\n"  // accept cid's request
        << "until SC_ACCEPT_REQUEST_FRIEND\n"
        << "tap 134 265\nwait 5\n"  // bob's row: his menu
        << "tap 220 283\nwait 20\n"  // remove him
        << "tap 300 188\n"           // OK
        << "until SC_REMOVE_FRIEND\nwait 5\n"
        << "screenshot " << shot("accepted.png") << "\n"
        << "tap 126 21\n"  // rankings
        << "until SC_LIST_TOP_PLAYER\nwait 5\n"
        << "screenshot " << shot("rankings.png") << "\n"
        << "tap 180 21\nwait 5\n"  // search
        << "tap 100 83\nwait 10\ntype dora\n"
        << "tap 134 124\n"
        << "until GET_PLAYER_BY_NAME\nuntil SC_USER_INFO\nwait 20\n"
        << "screenshot " << shot("search.png") << "\n"
        // A message to the player found: the chat window over the search, whose field lies under
        // it. Tab from the chat line finds no other field a tap would reach there, so what is typed
        // after it goes on in the line; Escape closes the window as its margin does.
        << "tap 188 180\nuntil SC_GET_MSG_HISTORY\nwait 20\n"  // the window pops in
        << "tap 200 277\ntype see\nkey tab\ntype you\n"
        << "tap 426 270\n"  // Send
        << "until SC_SEND_MSG\nwait 20\n"
        << "key escape\nwait 20\n"
        << "screenshot " << shot("chat_closed.png") << "\n"
        << "tap 234 21\nwait 10\n"  // the inbox
        << "screenshot " << shot("inbox.png") << "\n"
        << "tap 134 174\n"  // ann's row, under dora's newer one: her conversation
        << "until SC_GET_MSG_HISTORY\nuntil SC_READ_ALL_HISTORY_MSG\nwait 20\n"  // the window pops in
        << "tap 200 277\nwait 10\ntype " << kSeeYou << "\nkey return\n"  // Return sends
        << "until SC_SEND_MSG\nwait 30\n"
        << "screenshot " << shot("conversation.png") << "\n"
        << "tap 422 184\nwait 20\n"  // my line's delete button: it asks first
        << "screenshot " << shot("delete_question.png") << "\n"
        << "key escape\nwait 20\n"  // No: nothing goes
        << "tap 422 184\nwait 20\ntap 302 255\n"  // and again, Yes
        << "until SC_DELETE_MSG\nwait 5\n"
        << "screenshot " << shot("deleted.png") << "\n";

    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment(), "TAVIX_ANSWER_TIMEOUT=600"});
    ASSERT_GT(client, 0);
    ASSERT_TRUE(waitForFile(client, shot("login.png")));
    server_.sendNow(Msg(3).i32(kMe).utf("bruna").utf("session-77"));
    server_.sendNow(Msg(21).byte(1));  // the character is there
    EXPECT_EQ(waitForExit(client, std::chrono::seconds(180)), 0);

    // The requests, in order and field by field.
    const auto none = tavix::testing::noFields;
    const std::vector<tavix::testing::ExpectedRequest> road = {
        {-36, -1, [](Message& m) { m.readData(); }},
        {16, -1, texts({tavix::testing::languageCode()})},
        {1, -1, texts({"bruna", "hunter22", "2.6.6"})},
        {61, -1, ints({17})},
        {111, 1, none},  // the main menu's load chain
        {104, 36, none},
        {104, 34, none},
        {104, 27, ints({kMe})},
        {121, 1, ints({0})},
        {19, 5, ints({0})},
        {6, -1, none},
        {111, 2, texts({kHello})},  // the world lines, from the window the banner opened
        {111, 2, texts({kAgain})},
        {121, 13, ints({0})},             // the social screen asks for online marks, once
        {121, 4, [](Message& m) {         // cid's request accepted
             EXPECT_EQ(m.readInt(), kCid);
             EXPECT_EQ(m.readUTF(), "cid");
         }},
        {121, 6, ints({kBob})},  // bob removed, after the question
        {104, 23, [](Message& m) { EXPECT_EQ(m.readByte(), 2); }},  // the rankings open on win rate
        {104, 41, texts({"dora"})},
        {104, 38, ints({kDora})},  // the card of the player found
        {19, 1, ints({kDora})},    // a message to her: her history,
        {19, 1, ints({kDora})},    // again for the window, which makes its own entry for a stranger,
        {19, 2, [](Message& m) {   // and the line, whole: nothing typed went to the search
             EXPECT_EQ(m.readInt(), kDora);
             EXPECT_EQ(m.readUTF(), "dora");
             EXPECT_EQ(m.readUTF(), "seeyou");
         }},
        {19, 1, ints({kAnn})},     // the inbox row: ann's history,
        {19, 6, ints({kAnn})},     // read,
        {19, 2, [](Message& m) {   // a line to her,
             EXPECT_EQ(m.readInt(), kAnn);
             EXPECT_EQ(m.readUTF(), "ann");
             EXPECT_EQ(m.readUTF(), kSeeYou);
         }},
        {19, 7, ints({kMyLine, kAnn})},  // and deleted
    };
    ASSERT_NO_FATAL_FAILURE(tavix::testing::checkRoad(server_.requests(), road));
    EXPECT_TRUE(server_.mismatches().empty());

    std::map<std::string, MutableTexture::Ptr> shots;
    for (const char* name : kShots) {
        shots[name] = MutableTexture::createFromImage(shot(name));
        ASSERT_TRUE(shots[name]) << name;
    }
    const auto light = [](Color4B c) { return c.r > 180 && c.g > 170; };  // the banner's letters
    const auto rust = [](Color4B c) { return std::abs(c.r - 142) < 30 && std::abs(c.g - 49) < 30 && std::abs(c.b - 18) < 30; };
    // A deep green: the buttons with a gold caption are dark enough to read it on.
    const auto green = [](Color4B c) { return c.g > 50 && c.g > c.r + 20 && c.g > c.b + 20; };

    // No banner over the login screen; the banner over the main menu.
    EXPECT_FALSE(regionHas(*shots["login.png"], 140, 284, 200, 14, light));
    EXPECT_TRUE(regionHas(*shots["banner.png"], 140, 284, 200, 14, light));
    // The chat window's paper, and my two world lines in my colour under dora's two.
    EXPECT_TRUE(regionHas(*shots["world.png"], 60, 150, 300, 80, parchment));
    EXPECT_TRUE(regionHas(*shots["world.png"], 40, 103, 50, 14, rust));
    EXPECT_TRUE(regionHas(*shots["world.png"], 40, 121, 50, 12, rust));
    EXPECT_FALSE(regionHas(*shots["world.png"], 40, 71, 50, 30, rust));
    // The friends: the request selected in gold, its paper with the green Accept button.
    EXPECT_TRUE(regionHas(*shots["friends.png"], 26, 86, 20, 56, gold));
    EXPECT_TRUE(regionHas(*shots["friends.png"], 290, 100, 160, 50, parchment));
    EXPECT_TRUE(regionHas(*shots["friends.png"], 290, 172, 60, 16, green));
    // Accepted and removed: ann selected with her green Play together button, no paper.
    EXPECT_TRUE(regionHas(*shots["accepted.png"], 120, 134, 60, 16, green));
    EXPECT_FALSE(regionHas(*shots["accepted.png"], 280, 70, 170, 30, parchment));
    // The rankings' gold and silver cups.
    EXPECT_TRUE(regionHas(*shots["rankings.png"], 40, 90, 30, 25, gold));
    EXPECT_TRUE(regionHas(*shots["rankings.png"], 40, 160, 30, 25, [](Color4B c) {
        return c.r > 170 && std::abs(c.r - c.b) < 30 && std::abs(c.g - c.b) < 30;
    }));
    // The card of the player found, at the foot of the screen.
    EXPECT_TRUE(regionHas(*shots["search.png"], 320, 220, 140, 20, parchment));
    EXPECT_TRUE(regionHas(*shots["search.png"], 30, 74, 200, 20, cream)) << "the name typed";
    // The chat window closed by Escape: the search as it was, its field holding the name alone.
    EXPECT_FALSE(regionHas(*shots["chat_closed.png"], 240, 100, 50, 40, parchment)) << "no chat window";
    EXPECT_LT(tavix::testing::pixelsDiffering(*shots["search.png"], *shots["chat_closed.png"], 27, 71, 210, 24), 20)
        << "nothing reached the search field";
    // The inbox: dora's conversation on top, the line sent to her; under it ann's row with its
    // unread badge.
    EXPECT_FALSE(regionHas(*shots["inbox.png"], 212, 80, 16, 16, [](Color4B c) { return c.r > 180 && c.g < 90; }));
    EXPECT_TRUE(regionHas(*shots["inbox.png"], 55, 80, 60, 14, cream));
    EXPECT_TRUE(regionHas(*shots["inbox.png"], 212, 150, 16, 16, [](Color4B c) { return c.r > 180 && c.g < 90; }));
    EXPECT_TRUE(regionHas(*shots["inbox.png"], 55, 150, 60, 14, cream));
    // The conversation: ann's line whole over two rows (the inbox row shortened it), my line
    // under it; its delete button asks first; then my line has gone.
    std::string conversation;
    for (const auto& line : tavix::testing::seenTexts(shot("conversation.png")))
        if (line.path.find("ChatItemView") != std::string::npos) conversation += line.text + " ";
    EXPECT_NE(conversation.find(kFancy), std::string::npos) << "ann's line, whole: " << conversation;
    tavix::testing::expectReadableLayout(shot("conversation.png"));
    EXPECT_TRUE(regionHas(*shots["conversation.png"], 40, 171, 40, 14, rust));
    EXPECT_TRUE(tavix::testing::showsText(shot("delete_question.png"), tavix::testing::inTestLanguage("Delete this message?", "Xóa tin nhắn này?"),
                                          {60, 100, 360, 100}));
    tavix::testing::expectReadableLayout(shot("delete_question.png"));
    EXPECT_FALSE(regionHas(*shots["deleted.png"], 40, 171, 40, 14, rust));
    EXPECT_TRUE(regionHas(*shots["deleted.png"], 40, 104, 40, 14, [](Color4B c) { return c.g > 60 && c.r < 60; }))
        << "ann's line stays";
    EXPECT_FALSE(regionHas(*shots["deleted.png"], 0, 0, 480, 320, [](Color4B c) { return c.r > 240 && c.g < 20 && c.b > 240; }));
}

}  // namespace
