#pragma once
// The stand-in's waiting rooms (WaitingRoom.cpp): the requests of a player at a table and the
// computer players, who act on the world's clock. What other areas and the tests need of it.

namespace tavix::standin::waiting_room {

void reset();  // tests: every table's life forgotten

}  // namespace tavix::standin::waiting_room
