/*
 * Passes each request to the one handler registered for its command, and tells the handlers that
 * asked for it when the clock moves or a connection ends. Registration happens at program start;
 * after that a server's request finds or creates its connection's session, and handle sets the
 * language, looks up the handler and runs it. One recursive mutex covers requests, ticks and
 * closings, so handlers on different threads do not overlap. A session leaves the live table
 * before it is destroyed.
 */
#include "standin/World.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/Log.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

namespace tavix::standin {
namespace {

// Lies outside the range of a signed byte, so it cannot equal a real sub-command.
constexpr int kNoSubCommand = -1000;

std::mutex folderMutex;
std::filesystem::path folderChosen;

}  // namespace

World& World::instance() {
    // Built at the first call, so an area can register during start-up whatever the order in which
    // the source files' objects are constructed.
    static World world;
    return world;
}

void World::on(std::int8_t command, Handler handler) {
    if (!handlers_.emplace(std::pair{command, kNoSubCommand}, std::move(handler)).second) {
        platform::consoleWarning("tavix-standin: two areas answer command " + std::to_string(command));
        std::abort();
    }
}

void World::on(std::int8_t command, std::int8_t subCommand, Handler handler) {
    if (!handlers_.emplace(std::pair{command, int(subCommand)}, std::move(handler)).second) {
        platform::consoleWarning("tavix-standin: two areas answer command " + std::to_string(command) + "/" + std::to_string(subCommand));
        std::abort();
    }
}

void World::onClosed(std::function<void(Session&)> handler) { closedHandlers_.push_back(std::move(handler)); }

void World::onTick(std::function<void(Clock::time_point)> handler) { tickHandlers_.push_back(std::move(handler)); }

void World::tick(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    for (const auto& handler : tickHandlers_) {
        // Caught for each handler, so one that throws does not keep the others from this tick.
        try {
            handler(now);
        } catch (const std::exception& failure) {
            platform::consoleWarning(std::string("tavix-standin: tick: ") + failure.what());
        }
    }
}

Session* World::session(int number) const {
    // The mutex is recursive, so a handler may call this while handle or tick holds it.
    std::lock_guard lock(mutex_);
    const auto found = live_.find(number);
    return found == live_.end() ? nullptr : found->second;
}

namespace {
thread_local bool inVietnamese = false;  // the language of the answers being made
}  // namespace

bool speaksVietnamese() { return inVietnamese; }

std::string words(std::string_view english, std::string_view vietnamese) {
    return std::string(inVietnamese ? vietnamese : english);
}

// The language before is kept and put back, so these objects can be nested.
Speaking::Speaking(const Session& to) : was_(inVietnamese) { inVietnamese = to.inVietnamese; }
Speaking::~Speaking() { inVietnamese = was_; }

void World::handle(Session& session, Message& request) {
    std::lock_guard lock(mutex_);
    live_[session.number()] = &session;
    const Speaking speaking(session);
    const std::int8_t command = request.commandId();
    try {
        // A handler for the whole command comes first and gets the message unread. Otherwise the
        // first byte is only looked at, and read off once a handler matches it.
        auto found = handlers_.find({command, kNoSubCommand});
        if (found == handlers_.end() && !request.data().empty()) {
            const auto sub = static_cast<std::int8_t>(request.data().front());
            found = handlers_.find({command, int(sub)});
            if (found != handlers_.end()) request.readByte();
        }
        if (found == handlers_.end()) {
            platform::consoleWarning("tavix-standin: no area answers command " + std::to_string(command));
            return;
        }
        found->second(session, request);
    } catch (const std::exception& failure) {
        platform::consoleWarning("tavix-standin: command " + std::to_string(command) + ": " + failure.what());
    }
}

void World::closed(Session& session) {
    std::lock_guard lock(mutex_);
    // The handlers run before the erase, so they can still find the session by its number.
    for (const auto& handler : closedHandlers_) handler(session);
    live_.erase(session.number());
}

void World::serve(testing::ScriptedGameServer& server) {
    server.onRequest([this](testing::ScriptedGameServer::Connection& connection, Message& request) {
        // Map elements keep their address, so the pointer in live_ stays valid while other
        // connections come and go.
        auto found = sessions_.find(connection.number());
        if (found == sessions_.end())
            found = sessions_.emplace(connection.number(),
                                      Session([&connection](const Message& m) { connection.send(m); }, connection.number(),
                                              [&connection] { connection.close(); }))
                        .first;
        handle(found->second, request);
    });
    server.onClosed([this](testing::ScriptedGameServer::Connection& connection) {
        auto found = sessions_.find(connection.number());
        if (found == sessions_.end()) return;
        closed(found->second);
        sessions_.erase(found);
    });
}

std::filesystem::path World::dataFolder() {
    std::lock_guard lock(folderMutex);
    return folderChosen.empty() ? platform::Paths::root() : folderChosen;
}

void World::setDataFolder(std::filesystem::path folder) {
    std::lock_guard lock(folderMutex);
    folderChosen = std::move(folder);
}

}  // namespace tavix::standin
