#pragma once
// The stand-in's lobby: the tables of the game channel and the boss channel, joining them (a
// table in battle, a full one or a wrong password is refused), creating a table, quick play,
// a table's password, leaving, and the boss gate's passport check. Each channel starts with a
// few tables where players wait: one in battle, one with the password "moon", two with a bet.
// The player is invited into a table on request: each board-list request of a channel that
// comes a moment after the previous one of the same visit (the refresh button) brings an
// invitation, in turn to the table with a password and to an open one.
// The lobby list of the load chain names the two channels below.

#include "standin/World.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace tavix::standin::lobby {

constexpr std::int32_t kGameChannel = 1;
constexpr std::int32_t kBossChannel = 2;
constexpr const char* kTablePassword = "moon";  // the password of the seeded tables that have one

// Tests: the clock the refresh rule reads, and a fresh lobby.
using Clock = std::function<std::chrono::steady_clock::time_point()>;
void setClock(Clock clock);  // empty: the steady clock
void reset();

}  // namespace tavix::standin::lobby
