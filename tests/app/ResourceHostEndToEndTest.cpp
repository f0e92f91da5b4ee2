// The resource host end to end: the real executable headless with an input script.
//   - A listed file the host does not have (404): the update goes on, the login form comes, and
//     the file's picture falls back to the bundle's stand-in picture in the shop.
//   - An index that trickles a byte a second: the update gives up on the stall and shows its
//     failure with Retry; Retry reads the index whole and the form comes.
//   - A file cut short: the update is not up to date and shows its failure with Retry; Retry
//     fetches the file whole and the form comes.
//   - The stand-in stopped under a running client and started again: the lost connection's
//     notice, the update's failure while it is away, and a Retry that reaches it again, on the
//     ports it kept.
//   - A stand-in whose ports file holds what is not its ports names it and leaves it as it is.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "support/LayoutShots.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/ItemVisit.h"
#include "support/KeptScreenshots.h"
#include "support/LoginForm.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"
#include "support/ShopMessages.h"
#include "support/TownMessages.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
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
using tavix::testing::regionHas;
using tavix::testing::waitForExit;
using namespace std::chrono_literals;

bool goBlue(Color4B c) { return c.b > 200 && c.r < 120; }
bool retryGold(Color4B c) { return c.r > 230 && c.g > 170 && c.b < 110; }
bool messageGold(Color4B c) { return c.r > 220 && c.g > 190 && c.b > 100 && c.b < 170; }
// The bundle's stand-in picture: a slate square with a question mark (dimmed in a slot not picked).
bool iconSlate(Color4B c) { return c.r < 45 && c.g < 50 && c.b > c.r + 12 && c.b < 70; }
bool iconMark(Color4B c) { return c.r > 130 && c.g > 120 && c.b < 90 && c.r - c.b > 50; }

const shop::Item kOak{81, 0, tavix::testing::worldText("Oak staff"), -1, 1, 0, 300, {10, 0, 2, 1, 0, 0}, ""};
const shop::Item kEmber{82, 0, tavix::testing::worldText("Ember staff"), -1, 2, 0, 500, {20, 0, 4, 2, 0, 0}, ""};
const town::Character kMia{77, 1, "mia", 1, 0, 1200};
const shop::ItemStats kBase{10, 10, 10, 10, 10, 10};

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits (with a generous safety limit) until the file holds the text; false when the limit
// passes first or `alive` says the writer has gone.
bool waitForText(const fs::path& file, const std::string& text, const std::function<bool()>& alive) {
    const auto limit = std::chrono::steady_clock::now() + 180s;
    while (std::chrono::steady_clock::now() < limit) {
        if (fileText(file).find(text) != std::string::npos) return true;
        if (!alive()) return fileText(file).find(text) != std::string::npos;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

class ResourceHostEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    int play(const tavix::testing::ClientRoot& root, const std::string& script, std::vector<std::string> env = {}) {
        std::ofstream(root.path() / "script.txt") << script;
        env.push_back(root.environment());
        const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root.path() / "script.txt").string()}, env);
        EXPECT_GT(client, 0);
        return client > 0 ? waitForExit(client, std::chrono::seconds(180)) : -1;
    }
    // A first update that fails, its Retry and the form it brings: "<name>_failed.png" and
    // "<name>_retried.png".
    int failThenRetry(const tavix::testing::ClientRoot& root, const std::string& name, std::vector<std::string> env = {}) {
        return play(root,
                    "until RESOURCES NOT UPDATED\n"
                    "screenshot " + shot(name + "_failed.png") + "\n"
                    "tap 240 262\n"  // Retry
                    "until RESOURCES UP TO DATE\nwait 60\n"
                    "screenshot " + shot(name + "_retried.png") + "\n",
                    std::move(env));
    }
    // The failure's words with Retry and no form; then the form's Go.
    void expectFailureThenForm(const std::string& name) {
        auto failed = load(name + "_failed.png");
        auto retried = load(name + "_retried.png");
        ASSERT_TRUE(failed && retried);
        EXPECT_TRUE(regionHas(*failed, 195, 255, 90, 25, retryGold)) << "Retry";
        EXPECT_TRUE(regionHas(*failed, 80, 210, 320, 30, messageGold)) << "the failure's words";
        EXPECT_FALSE(regionHas(*failed, 220, 235, 40, 40, goBlue)) << "not the form";
        EXPECT_TRUE(regionHas(*retried, 220, 235, 40, 40, goBlue)) << "the form's Go";
        EXPECT_GT(tavix::testing::pixelsDiffering(*failed, *retried, 0, 0, 480, 320), 2000);
    }
};

TEST_F(ResourceHostEndToEndTest, AListedFileTheHostDoesNotHaveFallsBackAndTheFormComes) {
    tavix::testing::ScriptedGameServer server;
    tavix::testing::ResourceHost resources;
    item_visit::ItemPictures pictures(resources, {11, 12, 31, 32, 81, 82});  // the figure's own, and two staffs
    resources.setStatus("demo/82.png", 404);  // the Ember staff's shop picture is missing
    resources.setAddressFile("game|127.0.0.1:" + std::to_string(server.port()) + "|");
    tavix::testing::ClientRoot root("missing-file-e2e", resources,
                                    "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting());
    server.onRequest([](tavix::testing::ScriptedGameServer::Connection& connection, Message& request) {
        if (item_visit::answerTownRoad(connection, request, kMia, kBase, {})) return;
        if (request.commandId() == 46) connection.send(shop::catalogue(0, {kOak, kEmber}));
    });
    const int code = play(root, "until RESOURCES UP TO DATE\nwait 60\n"
                                "screenshot " + shot("form.png") + "\n"
                                + tavix::testing::typeLogin("mia", "secret") +
                                "until SC_SYS_LOBBY_LIST\nwait 30\n"
                                "tap 320 95\n"  // the market
                                "until SC_LOAD_SHOP\n"
                                "screenshot " + shot("shop.png") + "\n");
    EXPECT_EQ(code, 0);

    // Asked once, logged, never asked again in this update.
    EXPECT_EQ(resources.requestCount("demo/82.png"), 1);
    EXPECT_EQ(resources.requestCount("demo/81.png"), 1);
    const std::string log = fileText(root.path() / "Documents" / "CLog.txt");
    EXPECT_NE(log.find("\nFILE NOT FOUND AT: " + resources.source() + "demo/82.png"), std::string::npos);
    EXPECT_EQ(log.find("FILE NOT FOUND AT: " + resources.source() + "demo/81.png"), std::string::npos);

    auto form = load("form.png");
    auto inShop = load("shop.png");
    ASSERT_TRUE(form && inShop);
    EXPECT_TRUE(regionHas(*form, 220, 235, 40, 40, goBlue)) << "the login form's Go";
    // The oak staff shows its own picture; the ember staff the stand-in picture.
    EXPECT_FALSE(regionHas(*inShop, 356, 32, 46, 46, iconSlate)) << "the oak staff's picture";
    EXPECT_TRUE(regionHas(*inShop, 418, 32, 44, 46, iconSlate)) << "the ember staff falls back";
    EXPECT_TRUE(regionHas(*inShop, 418, 32, 44, 46, iconMark));
}

TEST_F(ResourceHostEndToEndTest, ATricklingIndexShowsTheFailureAndRetryBringsTheForm) {
    tavix::testing::ResourceHost resources;
    resources.setAddressFile("game|127.0.0.1:4100|");
    resources.setFile("demo/1.png", "picture one");
    resources.setIndex("{\"source\":\"" + resources.source() + "\",\"magic\":{\"id\":\"1\",\"version\":1}}");
    resources.setIndexTrickle(1);  // the first update's index, a byte a second
    tavix::testing::ClientRoot root("trickle-e2e", resources,
                                    "\"IS_NOT_FIRST_TIME\": true, " + tavix::testing::languageSetting());
    EXPECT_EQ(failThenRetry(root, "trickle", {"TAVIX_STALL_TIMEOUT=2"}), 0);
    EXPECT_EQ(resources.requests(),
              (std::vector<std::string>{"/resources/velkor/res1.json", "/resources/velkor/res1.json",
                                        "/res/brenmoserver.txt", "/res/demo/1.png"}))
        << "no address file nor any file from an index that never came whole";
    expectFailureThenForm("trickle");
}

TEST_F(ResourceHostEndToEndTest, AFileCutShortShowsTheFailureAndRetryFetchesItWhole) {
    tavix::testing::ResourceHost resources;
    resources.setAddressFile("game|127.0.0.1:4100|");
    const std::string picture(8192, 'p');
    resources.setCutFile("demo/1.png", picture, 3000, 1);  // the first answer ends after 3000 bytes
    resources.setIndex("{\"source\":\"" + resources.source() + "\",\"magic\":{\"id\":\"1\",\"version\":1}}");
    tavix::testing::ClientRoot root("cut-file-e2e", resources,
                                    "\"IS_NOT_FIRST_TIME\": true, " + tavix::testing::languageSetting());
    EXPECT_EQ(failThenRetry(root, "cut"), 0);
    EXPECT_EQ(resources.requestCount("demo/1.png"), 2) << "cut, then whole";
    const std::string log = fileText(root.path() / "Documents" / "CLog.txt");
    EXPECT_LT(log.find("RESOURCES NOT UPDATED"), log.find("RESOURCES UP TO DATE")) << "never up to date without it";
    std::string kept;
    for (const auto& entry : fs::directory_iterator(root.path() / "Caches"))
        if (entry.path().extension() == ".png") kept = fileText(entry.path());
    EXPECT_EQ(kept, picture) << "the file whole, and no part of the cut one";
    expectFailureThenForm("cut");
}

#ifdef TAVIX_STANDIN_EXECUTABLE
// The stand-in under its data root, its console in a file; its ready line names its ports.
class Standin {
public:
    explicit Standin(const fs::path& root) : output_(root / ("standin-" + std::to_string(++started_) + ".txt")) {
        pid_ = launch({TAVIX_STANDIN_EXECUTABLE, "--root", root.string()}, {}, output_);
    }
    ~Standin() { stop(); }
    bool ready() const {
        return pid_ > 0 && waitForText(output_, "game server 127.0.0.1:", [this] { return !tavix::testing::hasExited(pid_); });
    }
    const fs::path& output() const { return output_; }
    std::string readyLine() const {
        const std::string text = fileText(output_);
        const auto at = text.find("tavix-standin: resource host");
        return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        EXPECT_EQ(waitForExit(pid_, std::chrono::seconds(60)), 0);
        pid_ = -1;
    }

private:
    static inline int started_ = 0;
    fs::path output_;
    pid_t pid_ = -1;
};

// The stand-in's ports file is kept as the stores are: one that holds what is not its pair of
// ports is named on its console and not written over; the stand-in serves all the same.
TEST_F(ResourceHostEndToEndTest, TheStandinKeepsAPortsFileItCannotReadAndSaysSo) {
    const fs::path root = fs::temp_directory_path() / ("tavix-standin-ports-e2e-" + std::to_string(::getpid()));
    const fs::path file = root / "standin-ports.json";
    const struct {
        const char* name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"cut short", "{\"game\": 41", "not JSON"},
        {"a list", "[41000, 41001]", "not a pair of ports"},
        {"a port out of range", "{\"game\": 70000, \"resources\": 41001}", "its game port is not a port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        std::ofstream(file, std::ios::binary) << c.bytes;
        Standin standin(root);
        ASSERT_TRUE(standin.ready());
        standin.stop();
        EXPECT_EQ(fileText(file), c.bytes) << "unchanged";
        const std::string said = fileText(standin.output());
        EXPECT_NE(said.find("tavix-standin: the ports: " + file.string() + " could not be read: " + c.reason +
                            "; nothing is saved over it in this run"),
                  std::string::npos)
            << said;
    }
    fs::remove_all(root);
}

TEST_F(ResourceHostEndToEndTest, TheStandinStartedAgainUnderARunningClientIsReachedByRetry) {
    const fs::path root = fs::temp_directory_path() / ("tavix-standin-restart-e2e-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Settings");
    std::ofstream(root / "Settings" / "settings.json")
        << "{\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " << tavix::testing::languageSetting() << "}";
    auto first = std::make_unique<Standin>(root);
    ASSERT_TRUE(first->ready());
    const std::string ports = first->readyLine();

    const fs::path clientLog = root / "Documents" / "CLog.txt";
    // The stand-in's own account; its character is made (a girl of water) at the first login.
    const std::string login = "tap 230 133\nwait 30\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
                              "type tavix\ntap 230 163\ntype tavix\nkey return\n";
    std::ofstream(root / "script.txt")
        << "until RESOURCES UP TO DATE\nwait 60\n" << login
        << "until SC_SYS_CREATE_CHARACTER\ntap 360 170\nwait 20\ntap 302 255\n"
        << "until SC_GAME_TYPE\ntap 152 91\nwait 30\ntap 400 226\n"
        << "until SC_SYS_LOBBY_LIST\nwait 30\n"
        << "screenshot " << shot("standin_town.png") << "\n"
        << "until SC_DISCONNECT 1000000\nwait 30\n"
        << "screenshot " << shot("standin_lost.png") << "\n"
        << "tap 240 255\n"  // the notice's OK: the login scene, whose update finds no stand-in
        << "until RESOURCES NOT UPDATED 1000000\n"
        << "screenshot " << shot("standin_away.png") << "\n"
        << "until STAND-IN BACK 1000000\n"  // the test's own line, once the stand-in is back (the test bounds the wait)
        << "tap 240 262\n"          // Retry
        << "until RESOURCES UP TO DATE\nwait 60\n" << login
        << "until SC_SYS_LOBBY_LIST\nwait 30\n"
        << "screenshot " << shot("standin_town_again.png") << "\n";
    const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root / "script.txt").string()},
                                {"TAVIX_ROOT=" + root.string()});
    ASSERT_GT(client, 0);
    const auto clientAlive = [client] { return !tavix::testing::hasExited(client); };

    // In the town: the stand-in goes.
    ASSERT_TRUE(tavix::testing::waitForFile(client, artefacts_ / "standin_town.png"));
    first->stop();
    // The client has found it gone: it comes back on the ports it kept.
    ASSERT_TRUE(waitForText(clientLog, "\nRESOURCES NOT UPDATED", clientAlive));
    Standin second(root);
    ASSERT_TRUE(second.ready());
    EXPECT_EQ(second.readyLine(), ports) << "the same resource host and game server";
    std::ofstream(clientLog, std::ios::app) << "\nSTAND-IN BACK";
    EXPECT_EQ(waitForExit(client, std::chrono::seconds(240)), 0);
    second.stop();

    auto town1 = load("standin_town.png"), lost = load("standin_lost.png"), away = load("standin_away.png"),
         town2 = load("standin_town_again.png");
    ASSERT_TRUE(town1 && lost && away && town2);
    EXPECT_TRUE(regionHas(*lost, 140, 120, 200, 60, [](Color4B c) { return c.r < 90 && c.g < 70 && c.b < 60; }))
        << "the lost connection's notice";
    EXPECT_TRUE(regionHas(*away, 195, 255, 90, 25, retryGold)) << "Retry";
    EXPECT_LT(tavix::testing::pixelsDiffering(*town1, *town2, 0, 0, 480, 320), 20000) << "the town again";
    fs::remove_all(root);
}
#endif

}  // namespace
