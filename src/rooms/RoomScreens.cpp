#include "rooms/RoomScreens.h"

#include "core/ScreenScenes.h"
#include "rooms/RoomBossScreen.h"
#include "rooms/RoomScreen.h"
#include "rooms/WaitingRoomStandIn.h"

namespace tavix::rooms {

void RoomScreens::install() {
    ScreenScenes::install(ScreenScenes::Kind::RoomScreen, RoomScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::RoomBossScreen, RoomBossScreen::scene);
    for (auto kind : {ScreenScenes::Kind::WaitingScreen, ScreenScenes::Kind::WaitingBossScreen})
        if (!ScreenScenes::has(kind)) ScreenScenes::install(kind, WaitingRoomStandIn::scene);
}

}  // namespace tavix::rooms
