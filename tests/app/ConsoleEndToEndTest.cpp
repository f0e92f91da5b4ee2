// The console is the player's: the real client, from the login form into the town against the
// scripted game server, writes no line per message there unless the player asks for the debug
// lines with TAVIX_VERBOSE=1.

#include "net/Message.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/LayoutShots.h"
#include "support/ResourceHost.h"
#include "support/ScriptedGameServer.h"
#include "support/TownRoad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tavix::Message;
using tavix::testing::launch;
using tavix::testing::Msg;
using tavix::testing::ScriptedGameServer;
using tavix::testing::waitForExit;

class ConsoleEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
        resources_.setIndex("{\"source\":\"" + resources_.source() + "\"}");
        std::ofstream(root_.path() / "script.txt") << tavix::testing::road::toTheTown();
        server_.onRequest([](ScriptedGameServer::Connection& connection, Message& request) {
            if (request.commandId() == -36) connection.send(Msg(-36).byte(1));
            else tavix::testing::road::townAnswer({}, connection, request);
        });
    }

    // One run into the town with the extra environment; what the client wrote on its console.
    std::string run(const std::vector<std::string>& extraEnv, const std::string& name) {
        const fs::path console = root_.path() / (name + ".txt");
        std::vector<std::string> env = {root_.environment()};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root_.path() / "script.txt").string()},
                                    env, console);
        EXPECT_GT(client, 0);
        const int code = client > 0 ? waitForExit(client, std::chrono::seconds(180)) : -1;
        std::ifstream in(console);
        std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(code, 0) << text;
        return text;
    }

    ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    tavix::testing::ClientRoot root_{"console-e2e", resources_,
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " + tavix::testing::languageSetting()};
};

// A line the player should not see by default: one per message, or the developer's own traces.
bool debugLine(const std::string& line) {
    return line.rfind("SC_", 0) == 0 || line.rfind("CS_", 0) == 0 || line.find("Dealloced") != std::string::npos ||
           line.find("free memory") != std::string::npos || line.find("Memory Free") != std::string::npos ||
           line == "NOT UNZIP" || line.rfind("application", 0) == 0;
}

TEST_F(ConsoleEndToEndTest, NoLinePerMessageUnlessThePlayerAsksForTheDebugLines) {
    const std::string quiet = run({}, "quiet");
    std::istringstream lines(quiet);
    for (std::string line; std::getline(lines, line);) EXPECT_FALSE(debugLine(line)) << line;

    const std::string verbose = run({"TAVIX_VERBOSE=1"}, "verbose");
    EXPECT_NE(verbose.find("SC_LOGIN_SUCCESS\n"), std::string::npos) << verbose;
    EXPECT_NE(verbose.find("SC_SYS_LOBBY_LIST\n"), std::string::npos) << verbose;
}

}  // namespace
