/*
 * Keeps the deadlines of one or more connections and decides when one has run out. Network and
 * main threads change the state under lock_ and notify changed_ where a deadline may have moved;
 * watch then wakes and works everything out afresh. Login-road and connect deadlines end watch
 * directly, whereas a player's deadline makes it post a confirmation and go on waiting.
 * confirmPlayerWait then judges that deadline again and gives the result to its own caller.
 */
#include "net/TimeOutWatch.h"

#include <algorithm>

namespace tavix {

// One connection's waits, under the watch's lock.
struct TimeOutWatch::Connection {
    Time opened;                   // when the connection was opened
    std::uint64_t wait = 0;        // the login road's wait in force (0: none) ...
    Time deadline;                 // ... and when it runs out
    std::optional<Time> owedSince; // the first request sent since the last message handled
    // While set, this also caps how long watch sleeps, and its passing is reported before any
    // other time-out.
    std::optional<Time> connectDeadline;  // the connect time-out, while the streams open
    bool handling = false;         // the reader is inside a handler
    bool confirming = false;       // a player's wait that ran out is being confirmed on the main thread
    bool signedIn = false;         // the server accepted a login on it
    bool closed = false;
};

TimeOutWatch::TimeOutWatch(std::shared_ptr<const WatchClock> clock) : clock_(std::move(clock)) {}

void TimeOutWatch::setTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard guard(lock_);
    timeout_ = timeout;
}

void TimeOutWatch::setClock(std::shared_ptr<const WatchClock> clock) {
    {
        std::lock_guard guard(lock_);
        // A null clock falls back to the steady one, so clock_ can be used without a check after
        // this call.
        clock_ = clock ? std::move(clock) : WatchClock::steady();
    }
    changed_.notify_all();
}

std::shared_ptr<TimeOutWatch::Connection> TimeOutWatch::connectionOpened() {
    auto connection = std::make_shared<Connection>();
    {
        std::lock_guard guard(lock_);
        connection->opened = clock_->now();
        // Numbers are incremented before use, so the first is 1 and 0 stays free to mean no wait.
        // Player waits draw from the same counter.
        connection->wait = ++waits_;
        connection->deadline = connection->opened + timeout_;
    }
    changed_.notify_all();
    return connection;
}

void TimeOutWatch::connectionClosed(Connection& connection) {
    {
        std::lock_guard guard(lock_);
        connection.closed = true;
    }
    changed_.notify_all();
}

void TimeOutWatch::requestSent(Connection& connection) {
    {
        std::lock_guard guard(lock_);
        // Only the first unanswered request sets the time. With requests at 0 s and 10 s and a 15
        // s time-out, the stall falls due at 15 s, not 25 s.
        if (!connection.owedSince) connection.owedSince = clock_->now();
    }
    changed_.notify_all();
}

void TimeOutWatch::handling(Connection& connection, bool inside) {
    {
        std::lock_guard guard(lock_);
        connection.handling = inside;
    }
    changed_.notify_all();
}

void TimeOutWatch::messageHandled(Connection& connection) {
    {
        std::lock_guard guard(lock_);
        connection.owedSince.reset();
    }
    changed_.notify_all();
}

void TimeOutWatch::loginAccepted(Connection& connection) {
    // No notify is needed: this moves no deadline, it only changes which result runOutOf gives.
    std::lock_guard guard(lock_);
    connection.signedIn = true;
}

void TimeOutWatch::setConnectTimeout(Connection& connection, std::optional<std::chrono::milliseconds> timeout) {
    {
        std::lock_guard guard(lock_);
        connection.connectDeadline.reset();
        if (timeout) connection.connectDeadline = clock_->now() + *timeout;
    }
    changed_.notify_all();
}

void TimeOutWatch::awaitAnswer(Connection& connection) {
    {
        std::lock_guard guard(lock_);
        connection.wait = ++waits_;
        connection.deadline = clock_->now() + timeout_;
    }
    changed_.notify_all();
}

std::uint64_t TimeOutWatch::answerAwaited(const Connection& connection) const {
    std::lock_guard guard(lock_);
    return connection.wait;
}

void TimeOutWatch::answerArrived(Connection& connection, std::uint64_t wait) {
    if (wait == 0) return;
    {
        std::lock_guard guard(lock_);
        // The number guards a newer wait. If 5 was read from answerAwaited and awaitAnswer has
        // since begun 6, ending 5 leaves 6 running.
        if (connection.wait == wait) connection.wait = 0;
    }
    changed_.notify_all();
}

std::uint64_t TimeOutWatch::beginPlayerWait(PlayerWait kind) {
    std::uint64_t number;
    {
        std::lock_guard guard(lock_);
        number = ++waits_;
        playerWaits_[number] = {clock_->now(), kind};
    }
    changed_.notify_all();
    return number;
}

void TimeOutWatch::endPlayerWait(std::uint64_t wait) {
    {
        std::lock_guard guard(lock_);
        playerWaits_.erase(wait);
    }
    changed_.notify_all();
}

// Finds the earliest deadline among the open player waits, or none. With a 15 s time-out, a
// forAnswer wait begun at 3 s on a connection opened at 5 s is due at 20 s. A whileBusy wait begun
// at 10 s with a request owed since 4 s is due at 25 s; with nothing owed it has no deadline.
std::optional<TimeOutWatch::Time> TimeOutWatch::playerDeadline(const Connection& connection) const {
    std::optional<Time> earliest;
    for (const auto& [number, entry] : playerWaits_) {
        std::optional<Time> from;
        if (entry.kind == PlayerWait::forAnswer)
            from = std::max(entry.since, connection.opened);
        else if (connection.owedSince)
            from = std::max(entry.since, *connection.owedSince);
        if (from && (!earliest || *from + timeout_ < *earliest)) earliest = *from + timeout_;
    }
    return earliest;
}

TimeOutWatch::RunOut TimeOutWatch::runOutOf(const Connection& connection) const {
    return connection.signedIn ? RunOut::connectionLost : RunOut::connectionFailed;
}

TimeOutWatch::RunOut TimeOutWatch::watch(Connection& connection, const std::function<void()>& confirmOnMainThread) {
    std::unique_lock guard(lock_);
    while (!connection.closed) {
        // Waiting releases the lock, so setClock may replace clock_ meanwhile; this copy keeps the
        // clock in use alive.
        const std::shared_ptr<const WatchClock> clock = clock_;  // kept while it is waited on
        const Time now = clock->now();
        if (connection.connectDeadline && *connection.connectDeadline <= now) return RunOut::connectTimedOut;
        std::optional<Time> road;
        if (connection.wait != 0) road = connection.deadline;
        if (connection.connectDeadline && (!road || *connection.connectDeadline < *road))
            road = connection.connectDeadline;  // not passed (above): it only wakes the watch in time
        const std::optional<Time> player = playerDeadline(connection);
        // With no deadline at all, sleep until some change is notified.
        if (!road && !player) {
            clock->waitUntil(changed_, guard, std::nullopt);
            continue;
        }
        const Time due = road && player ? std::min(*road, *player) : road ? *road : *player;
        if (now < due) {
            clock->waitUntil(changed_, guard, due);
            continue;
        }
        // The due time has already passed, so waiting for it would return at once and spin.
        // handling notifies when the handler is left, and the deadlines are then judged again.
        if (connection.handling) {  // the answer may be the one being handled
            clock->waitUntil(changed_, guard, std::nullopt);
            continue;
        }
        // The login road is judged before the player's waits and needs no confirmation.
        if (road && *road <= now) return runOutOf(connection);
        if (!connection.confirming) {
            // Set before the call so that later wake-ups do not post again. The call runs with
            // lock_ held, so running confirmPlayerWait directly inside it would lock the same
            // mutex twice.
            connection.confirming = true;
            confirmOnMainThread();
        }
        clock->waitUntil(changed_, guard, road);  // the login road's own deadline is kept meanwhile
    }
    return RunOut::none;
}

TimeOutWatch::RunOut TimeOutWatch::confirmPlayerWait(Connection& connection) {
    RunOut runOut = RunOut::none;
    {
        std::lock_guard guard(lock_);
        // Cleared whatever the outcome, so that watch can post again if a wait is still overdue.
        connection.confirming = false;
        // The deadline is worked out anew: an answer handled since the post has cleared owedSince,
        // and a wait ended since is gone from the map.
        const std::optional<Time> due = playerDeadline(connection);
        if (!connection.closed && !connection.handling && due && *due <= clock_->now()) runOut = runOutOf(connection);
    }
    changed_.notify_all();
    return runOut;
}

// The part of this class's interface that only the tests use.

std::size_t TimeOutWatch::playerWaits() const {
    std::lock_guard guard(lock_);
    return playerWaits_.size();
}

}  // namespace tavix
