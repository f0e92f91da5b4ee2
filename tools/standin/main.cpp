// tavix-standin: a local stand-in for the game's two hosts, for playing without them.
//   - the resource host: the resource index, the downloadable resources of tools/standin/resources and "brenmoserver.txt",
//     which names the game server below;
//   - the game server: the world of this folder (World.h), one file per area of the game,
//     starting with the accounts (Accounts.h: log in as "tavix" / "tavix", or sign up).
// It writes the resource host's address into the client's settings under the data root
// (--root, else TAVIX_ROOT), where the world keeps its accounts too, prints one line when it is
// ready, and serves until killed. Loopback only.

#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Log.h"
#include "standin/StandinResources.h"
#include "standin/World.h"
#include "support/ResourceHost.h"
#include "support/ScriptedGameServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t stopping = 0;
void stop(int) { stopping = 1; }

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else {
            tavix::platform::consoleWarning("usage: tavix-standin [--root DATA_ROOT]");
            return 2;
        }
    }
    if (!root.empty()) tavix::platform::Paths::setRoot(root);

    tavix::testing::ScriptedGameServer game;
    tavix::standin::World::instance().serve(game);
    tavix::testing::ResourceHost resources;
    resources.setAddressFile("standin|127.0.0.1:" + std::to_string(game.port()) + "|");
    tavix::standin::serveStandinResources(resources);

    tavix::platform::Settings::setString("RESOURCE_HOST_VN", resources.host());
    tavix::platform::Settings::setString("RESOURCE_HOST_EN", resources.host());
    if (!tavix::platform::Settings::synchronize()) {
        tavix::platform::consoleWarning("tavix-standin: cannot write the settings");
        return 1;
    }
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    std::printf("tavix-standin: resource host %s, game server 127.0.0.1:%d\n", resources.host().c_str(),
                int(game.port()));
    std::fflush(stdout);
    // The world's clock: computer players at the tables and the battles' ends move on with it.
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        tavix::standin::World::instance().tick(std::chrono::steady_clock::now());
    }
    return 0;
}
