#pragma once
// The stand-in's battles (Battle.cpp): a table's battle from its start to its end, played on
// the table's map with the project's own physics, so every shot it reports flies and carves on
// the client exactly as it did here.
//
// The start places one fighter per seat (and, in the boss channel, a boss on the far side, after
// the stage's story) and names the first shooter; once every player seated there has reported
// that he has loaded (as a server does, the first turn's clock starts then; a client reports
// after its player has read the stage's story), the turns go round the two sides in turn. A
// player who never reports is waited for kLoadingAtMost. A computer fighter thinks a
// moment, walks a few steps toward the nearest enemy (walked here with the walking physics),
// then fires: it searches the launch that lands nearest to that enemy, a little off, works the
// flight out under the turn's wind, carves the crater and deals the blast's damage. A player's
// turn ends with his shot or when its time runs out; his walk is told to the others as he
// reports it. After the replay's time the next turn comes with every fighter's place, hit
// points, strength and the new wind. The battle is over when one side has no fighter left (or
// after a long while, the side with more hit points wins); a player who gets up is out.
//
// A player's shot request gives an angle in whole degrees (counter-clockwise from the right)
// and a power, which launches at kSpeedPerPower points per second per unit of power.

#include "net/requests/BattleRequests.h"
#include "standin/Lobby.h"
#include "standin/World.h"

#include <chrono>
#include <cstdint>

namespace tavix::standin::battle {

constexpr float kSpeedPerPower = 420;
constexpr std::int32_t kTurnSeconds = 20;  // a turn's time, as the start message tells it
// Longer than a client holds its report while its player reads a boss stage's story, with room
// for the loading itself.
constexpr auto kLoadingAtMost = std::chrono::seconds(BattleRequests::kLongestStoryReading + 15);

// Starts the table's battle: its fighters and the start message to everyone seated there.
void start(std::int32_t channel, lobby::Table& at);
// A spell the session's player uses in his own turn: its strength comes off his fighter, it
// cools for `cooldown` of his turns, and everyone seated hears the use. False (nothing happens)
// outside his turn, without the strength, or while that spell still cools.
bool useSpell(const Session& session, std::int32_t itemId, std::int32_t strengthCost, std::int32_t cooldown);
bool running(std::int32_t channel, std::int32_t number);
void reset();  // tests: every battle forgotten

}  // namespace tavix::standin::battle
