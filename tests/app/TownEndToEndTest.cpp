// From a new account into the town, end to end: the real executable headless with an input
// script against the scripted game server. Sign-up (Return in the repeated password), a boy
// refused with Escape (the question's NO) and a girl character, the water element, the
// load chain answered step by step, the town's welcome and after it the level-up gift chosen
// (one after the other, never one over the other), a locked building's notice, the
// language switched in the settings (the town relabelled), and feedback sent. Every request is
// checked field by field; the screenshots are kept as artefacts and probed.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/KeptScreenshots.h"
#include "support/LayoutShots.h"
#include "support/RequestRoad.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"
#include "support/TownMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

using tavix::testing::parchment;
bool gold(Color4B c) { return c.r > 200 && c.g > 170 && c.b < 130; }
bool clockHand(Color4B c) { return c.r < 150 && c.g > 200 && c.b > 230; }

class TownEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        fs::create_directories(artefacts_);
        for (const char* name : {"welcome.png", "reward.png", "town.png", "notice.png", "forum.png", "forum_closed.png",
                                 "relabelled.png", "feedback.png"})
            fs::remove(artefacts_ / name);
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
        resources_.setIndex("{\"source\":\"" + resources_.source() + "\"}");
    }

    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    // A player who has seen the first-run screen but not the town's welcome, in the test's language.
    tavix::testing::ClientRoot root_{"town-e2e", resources_, "\"IS_NOT_FIRST_TIME\": true, " + tavix::testing::languageSetting()};
};

// The server of this road: each request gets the game server's answer.
void answer(tavix::testing::ScriptedGameServer::Connection& connection, Message& request) {
    const town::Character bruna{77, 0, "bruna", 1, 0, 1200};
    const int sub = request.data().empty() ? -1 : static_cast<std::int8_t>(request.data().front());
    switch (request.commandId()) {
        case -36: connection.send(Msg(-36).byte(1)); return;
        case 102: connection.send(Msg(102).byte(1).utf(tavix::testing::inTestLanguage("Welcome!", "Xin chào!")).utf("")); return;
        case 1:
            connection.send(Msg(3).i32(77).utf("bruna").utf("session-77"));
            connection.send(Msg(21).byte(0));  // no character yet
            return;
        case 21: connection.send(Msg(21).byte(1)); return;
        case 61: connection.send(Msg(61).utf("bruna").i32(0).i32(0).i64(1200).i64(0).utf("")); return;
        case 111:
            if (sub == 0) {
                connection.send(Msg(111).byte(0).byte(1));
                connection.send(town::giftOffer(1, {{1, 500, 1}, {0, 20, 1}, {3, 204, 3}}));
                return;
            }
            if (sub == 3) {
                connection.send(town::giftGranted(1, 1, 500));
                return;
            }
            break;
        case 19:
            if (sub == 2) {  // the private line comes back to its sender
                connection.send(Msg(19).byte(2).byte(1).i32(1).i32(77).utf("bruna").i32(21651404).utf("velkor")
                                    .utf("feedback").byte(0).i64(0));
                return;
            }
            break;
        default: break;
    }
    if (auto chain = town::loadChainAnswer(request, bruna)) connection.send(*chain);
}

TEST_F(TownEndToEndTest, FromSignUpThroughCharacterAndElementIntoTheTown) {
    server_.onRequest(answer);
    std::ofstream(root_.path() / "script.txt")
        << "until RESOURCES UP TO DATE\nwait 60\n"
        << "tap 168 92\nwait 30\n"  // the sign-up tab
        << "tap 230 133\ntype bruna\n"
        << "tap 230 163\ntype hunter22\n"
        << "tap 230 193\ntype hunter22\nkey return\n"  // Return in the repeat: the registration, then the login
        << "until SC_SYS_CREATE_CHARACTER\n"
        // The boy, and Escape: the question's NO (a YES, or no answer, would leave a boy made or
        // the question over the girl). Then the girl, and YES once the question has popped in.
        << "tap 120 170\nwait 20\nkey escape\nwait 20\n"
        << "tap 360 170\nwait 20\ntap 302 255\n"
        << "until SC_GAME_TYPE\n"
        << "tap 152 91\nwait 30\n"  // water: its veil lifts
        << "screenshot " << shot("element.png") << "\n"
        << "tap 400 226\n"  // Pick
        << "until SC_SYS_LOBBY_LIST\n"
        << "screenshot " << shot("welcome.png") << "\n"
        << "key return\nwait 10\n"  // Return: the welcome's one answer, OK; the gift comes after it
        << "screenshot " << shot("reward.png") << "\n"
        << "tap 180 149\nuntil SC_CHOOSE_GIFT\n"  // a card; the choice goes out 2 s later
        << "screenshot " << shot("town.png") << "\n"
        << "tap 320 95\nwait 30\n"  // the market, locked at level 1
        << "screenshot " << shot("notice.png") << "\n"
        << "tap 5 5\nwait 20\n"
        // The forum's speech bubble, where no browser answers the desktop's opener: the notice
        // says so, and Return closes it.
        << "tap 390 297\nuntil FORUM NOT OPENED\nwait 20\n"
        << "screenshot " << shot("forum.png") << "\n"
        << "key return\nwait 20\n"
        << "screenshot " << shot("forum_closed.png") << "\n"
        << "tap 447 33\nwait 30\ntap 150 181\nwait 10\ntap 5 5\nwait 30\n"  // settings: the language
        << "screenshot " << shotAfterLanguageSwitch("relabelled.png") << "\n"
        << "tap 447 33\nwait 30\ntap 330 181\nwait 30\ntap 305 135\nwait 30\n"  // feedback: write to us
        << "tap 240 185\ntype Great game!\ntap 240 261\n"  // the message, and OK (the form does not lift)
        << "until SC_SEND_MSG\nwait 10\n"  // the thank-you fades in
        << "screenshot " << shotAfterLanguageSwitch("feedback.png") << "\n";

    // The desktop's opener as it ends where no browser answers it.
    const fs::path bin = root_.path() / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                {root_.environment(), "PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin")});
    ASSERT_GT(client, 0);
    EXPECT_EQ(waitForExit(client, std::chrono::seconds(180)), 0);

    // The requests, in order and field by field; the settings switch to the other language.
    const bool vietnamese = tavix::testing::testsInVietnamese();
    const auto none = tavix::testing::noFields;
    const std::vector<tavix::testing::ExpectedRequest> road = {
        {-36, -1, [](Message& m) {  // the client information: its version, then what the device is
             m.readByte(), m.readInt();
             EXPECT_EQ(m.readUTF(), "2.6.6");
             m.readUTF(), m.readInt(), m.readInt(), m.readByte();
             EXPECT_EQ(m.readUTF(), tavix::testing::languageCode());
             m.readUTF(), m.readUTF();
         }},
        {16, -1, texts({tavix::testing::languageCode()})},
        {102, -1, texts({"bruna", "hunter22", ""})},
        {1, -1, texts({"bruna", "hunter22", "2.6.6"})},
        {21, -1, [](Message& m) {  // a girl named after the account
             EXPECT_EQ(m.readUTF(), "bruna");
             EXPECT_EQ(m.readByte(), 0);
         }},
        {61, -1, ints({17})},
        {111, 0, ints({102})},  // water
        {111, 1, none},         // the load chain: configuration,
        {104, 36, none},        // spells,
        {104, 34, none},
        {104, 27, ints({77})},  // own character,
        {121, 1, ints({0})},    // friends,
        {19, 5, ints({0})},     // inbox,
        {6, -1, none},          // lobby list
        {111, 3, [](Message& m) {  // the chosen gift: its type, kind and value
             EXPECT_EQ(m.readByte(), 1);
             const int kind = m.readByte();
             const int value = m.readInt();
             EXPECT_TRUE((kind == 1 && value == 500) || (kind == 0 && value == 20) || (kind == 3 && value == 204))
                 << kind << " " << value;
         }},
        {16, -1, texts({vietnamese ? "eng" : "vie"})},  // the language switch,
        {104, 27, ints({77})},     // the own character in the new language,
        {104, 36, none},           // and the town's spells again
        {104, 34, none},
        {19, 2, [](Message& m) {  // feedback to the support account
             EXPECT_EQ(m.readInt(), 21651404);
             EXPECT_EQ(m.readUTF(), "velkor");
             EXPECT_EQ(m.readUTF(), "IOS v:2.6.6 Great game!");
         }},
    };
    ASSERT_NO_FATAL_FAILURE(tavix::testing::checkRoad(server_.requests(), road));
    EXPECT_TRUE(server_.mismatches().empty());

    auto welcome = MutableTexture::createFromImage(shot("welcome.png"));
    auto reward = MutableTexture::createFromImage(shot("reward.png"));
    auto inTown = MutableTexture::createFromImage(shot("town.png"));
    auto notice = MutableTexture::createFromImage(shot("notice.png"));
    auto relabelled = MutableTexture::createFromImage(shot("relabelled.png"));
    auto feedback = MutableTexture::createFromImage(shot("feedback.png"));
    ASSERT_TRUE(welcome && reward && inTown && notice && relabelled && feedback);

    // The first arrival: the welcome alone, its whole text read; no gift cards under or over it.
    // Once it is closed, the gift, and the welcome gone.
    const auto seenText = [](const std::string& file) {  // every line a player sees, joined
        std::string text;
        for (const auto& line : tavix::testing::seenTexts(file)) text += line.text + " ";
        return text;
    };
    const std::string welcomeText = vietnamese
        ? "Chào mừng bạn đến thị trấn! Hãy bắt đầu ở đấu trường: bài học đang chờ bạn."
        : "Welcome to the town! Start in the arena: a lesson waits there for you.";
    EXPECT_NE(seenText(shot("welcome.png")).find(welcomeText), std::string::npos) << seenText(shot("welcome.png"));
    const auto blueCard = [](Color4B c) { return c.b > 150 && c.r < 90; };
    EXPECT_FALSE(regionHas(*welcome, 153, 118, 172, 62, blueCard)) << "no gift yet";
    EXPECT_EQ(seenText(shot("reward.png")).find(welcomeText.substr(0, 12)), std::string::npos) << "the welcome has gone";

    // The reward over the town: three blue cards face down on the paper, the red level number.
    EXPECT_TRUE(regionHas(*reward, 153, 118, 172, 62, [](Color4B c) { return c.b > 150 && c.r < 90; }));
    EXPECT_TRUE(regionHas(*reward, 88, 100, 30, 60, parchment));
    EXPECT_TRUE(regionHas(*reward, 260, 33, 60, 36, [](Color4B c) { return c.r > 200 && c.g < 60 && c.b < 60; }));
    EXPECT_FALSE(regionHas(*reward, 210, 130, 60, 60, clockHand)) << "the busy overlay is gone";

    // The town: its buildings drawn (the market's red awning, the workshop's blue dome, the gate's
    // violet portal), the corner buttons, no reward panel and no placeholder anywhere.
    EXPECT_TRUE(regionHas(*inTown, 270, 95, 90, 20, [](Color4B c) { return c.r > 170 && c.g < 80 && c.b < 80; }));
    EXPECT_TRUE(regionHas(*inTown, 270, 195, 30, 25, [](Color4B c) { return c.b > 150 && c.r < 110; }));
    EXPECT_TRUE(regionHas(*inTown, 40, 220, 60, 50, [](Color4B c) { return c.r > 90 && c.b > 140 && c.g < 90; }));
    EXPECT_TRUE(regionHas(*inTown, 430, 15, 36, 36, gold)) << "the settings gear";
    EXPECT_FALSE(regionHas(*inTown, 0, 0, 480, 320, [](Color4B c) { return c.r > 240 && c.g < 20 && c.b > 240; }));
    EXPECT_FALSE(regionHas(*inTown, 210, 130, 60, 60, clockHand));

    // The locked market: the notice's paper with the market keeper at the left.
    EXPECT_TRUE(regionHas(*notice, 230, 100, 160, 40, parchment));
    EXPECT_TRUE(regionHas(*notice, 40, 130, 90, 160, [](Color4B c) { return c.g > 100 && c.r < 90 && c.b < 110; }))
        << "the keeper's green gown";
    EXPECT_TRUE(regionHas(*notice, 200, 140, 220, 50, [](Color4B c) { return c.r < 60 && c.g < 60 && c.b < 60; }))
        << "the notice's text";

    // Relabelled: the boss gate's name plate is wider in Vietnamese than in English.
    const auto plateAt = [](const MutableTexture& t) {
        return regionHas(t, 118, 268, 6, 6, [](Color4B c) { return c.r < 60 && c.g < 45 && c.b < 35; });  // its dark brown
    };
    EXPECT_EQ(plateAt(*inTown), vietnamese);
    EXPECT_EQ(plateAt(*relabelled), !vietnamese);

    // No browser: the notice says the forum cannot be opened, in the player's language, and
    // Return takes it away.
    const std::string noBrowser = vietnamese ? "Không có trình duyệt nào mở được" : "No web browser answered";
    EXPECT_NE(seenText(shot("forum.png")).find(noBrowser), std::string::npos) << seenText(shot("forum.png"));
    EXPECT_EQ(seenText(shot("forum_closed.png")).find(noBrowser), std::string::npos);

    // Feedback sent: the thank-you toast over the town.
    EXPECT_TRUE(regionHas(*feedback, 60, 250, 360, 24, gold));
}

}  // namespace
