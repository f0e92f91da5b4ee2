#pragma once
// The connection's time-outs: the waits the client holds on the game server and the rule that
// closes a connection when one runs out. Only what the player waits for counts, never quiet
// alone: a connection nobody waits on stays open however long it is silent.
//
// - The login road's wait, one per connection: opening the connection starts it (up to the
//   server's first answer); each request of the login road starts a new one in its place
//   (awaitAnswer); the answer it waited for ends it once handled whole (answerArrived). It runs
//   out when that answer has not been handled within the time-out.
// - The player's waits, client-wide (IMobileClient::beginPlayerWait, held by AnswerWait and the
//   busy overlay): a `forAnswer` wait runs out the time-out after it began (or after the
//   connection opened, when later), whatever came meanwhile; a `whileBusy` wait only once a
//   request sent has had no message back at all for the time-out (the stall rule).
// - No wait runs out while a received message is being handled. A player's wait that runs out
//   is confirmed on the main thread, after the companions of the answers already received (they
//   are queued before the confirmation): an answer in time that the main thread reaches late
//   still ends its wait.
// - A wait that runs out closes the connection: reported as failed until the server has accepted
//   a login on it, as lost after.
//
// Every time comes from the watch's clock, so tests move time by hand. The state is under one
// lock of the watch's own; a connection's other locks are taken before it, never after.

#include "net/IMobileClient.h"
#include "net/WatchClock.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace tavix {

class TimeOutWatch {
public:
    using Time = WatchClock::Time;
    static constexpr std::chrono::milliseconds defaultTimeout{15'000};

    // What a wait that ran out does to its connection.
    enum class RunOut {
        none,              // nothing ran out, or the connection closed meanwhile
        connectionFailed,  // before the server accepted a login on it
        connectionLost,    // after
        connectTimedOut,   // its connect time-out passed before its streams opened
    };

    struct Connection;  // one connection's waits (made by connectionOpened)

    explicit TimeOutWatch(std::shared_ptr<const WatchClock> clock = WatchClock::steady());
    TimeOutWatch(const TimeOutWatch&) = delete;
    TimeOutWatch& operator=(const TimeOutWatch&) = delete;

    // Login-road waits begun later take it; every player's wait is judged by the one in force.
    void setTimeout(std::chrono::milliseconds timeout);
    void setClock(std::shared_ptr<const WatchClock> clock);  // tests: before any connection or wait

    // A connection's life, from any of its threads.
    std::shared_ptr<Connection> connectionOpened();  // its login-road wait begun: up to the first answer
    void connectionClosed(Connection& connection);   // nothing runs out on it any more; its watch returns
    void requestSent(Connection& connection);        // owed an answer until a message is handled
    void handling(Connection& connection, bool inside);  // reader thread: inside a message's handler
    void messageHandled(Connection& connection);     // handled whole: nothing sent before is owed
    void loginAccepted(Connection& connection);      // its time-outs are lost connections from now
    // The connect time-out a caller asked for (none unless asked): from now until the streams
    // open; nullopt ends it.
    void setConnectTimeout(Connection& connection, std::optional<std::chrono::milliseconds> timeout);

    // The login road's wait (none: 0).
    void awaitAnswer(Connection& connection);        // a new one, in place of the one in force
    std::uint64_t answerAwaited(const Connection& connection) const;
    void answerArrived(Connection& connection, std::uint64_t wait);  // ends `wait` if still in force

    // The player's waits. Main thread.
    std::uint64_t beginPlayerWait(PlayerWait kind);
    void endPlayerWait(std::uint64_t wait);

    // The connection's watch thread: returns when the connection closes (none) or its login-road
    // wait runs out. When a player's wait has run out it calls confirmOnMainThread, once until
    // that confirmation has run; the call must only post confirmPlayerWait to the main thread.
    RunOut watch(Connection& connection, const std::function<void()>& confirmOnMainThread);
    // Main thread, posted by the watch: whether a player's wait still has run out, now that the
    // answers received before have been handled.
    RunOut confirmPlayerWait(Connection& connection);

private:
    struct PlayerWaitEntry {
        Time since;
        PlayerWait kind;
    };
    std::optional<Time> playerDeadline(const Connection& connection) const;  // the lock held
    RunOut runOutOf(const Connection& connection) const;                     // the lock held

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::shared_ptr<const WatchClock> clock_;
    std::chrono::milliseconds timeout_ = defaultTimeout;
    std::uint64_t waits_ = 0;                                // numbers every wait
    std::map<std::uint64_t, PlayerWaitEntry> playerWaits_;   // the player's open waits

public:
    // The part of this class's interface that only the tests use.
    std::size_t playerWaits() const;
};

}  // namespace tavix
