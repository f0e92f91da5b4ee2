#pragma once
// The room list of the boss channel, the game channel's twin. It asks for the list as soon as
// it is built, whatever the player then chooses; it joins a room it created itself (with an
// empty password: the password went with the creation); a join opens the boss waiting room.
// It lets the room list's sprite sheet go when it goes. Main thread.

#include "rooms/RoomListScreen.h"

#include <memory>

namespace tavix::platform {
class Scene;
}

namespace tavix::rooms {

class RoomBossScreen final : public RoomListScreen {
public:
    static constexpr const char* kSheet = "roomScr.plist";
    static constexpr const char* kSheetTexture = "roomScr.pvr.ccz";

    static std::shared_ptr<platform::Scene> scene();
    RoomBossScreen();
    void onExit() override;
};

}  // namespace tavix::rooms
