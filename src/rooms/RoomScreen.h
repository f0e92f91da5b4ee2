#pragma once
// The room list of the game channel. It asks for the list only once the player chooses to see
// it; a room it creates is joined by the server, after which it sends the room's password
// again; a join opens the waiting room. Main thread.

#include "rooms/RoomListScreen.h"

#include <memory>

namespace tavix::platform {
class Scene;
}

namespace tavix::rooms {

class RoomScreen final : public RoomListScreen {
public:
    static std::shared_ptr<platform::Scene> scene();
    RoomScreen();
};

}  // namespace tavix::rooms
