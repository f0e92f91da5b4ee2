/*
 * Registers a scene function for each of four screen kinds, so that code such as RoomListScreen
 * can name a kind without including its class; no scene is made here.
 */
#include "rooms/RoomScreens.h"

#include "core/ScreenScenes.h"
#include "rooms/RoomBossScreen.h"
#include "rooms/RoomScreen.h"
#include "rooms/WaitingBossScreen.h"
#include "rooms/WaitingScreen.h"

namespace tavix::rooms {

void RoomScreens::install() {
    ScreenScenes::install(ScreenScenes::Kind::RoomScreen, RoomScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::RoomBossScreen, RoomBossScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::WaitingScreen, WaitingScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::WaitingBossScreen, WaitingBossScreen::scene);
}

}  // namespace tavix::rooms
