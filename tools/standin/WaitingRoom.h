#pragma once
// The stand-in's waiting rooms (WaitingRoom.cpp): the requests of a player at a table and the
// computer players, who act on the world's clock. What other areas and the tests need of it.

#include "net/Message.h"
#include "standin/Lobby.h"
#include "support/TableMessages.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavix::standin::waiting_room {

// A map of the world (tools/world/world.json): its list entry, kind (0 normal, 1 boss), size in
// points and layers.
struct WorldMap {
    testing::table::MapEntry entry;
    std::int32_t kind = 0, width = 0, height = 0;
    std::vector<testing::table::Layer> layers;
};
const WorldMap* worldMap(std::int32_t id);  // nullptr for a map the world does not hold

// The table's battle is over (Battle.cpp): the winners win some stone, everyone seated hears the
// finish, and nobody is ready for the next one yet. In the boss channel the players are team 0
// and the bosses team 1.
void battleOver(std::int32_t channel, lobby::Table& at, std::int8_t winningTeam);

// The profile answer ("SC_USER_INFO") of a player seated at a table, a computer player or an
// account; nullopt for anyone else (the social world knows its own players).
std::optional<Message> profileOf(std::int32_t playerId);
void reset();  // tests: every table's life forgotten

}  // namespace tavix::standin::waiting_room
