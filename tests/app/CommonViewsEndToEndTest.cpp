// The common views played end to end: the real executable headless with an input script against
// the scripted game server. The server holds a login; the busy overlay shows its clock and keeps
// every touch from the form behind it; two system error messages arrive as two stacked toasts;
// then the refusal brings the refused-login prompt on the dialog frame, which a touch outside
// closes. On the desktop: Tab and Shift+Tab between the login fields of a form that does not
// lift, Return in the password as Go, Escape as the Cancel of the new-version notice and of the
// refused-login prompt. The screenshots are kept as artefacts and probed.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/LayoutShots.h"
#include "support/ClientProcess.h"
#include "support/KeptScreenshots.h"
#include "support/LoginForm.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using tavix::Message;
using tavix::platform::Color4B;
using tavix::platform::MutableTexture;
using tavix::testing::launch;
using tavix::testing::Msg;
using tavix::testing::regionHas;
using tavix::testing::waitForExit;
using tavix::testing::waitForFile;

bool gold(Color4B c) { return c.r > 200 && c.g > 170 && c.b < 130; }
using tavix::testing::parchment;
bool darkField(Color4B c) { return c.r < 60 && c.g < 45 && c.b < 35; }

class CommonViewsEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("tavix-views-e2e-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Settings");
        fs::create_directories(artefacts_);
        // A player who has been here before, in the test's language; the resource host on this machine.
        std::ofstream(root_ / "Settings" / "settings.json")
            << "{\"RESOURCE_HOST_EN\": \"" << resources_.host() << "\", \"RESOURCE_HOST_VN\": \"" << resources_.host()
            << "\", \"IS_NOT_FIRST_TIME\": true, " << tavix::testing::languageSetting() << "}";
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
        resources_.setFile("demo/1.png", "picture one");
        resources_.setIndex("{\"source\":\"" + resources_.source() + "\",\"exchange\":1,\"magic\":{\"id\":\"1\",\"version\":1}}");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
};

TEST_F(CommonViewsEndToEndTest, AHeldLoginTwoErrorsAndARefusal) {
    // The client information is accepted; the login is held until the test answers it.
    server_.expect(Msg(-36)).send(Msg(-36).byte(1));

    std::ofstream(root_ / "script.txt")
        << "until RESOURCES UP TO DATE\nwait 60\n"
        << tavix::testing::typeLogin("alice", "secret")  // Return in the password: Go, the busy overlay shows
        << "until CS_LOGIN\n"
        // The overlay keeps these from the form: a second Go would send a second login, a touch
        // on the name field would begin editing it.
        << "tap 240 255\nwait 5\ntap 230 133\nwait 30\n"
        << "screenshot " << shot("waiting.png") << "\n"
        << "until SC_SYSTEM_ERROR_MESSAGE\nuntil SC_SYSTEM_ERROR_MESSAGE\n"
        << "screenshot " << shot("toasts.png") << "\n"
        << "until SC_LOGIN_FAIL\nwait 30\n"  // the prompt pops in
        << "screenshot " << shot("refused.png") << "\n"
        << "tap 10 10\nwait 20\n"  // outside the prompt's inner area
        << "screenshot " << shot("closed.png") << "\n";

    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_ / "script.txt").string()},
                                {"TAVIX_ROOT=" + root_.string(), "TAVIX_ANSWER_TIMEOUT=600"});
    ASSERT_GT(client, 0);
    ASSERT_TRUE(waitForFile(client, shot("waiting.png")));
    server_.sendNow(Msg(10).utf(tavix::testing::inTestLanguage("The arena opens at eight.", "Đấu trường mở cửa lúc tám giờ.")));
    server_.sendNow(Msg(10).utf(tavix::testing::inTestLanguage("Your gift is waiting in the inbox.", "Quà của bạn đang chờ trong hộp thư.")));
    ASSERT_TRUE(waitForFile(client, shot("toasts.png")));
    server_.sendNow(Msg(4));  // the login is refused
    EXPECT_EQ(waitForExit(client, std::chrono::seconds(120)), 0);

    // Client information, language and one login: the touches on the overlay sent nothing.
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].commandId(), -36);
    EXPECT_EQ(requests[1].commandId(), 16);
    Message login = requests[2];
    EXPECT_EQ(login.commandId(), 1);
    EXPECT_EQ(login.readUTF(), "alice");
    EXPECT_EQ(login.readUTF(), "secret");
    EXPECT_EQ(login.readUTF(), "2.6.6");
    EXPECT_TRUE(server_.mismatches().empty());

    auto waiting = MutableTexture::createFromImage(shot("waiting.png"));
    auto toasts = MutableTexture::createFromImage(shot("toasts.png"));
    auto refused = MutableTexture::createFromImage(shot("refused.png"));
    auto closed = MutableTexture::createFromImage(shot("closed.png"));
    ASSERT_TRUE(waiting && toasts && refused && closed);

    // Waiting: the clock's cyan hand and the caption in its grey blue, over a night sky that
    // hides the form (no Go button, no name field).
    EXPECT_TRUE(regionHas(*waiting, 210, 130, 60, 60, [](Color4B c) { return c.r < 150 && c.g > 200 && c.b > 230; }));
    EXPECT_TRUE(regionHas(*waiting, 140, 196, 200, 20, [](Color4B c) {
        return std::abs(c.r - 114) < 30 && std::abs(c.g - 149) < 30 && std::abs(c.b - 174) < 30;
    }));
    EXPECT_FALSE(regionHas(*waiting, 220, 235, 40, 40, [](Color4B c) { return c.b > 200 && c.r < 120; }));
    EXPECT_FALSE(regionHas(*waiting, 150, 124, 150, 16, darkField));

    // Two toasts stacked above y 280, each gold text in a dark box, one above the other; the form
    // under them never moved (the touch on its field did not reach it).
    EXPECT_TRUE(regionHas(*toasts, 40, 246, 400, 20, gold)) << "the newer message";
    EXPECT_TRUE(regionHas(*toasts, 40, 222, 400, 22, gold)) << "the older one above it";
    EXPECT_TRUE(regionHas(*toasts, 30, 215, 420, 55, [](Color4B c) { return c.g > 100 && c.b > 100 && c.r < 90; }))
        << "their cyan edges";
    EXPECT_TRUE(regionHas(*toasts, 150, 124, 150, 16, darkField)) << "the name field where it was";
    EXPECT_FALSE(regionHas(*toasts, 210, 130, 60, 60, [](Color4B c) { return c.r < 150 && c.g > 200 && c.b > 230; }))
        << "the overlay went with the first message";

    // The refusal: the prompt on the dialog frame, its title plate and dark message.
    EXPECT_TRUE(regionHas(*refused, 60, 90, 40, 40, parchment)) << "the paper";
    EXPECT_TRUE(regionHas(*refused, 125, 42, 20, 30, [](Color4B c) { return c.r > 120 && c.g < 60 && c.b < 60; }))
        << "the red title plate";
    EXPECT_TRUE(regionHas(*refused, 190, 45, 100, 25, gold)) << "its title";
    EXPECT_TRUE(regionHas(*refused, 70, 110, 340, 80, [](Color4B c) { return c.r < 120 && c.g < 90 && c.b < 60; }))
        << "the message";
    EXPECT_TRUE(regionHas(*refused, 125, 245, 100, 20, gold) && regionHas(*refused, 245, 245, 100, 20, gold))
        << "cancel and sign up";

    // Closed by the touch outside: the form again, no paper left beside it.
    EXPECT_TRUE(regionHas(*closed, 220, 235, 40, 40, [](Color4B c) { return c.b > 200 && c.r < 120; })) << "Go";
    EXPECT_FALSE(regionHas(*closed, 60, 90, 40, 40, parchment));
}

TEST_F(CommonViewsEndToEndTest, TabAndReturnLogInOnAFormThatStaysAndEscapeAnswersTheNoticeAndThePrompt) {
    // The login is refused, and a new-version notice follows: a link with Cancel and OK, on top
    // of the refused-login prompt. OK would hand the link to the desktop's opener, here a script
    // that notes it.
    const fs::path opener = root_ / "bin" / "xdg-open";
    const fs::path opened = root_ / "opened.txt";
    fs::create_directories(opener.parent_path());
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> \"" << opened.string() << "\"\n";
    fs::permissions(opener, fs::perms::owner_all);
    server_.expect(Msg(-36)).send(Msg(-36).byte(1));
    server_.onRequest([](tavix::testing::ScriptedGameServer::Connection& c, Message& request) {
        if (request.commandId() != 1) return;
        c.send(Msg(4));
        c.send(Msg(48).utf(tavix::testing::inTestLanguage("A new version is out.", "Đã có phiên bản mới.")).utf("https://example.org/get"));
    });

    std::ofstream(root_ / "script.txt")
        << "until RESOURCES UP TO DATE\nwait 60\n"
        // The name field, part of the name, Tab to the password, back with Shift+Tab for the rest
        // of the name, and Tab again to the password, the form's last field: the form has not
        // moved (a desktop has no keyboard on the screen), and Return there logs in, as Go would.
        << "tap 230 133\ntype ali\nkey tab\ntype secret\nkey shift+tab\ntype ce\nkey tab\n"
        << "screenshot " << shot("editing.png") << "\n"
        << "key return\n"
        << "until SC_MESSAGE_CLIENT_VERSION\nwait 30\n"
        << "screenshot " << shot("notice.png") << "\n"
        << "key escape\nwait 10\n"  // the notice's Cancel, as if tapped
        << "screenshot " << shot("notice_gone.png") << "\n"
        << "key escape\nwait 10\n"  // the prompt's
        << "screenshot " << shot("prompt_gone.png") << "\n"
        << "key escape\nwait 5\n";  // nothing left to answer

    const char* path = std::getenv("PATH");
    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_ / "script.txt").string()},
                                {"TAVIX_ROOT=" + root_.string(), "TAVIX_ANSWER_TIMEOUT=600",
                                 "PATH=" + opener.parent_path().string() + ":" + (path ? path : "/usr/bin:/bin")});
    ASSERT_GT(client, 0);
    EXPECT_EQ(waitForExit(client, std::chrono::seconds(120)), 0);

    // The name and the password each in their own field, no tab character in either; nothing
    // after the refusal: Cancel is not Sign up.
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].commandId(), -36);
    EXPECT_EQ(requests[1].commandId(), 16);
    Message login = requests[2];
    EXPECT_EQ(login.commandId(), 1);
    EXPECT_EQ(login.readUTF(), "alice");
    EXPECT_EQ(login.readUTF(), "secret");
    EXPECT_EQ(login.readUTF(), "2.6.6");
    EXPECT_TRUE(server_.mismatches().empty());
    EXPECT_FALSE(fs::exists(opened)) << "Escape is Cancel: the link was never opened";

    auto editing = MutableTexture::createFromImage(shot("editing.png"));
    auto notice = MutableTexture::createFromImage(shot("notice.png"));
    auto noticeGone = MutableTexture::createFromImage(shot("notice_gone.png"));
    auto promptGone = MutableTexture::createFromImage(shot("prompt_gone.png"));
    ASSERT_TRUE(editing && notice && noticeGone && promptGone);
    // While the password is edited the form stands where it stood: the name field and Go at their
    // places, nothing of the ground below the screen's edge.
    EXPECT_TRUE(regionHas(*editing, 150, 124, 150, 16, darkField)) << "the name field";
    EXPECT_TRUE(regionHas(*editing, 220, 235, 40, 40, [](Color4B c) { return c.b > 200 && c.r < 120; })) << "Go";
    const auto redPlate = [](Color4B c) { return c.r > 120 && c.g < 60 && c.b < 60; };
    // The notice on top: its paper, Cancel and OK, and no title plate (the prompt's lies under it).
    EXPECT_TRUE(regionHas(*notice, 60, 90, 40, 40, parchment));
    EXPECT_TRUE(regionHas(*notice, 125, 245, 100, 20, gold) && regionHas(*notice, 245, 245, 100, 20, gold));
    EXPECT_FALSE(regionHas(*notice, 125, 42, 20, 30, redPlate));
    // Escape: the notice went, the prompt with its red title plate is the front dialog.
    EXPECT_TRUE(regionHas(*noticeGone, 60, 90, 40, 40, parchment));
    EXPECT_TRUE(regionHas(*noticeGone, 125, 42, 20, 30, redPlate));
    // Escape again: the form, its Go button.
    EXPECT_FALSE(regionHas(*promptGone, 60, 90, 40, 40, parchment));
    EXPECT_TRUE(regionHas(*promptGone, 220, 235, 40, 40, [](Color4B c) { return c.b > 200 && c.r < 120; })) << "Go";
}

}  // namespace
