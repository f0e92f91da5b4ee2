#pragma once
// The stand-in's two hosts inside an end-to-end test, as tavix-standin runs them: its world
// (tools/standin) behind a scripted game server, answering every request, and its resource host
// with the world's downloadable resources, over a data folder of the test's own and with every
// area's state new. The world's clock is the harness's: it stands still until the client sends
// the request named by runClockFrom, then runs as fast as the wall clock on a thread of its own
// (a tick every 50 ms, with a time that starts at zero), so what the computer players do
// follows what the player did. Header only: the test links tavix_standin_world.

#include "standin/Accounts.h"
#include "standin/Battle.h"
#include "standin/Lobby.h"
#include "standin/Market.h"
#include "standin/StandinResources.h"
#include "standin/WaitingRoom.h"
#include "standin/World.h"
#include "support/ResourceHost.h"
#include "support/ScriptedGameServer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace tavix::testing {

class StandinHosts {
public:
    using Clock = standin::World::Clock;

    explicit StandinHosts(const std::filesystem::path& dataFolder) {
        standin::World::setDataFolder(dataFolder);
        forget();
        standin::World::instance().serve(server_);
        resources_.setAddressFile("standin|127.0.0.1:" + std::to_string(server_.port()) + "|");
        standin::serveStandinResources(resources_);
        ticker_ = std::thread([this] { tickUntilStopped(); });
    }
    ~StandinHosts() {
        {
            std::lock_guard guard(mutex_);
            stopping_ = true;
        }
        stop_.notify_all();
        ticker_.join();
        forget();
        standin::World::setDataFolder({});
    }
    StandinHosts(const StandinHosts&) = delete;
    StandinHosts& operator=(const StandinHosts&) = delete;

    ScriptedGameServer& server() { return server_; }
    const ScriptedGameServer& server() const { return server_; }
    ResourceHost& resources() { return resources_; }

    // The world's clock starts with the first request of that command (and sub-command: the
    // first byte of its body; -1 for any) the server records from now on.
    void runClockFrom(std::int8_t command, int subCommand = -1) {
        std::lock_guard guard(mutex_);
        startAfter_ = server_.requests().size();
        startOn_ = std::pair{command, subCommand};
    }
    // The world's time now: zero until its clock runs.
    Clock::time_point now() const {
        std::lock_guard guard(mutex_);
        if (!since_) return Clock::time_point{};
        return Clock::time_point{} + (Clock::now() - *since_);
    }

private:
    static void forget() {
        standin::battle::reset();
        standin::waiting_room::reset();
        standin::lobby::reset();
        standin::flea_market::reset();
        standin::accounts::forget();
    }
    // Whether a request the clock waits for has come.
    bool startRequested() {
        std::pair<std::int8_t, int> wanted;
        std::size_t after = 0;
        {
            std::lock_guard guard(mutex_);
            if (!startOn_) return false;
            wanted = *startOn_;
            after = startAfter_;
        }
        const auto requests = server_.requests();
        for (std::size_t i = after; i < requests.size(); ++i) {
            const auto& body = requests[i].data();
            if (requests[i].commandId() == wanted.first &&
                (wanted.second < 0 || (!body.empty() && static_cast<std::int8_t>(body.front()) == wanted.second)))
                return true;
        }
        return false;
    }
    void tickUntilStopped() {
        std::unique_lock guard(mutex_);
        while (!stop_.wait_for(guard, std::chrono::milliseconds(50), [this] { return stopping_; })) {
            const bool running = since_.has_value();
            guard.unlock();
            const bool starts = !running && startRequested();
            guard.lock();
            if (starts) since_ = Clock::now();
            if (!since_) continue;
            const Clock::time_point at = Clock::time_point{} + (Clock::now() - *since_);
            guard.unlock();
            standin::World::instance().tick(at);
            guard.lock();
        }
    }

    ScriptedGameServer server_;
    ResourceHost resources_;
    mutable std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::optional<std::pair<std::int8_t, int>> startOn_;  // the request that starts the clock
    std::size_t startAfter_ = 0;                          // among the requests recorded after this many
    std::optional<Clock::time_point> since_;              // when the clock started, on the wall clock
    std::thread ticker_;
};

}  // namespace tavix::testing
