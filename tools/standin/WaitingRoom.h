#pragma once
// The stand-in's waiting rooms (WaitingRoom.cpp): the requests of a player at a table and the
// computer players, who act on the world's clock. What other areas and the tests need of it.

#include "net/Message.h"

#include <cstdint>
#include <optional>

namespace tavix::standin::waiting_room {

// The profile answer ("SC_USER_INFO") of a player seated at a table, a computer player or an
// account; nullopt for anyone else (the social world knows its own players).
std::optional<Message> profileOf(std::int32_t playerId);
void reset();  // tests: every table's life forgotten

}  // namespace tavix::standin::waiting_room
