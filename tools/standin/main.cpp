// tavix-standin: a local stand-in for the game's two hosts, for playing without them.
//   - the resource host: the resource index, the downloadable resources of tools/standin/resources and "brenmoserver.txt",
//     which names the game server below;
//   - the game server: the world of this folder (World.h), one file per area of the game,
//     starting with the accounts (Accounts.h: log in as "tavix" / "tavix", or sign up).
// It writes the resource host's address into the client's settings under the data root
// (--root, else TAVIX_ROOT), where the world keeps its accounts too, prints one line when it is
// ready, and serves until killed (SIGINT, SIGTERM). Loopback only.
// With --run-folder (scripts/run's "standin-run" folder), it serves the clients started there
// for as long as any of them runs: each holds a shared lock on the folder's "clients" while it
// runs. At each beat of the world's clock it asks, without waiting, for that file's exclusive
// lock; once it has it (no client left), it forgets itself (the folder's "pid", when it names
// this process, and "ready") and ends, holding the lock to its end, so that a scripts/run
// starting meanwhile waits for it and then finds no stand-in to share. So it ends with its last
// client however its starter ended.
// Its two ports are chosen on the first start and kept in "standin-ports.json" under the data
// root; a later start takes them again, and another port only for one that is taken, so a
// client still running from before (its Retry, its next login) reaches the new stand-in. A ports
// file that cannot be read, or holds what is not such ports, is told and not written over.

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StoreFile.h"
#include "standin/StandinResources.h"
#include "standin/World.h"
#include "support/ResourceHost.h"
#include "support/ScriptedGameServer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t stopping = 0;
void stop(int) { stopping = 1; }

constexpr const char* kPortsFile = "standin-ports.json";

struct Ports {
    int game = 0;
    int resources = 0;
};

// The ports an earlier start kept; 0 for what it did not. A file that could not be read, or holds
// what is not such ports, is kept as it is, and the ports of this run are not written there.
Ports keptPorts(tavix::platform::StoreFile& file) {
    const auto text = file.read();
    if (!text) return {};
    const auto json = tavix::platform::Json::parse(*text);
    if (!json || !json->is_object()) {
        file.keep(json ? "not a pair of ports" : "not JSON");
        return {};
    }
    const auto port = [&](const char* key) {
        if (!json->contains(key)) return 0;
        const std::int64_t value = tavix::platform::Json::intAt(*json, key);
        if (value > 0 && value < 65536) return static_cast<int>(value);
        file.keep(std::string("its ") + key + " port is not a port");
        return 0;
    };
    return {port("game"), port("resources")};
}

// The clients of scripts/run's folder, each holding a shared lock on its "clients" file while it
// runs. The stand-in's own descriptor of that file takes no lock until none of them is left.
class RunFolder {
public:
    // The folder's clients file opened, or nothing (said on the console) when it cannot be.
    static std::optional<RunFolder> open(const std::filesystem::path& folder) {
        const auto clients = folder / "clients";
        const int descriptor = ::open(clients.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor < 0) {
            std::fprintf(stderr, "tavix-standin: cannot open %s: %s\n", clients.c_str(), std::strerror(errno));
            return std::nullopt;
        }
        return RunFolder(folder, descriptor);
    }

    // True once no client holds the file: the exclusive lock is this process's from then on, to
    // its end (the descriptor is never closed). Never waits.
    bool lastClientGone() const { return ::flock(clients_, LOCK_EX | LOCK_NB) == 0; }

    // Under the exclusive lock: the folder no longer names this stand-in, so the next scripts/run
    // starts one of its own.
    void forget() const {
        const auto pidFile = folder_ / "pid";
        const std::string named = tavix::platform::Files::read(pidFile).value_or("");
        if (named.substr(0, named.find_last_not_of(" \n") + 1) == std::to_string(::getpid()))
            std::filesystem::remove(pidFile, ignored_);
        std::filesystem::remove(folder_ / "ready", ignored_);
    }

private:
    RunFolder(std::filesystem::path folder, int clients) : folder_(std::move(folder)), clients_(clients) {}

    std::filesystem::path folder_;
    int clients_;
    mutable std::error_code ignored_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string root, runFolderPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--run-folder" && i + 1 < argc) {
            runFolderPath = argv[++i];
        } else {
            tavix::platform::consoleWarning("usage: tavix-standin [--root DATA_ROOT] [--run-folder FOLDER]");
            return 2;
        }
    }
    if (!root.empty()) tavix::platform::Paths::setRoot(root);
    std::optional<RunFolder> runFolder;
    if (!runFolderPath.empty() && !(runFolder = RunFolder::open(runFolderPath))) return 1;

    tavix::platform::StoreFile portsFile(tavix::standin::World::dataFolder() / kPortsFile, "tavix-standin: the ports",
                                         tavix::platform::Json::kMaxFileBytes);
    const Ports kept = keptPorts(portsFile);
    tavix::testing::ScriptedGameServer game(static_cast<std::uint16_t>(kept.game));
    tavix::standin::World::instance().serve(game);
    tavix::testing::ResourceHost resources(kept.resources);
    if ((kept.game != game.port() || kept.resources != resources.port()) && !portsFile.kept()) {
        const nlohmann::json ports{{"game", int(game.port())}, {"resources", resources.port()}};
        if (!portsFile.save(tavix::platform::Json::dump(ports)))
            std::fprintf(stderr, "tavix-standin: cannot keep its ports in %s\n", portsFile.path().c_str());
    }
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
    // Its beat asks for the run folder's clients too.
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        tavix::standin::World::instance().tick(std::chrono::steady_clock::now());
        if (runFolder && runFolder->lastClientGone()) {
            runFolder->forget();
            break;
        }
    }
    return 0;
}
