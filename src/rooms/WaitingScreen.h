#pragma once
// The waiting room of a table of the game channel: two teams of two, team changes, the bet.
// All of it is WaitingRoom's; this is its kind. Main thread.

#include "rooms/WaitingRoom.h"

#include <memory>

namespace tavix::platform {
class Scene;
}

namespace tavix::rooms {

class WaitingScreen final : public WaitingRoom {
public:
    static std::shared_ptr<platform::Scene> scene();
    WaitingScreen() : WaitingRoom(Manner{false}) {}
};

}  // namespace tavix::rooms
