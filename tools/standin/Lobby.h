#pragma once
// The stand-in's lobby: the tables of the game channel and the boss channel, joining them (a
// table in battle, a full one or a wrong password is refused), creating a table, quick play,
// a table's password, leaving, and the boss gate's passport check. Each channel starts with a
// few tables where players wait: one in battle, one with the password "moon", two with a bet.
// The player is invited into a table on request: each board-list request of a channel that
// comes a moment after the previous one of the same visit (the refresh button) brings an
// invitation, in turn to the table with a password and to an open one.
// The lobby list of the load chain names the two channels below.
//
// Whoever sits down or gets up at a table is told to everyone else seated there (a join, or a
// departure with the table's owner then), and everyone gets the table's teams anew. What goes on
// at a table while the players wait (the waiting room's requests and the computer players) is
// the waiting room's area (WaitingRoom.cpp), which works on the tables through this header.

#include "standin/World.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavix::standin::lobby {

constexpr std::int8_t kInRoom = 104;  // the command of what is said inside a table
constexpr std::int32_t kGameChannel = 1;
constexpr std::int32_t kBossChannel = 2;
constexpr const char* kTablePassword = "moon";  // the password of the seeded tables that have one
constexpr std::int32_t kNoPlayer = -1;
constexpr std::int32_t kFirstWorldPlayer = 9001;  // the computer players' ids start here

// Someone at a table: a player of the world (id 9001 and up) or a logged-in account.
struct Seat {
    std::int32_t id = kNoPlayer;
    std::string name;
    std::int64_t stone = 0;
    std::int64_t gold = 0;
    std::int8_t gender = 1;
    std::string avatar = "1";
    std::int32_t level = 1;
    bool ready = false;
    std::int8_t team = 0;
    bool computer() const { return id >= kFirstWorldPlayer; }
};

struct Table {
    std::int32_t number = 0;
    std::string name;
    std::string vietnameseName;  // a seeded table's name in Vietnamese; empty for one a player chose
    std::string password;
    std::int32_t seats = 4;
    std::int32_t mapId = 1;
    bool playing = false;
    std::int8_t betType = 0;  // 1 gold, 0 stone
    std::int32_t betMoney = 0;
    std::int32_t ownerId = kNoPlayer;
    std::vector<Seat> players;
    bool madeByPlayer = false;  // goes when its last player leaves
};

// The table of that number in the channel; nullptr when there is none.
Table* findTable(std::int32_t channel, std::int32_t number);
// The seat of a player at any table of either channel; nullptr when he sits nowhere.
const Seat* seatOfPlayer(std::int32_t playerId);
// The table a session sits at, and its channel; nullptr when it sits nowhere.
Table* tableOf(const Session& session, std::int32_t* channel = nullptr);
// The tables where a connected player sits, with their channels.
std::vector<std::pair<std::int32_t, Table*>> seatedTables();
// Every session seated at the table (the world's live sessions).
std::vector<Session*> sessionsAt(std::int32_t channel, const Table& table);
// Sends the message to every session seated at the table but `except` (a connection number).
void tell(std::int32_t channel, const Table& table, const Message& message, int except = 0);
// The same with a message made for each session in its own language (`Speaking`): one that
// carries the world's or the stand-in's own words.
void tellEach(std::int32_t channel, const Table& table, const std::function<Message()>& make, int except = 0);
// The table's name in the language being spoken.
const std::string& shownName(const Table& table);
// The table's teams, stone and gold as the team information message carries them.
Message teams(std::int32_t channel, const Table& table);
// A computer player sits down at the table (in the team with fewer players); everyone seated is
// told. False when the table is full.
bool addComputerPlayer(std::int32_t channel, Table& table, Seat seat);
// Someone gets up (a computer player leaving, a kicked player): the table's owner passes to the
// next player, everyone left is told; a session seated there no longer sits anywhere.
void removePlayer(std::int32_t channel, Table& table, std::int32_t playerId);

// Tests: a fresh lobby.
void reset();

}  // namespace tavix::standin::lobby
