#pragma once
// The waiting room of a table of the boss channel: up to four players side by side without
// teams; the owner may start alone; the losers of a boss battle go back to the town. All of it
// is WaitingRoom's; this is its kind. Main thread.

#include "rooms/WaitingRoom.h"

#include <memory>

namespace tavix::platform {
class Scene;
}

namespace tavix::rooms {

class WaitingBossScreen final : public WaitingRoom {
public:
    static std::shared_ptr<platform::Scene> scene();
    WaitingBossScreen() : WaitingRoom(Manner{true}) {}
};

}  // namespace tavix::rooms
