#pragma once
// The stand-in's game world: a small stateful server behind the scripted game server's request
// handler. Each area of the game (accounts, character creation, rooms, battles, shop, ...) is one
// source file of this folder that registers the requests it answers when the program starts:
//
//     namespace {
//     const tavix::standin::Area shop([](tavix::standin::World& world) {
//         world.on(46, 1, [](tavix::standin::Session& session, tavix::Message& request) { ... });
//     });
//     }
//
// An area keeps its own state in its file; what others need of it goes in its header (see
// Accounts.h). Requests are answered one at a time, and so are the world's ticks (the clock of
// what happens without a request: computer players at a table, a battle's end), so an area needs
// no lock for its state.

#include "net/Message.h"
#include "support/ScriptedGameServer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix::standin {

using testing::Msg;

// One client connection: answers go out on it; `player` is the account it logged in to.
class Session {
public:
    explicit Session(std::function<void(const Message&)> send, int number = 1, std::function<void()> close = {})
        : send_(std::move(send)), close_(std::move(close)), number_(number) {}
    void send(const Message& message) { send_(message); }
    void close() {  // ends the connection (after a sign-out)
        if (close_) close_();
    }
    int number() const { return number_; }  // 1 for the first connection, then 2, ...
    std::int32_t player = 0;                // the logged-in account's id, 0 before a login
    bool inVietnamese = false;              // the client's language request named Vietnamese ("vie")
    // The stand-in's own words, in the language the client's requests carry.
    const char* words(const char* english, const char* vietnamese) const { return inVietnamese ? vietnamese : english; }

private:
    std::function<void(const Message&)> send_;
    std::function<void()> close_;
    int number_;
};

class World {
public:
    using Handler = std::function<void(Session&, Message& request)>;

    static World& instance();  // the areas register on it when the program starts

    void on(std::int8_t command, Handler handler);                      // a request without sub-command
    void on(std::int8_t command, std::int8_t subCommand, Handler handler);  // the sub-command byte is read already
    void onClosed(std::function<void(Session&)> handler);              // a connection has ended
    using Clock = std::chrono::steady_clock;
    void onTick(std::function<void(Clock::time_point)> handler);       // the world's clock moved on

    // Answers every request of the server from now on.
    void serve(testing::ScriptedGameServer& server);

    // One request of a session (the server's handler calls it; tests too). A request nobody
    // answers, or one cut short, is noted on the standard error and changes nothing.
    void handle(Session& session, Message& request);
    void closed(Session& session);
    // Runs every tick handler with the time now; the stand-in calls it a few times a second,
    // tests with a time of their own.
    void tick(Clock::time_point now);
    // A session that has sent a request and not ended, by its connection number; nullptr when
    // there is none. For sending without a request (during a tick or to other players).
    Session* session(int number) const;

    // Where the world keeps what lasts from one run to the next (the data root by default).
    static std::filesystem::path dataFolder();
    static void setDataFolder(std::filesystem::path folder);

private:
    std::map<std::pair<std::int8_t, int>, Handler> handlers_;  // by command and sub-command (-1000: none)
    std::vector<std::function<void(Session&)>> closedHandlers_;
    std::vector<std::function<void(Clock::time_point)>> tickHandlers_;
    std::map<int, Session> sessions_;                          // by connection number
    std::map<int, Session*> live_;                             // every session handled and not ended
    mutable std::recursive_mutex mutex_;                       // one request or tick at a time
};

// The language of the answers being made: Vietnamese while the world handles a request of a
// session in Vietnamese, or while a `Speaking` of such a session stands (a tick that makes an
// answer for one session). The world's own texts (item, spell and map names, descriptions) are
// read in it.
bool speaksVietnamese();
// The stand-in's own words in the language being spoken.
std::string words(std::string_view english, std::string_view vietnamese);
class Speaking {
public:
    explicit Speaking(const Session& to);
    ~Speaking();
    Speaking(const Speaking&) = delete;
    Speaking& operator=(const Speaking&) = delete;

private:
    bool was_;
};

// Registers an area's requests on the world when the program starts.
struct Area {
    explicit Area(const std::function<void(World&)>& install) { install(World::instance()); }
};

}  // namespace tavix::standin
