#pragma once
// An exchange played through the real request builder, connection and dispatcher against the
// scripted game server: the global service is pointed at a real connection to the server, a
// list of steps is scripted on the server, the client connects, each step is asked for and its
// answers handled, and every request is checked byte for byte.

#include "net/GlobalService.h"
#include "net/MobileClient.h"
#include "support/ScriptedGameServer.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tavix::testing {

// One exchange: what a screen asks for, the exact request that must reach the server, what the
// server answers, and the sign on the client's side that the answers have been handled.
struct ScriptStep {
    const char* what;
    std::function<void(GlobalService&)> ask;
    Msg request;
    std::vector<Msg> answers;
    std::function<bool()> handled;
};

class ScriptedSession {
public:
    // The global service speaks through this session's connection to its server.
    void attach();
    // Closes the connection, waits for its threads and gives the service its own connection back.
    void detach();

    // Connects the service and waits until the connection reports itself open; false on time-out.
    bool connectToServer();

    // Scripts the greeting and the steps on the server, connects, asks each step and waits until
    // it is handled, then checks that every request reached the server byte for byte and that
    // nothing further arrives. Use within ASSERT_NO_FATAL_FAILURE.
    void play(const std::vector<ScriptStep>& steps);

    ScriptedGameServer server;
    MobileClient client;
    GlobalService& service = GlobalService::getInstance();
};

// Whether a recording screen was told `line` at least `times` times.
template <class Screen>
bool saw(const Screen& screen, const std::string& line, long times = 1) {
    return std::count(screen.calls.begin(), screen.calls.end(), line) >= times;
}

}  // namespace tavix::testing
