/*
 * Sets the shared room-list screen up for boss rooms through a `Manner` value and, on leaving,
 * drops the sheet's frames and its texture before the base class's own exit.
 */
#include "rooms/RoomBossScreen.h"

#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"

namespace tavix::rooms {

std::shared_ptr<platform::Scene> RoomBossScreen::scene() { return ScreenLayer::scene<RoomBossScreen>(); }

// `leavesLobbyWithSwitch` moves the leave-lobby request from `closeRoomScreen` to
// `updateMainScene`.
RoomBossScreen::RoomBossScreen()
    : RoomListScreen({.waitingRoom = ScreenScenes::Kind::WaitingBossScreen,
                      .requestsListAtOnce = true,
                      .joinsCreatedRoom = true,
                      .resendsCreatePassword = false,
                      .leavesLobbyWithSwitch = true,
                      .titleKey = "MAINSCREEN_BOSS"}) {}

void RoomBossScreen::onExit() {
    platform::SpriteFrameCache::removeSpriteFramesFromFile(kSheet);
    platform::TextureCache::removeTextureForKey(kSheetTexture);
    RoomListScreen::onExit();
}

}  // namespace tavix::rooms
