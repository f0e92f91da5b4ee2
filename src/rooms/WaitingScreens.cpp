/*
 * Both scene factories hand their own screen type to ScreenLayer::scene, so the two waiting rooms
 * are built the same way.
 */
#include "rooms/WaitingBossScreen.h"
#include "rooms/WaitingScreen.h"

namespace tavix::rooms {

std::shared_ptr<platform::Scene> WaitingScreen::scene() { return ScreenLayer::scene<WaitingScreen>(); }

std::shared_ptr<platform::Scene> WaitingBossScreen::scene() { return ScreenLayer::scene<WaitingBossScreen>(); }

}  // namespace tavix::rooms
