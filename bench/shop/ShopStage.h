#pragma once
// The shop's benchmarks' stage: the director started with `options` (headless, or a window on
// SDL's offscreen video driver), the overlay window, the bundle's layout and a signed-in player
// of level 15, a boy.

#include "core/GameResources.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "platform/engine/Director.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Window.h"

#include <cstdlib>

namespace tavix::bench {

// False when the director could not start.
inline bool startTheShopsStage(const platform::DirectorOptions& options) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::MainQueue::reset();
    const bool ready = platform::Director::instance().start(options);
    platform::ui::Window::install();
    platform::Paths::setBundle(TAVIX_BUNDLE_DIR);
    GameResources::reset();
    UIController::setMyInfo(nullptr);
    UIController::myInfo()->level().setLv(15);
    UIController::myInfo()->userProfile().setGender(1);
    return ready;
}

}  // namespace tavix::bench
