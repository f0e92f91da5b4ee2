/*
 * Sets up the shared room list for the game channel: the constructor only passes a Manner to
 * RoomListScreen, whose code does the work, and scene() wraps the screen.
 */
#include "rooms/RoomScreen.h"

#include "platform/engine/Layer.h"

namespace tavix::rooms {

std::shared_ptr<platform::Scene> RoomScreen::scene() { return ScreenLayer::scene<RoomScreen>(); }

RoomScreen::RoomScreen()
    : RoomListScreen({.waitingRoom = ScreenScenes::Kind::WaitingScreen,
                      .requestsListAtOnce = false,
                      .joinsCreatedRoom = false,
                      .resendsCreatePassword = true,
                      .leavesLobbyWithSwitch = false,
                      .titleKey = "MAINSCREEN_ARENA"}) {}

}  // namespace tavix::rooms
