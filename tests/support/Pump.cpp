/*
 * Each wait is a polling loop on the calling thread that drains the main queue, runs the run loop
 * and then tests a condition, with a steady clock for the deadline. Emptying the texture cache
 * differs: it drops queued work and sleeps until more is pending.
 */
#include "support/Pump.h"

#include "platform/engine/Texture.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/RunLoop.h"

#include <thread>

namespace tavix::testing {

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        platform::MainQueue::drain();
        platform::RunLoop::main().runMode(platform::RunLoop::defaultMode);
        // Tested before the deadline, so even a zero time-out gives one full pass.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void pumpFor(std::chrono::milliseconds duration) {
    pumpUntil([] { return false; }, duration);
}

bool pumpUntilPicturesShown(std::chrono::milliseconds timeout) {
    return pumpUntil([] { return platform::TextureCache::readsInFlight() == 0; }, timeout);
}

bool emptyTextureCache(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool ended = false;
    for (;;) {
        platform::MainQueue::reset();  // a read's count ends with its hand-over, run or dropped
        ended = platform::TextureCache::readsInFlight() == 0;
        // A read may hand over after the reset, so each arrival leads to another reset and count.
        if (ended || !platform::MainQueue::waitForPending(1, deadline)) break;
    }
    platform::TextureCache::removeAllTextures();
    return ended;
}

}  // namespace tavix::testing
