#pragma once
// Waiting in tests that run on the main thread: drains the main queue, and runs the main run
// loop's default mode, until a condition holds.

#include <chrono>
#include <functional>

namespace tavix::testing {

// The time-out of a wait for a condition: a safety net for a broken test, never a measure. It is
// generous so that a slow or busy machine never fails a test that works.
inline constexpr std::chrono::seconds kConditionTimeout{60};

// Drains the main queue until done() is true; false on time-out.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kConditionTimeout);

// Drains the main queue for a while (to see that nothing more arrives).
void pumpFor(std::chrono::milliseconds duration);

// Drains the main queue until every picture asked for so far that is read off the main thread
// has been handed over and shown (platform::TextureCache::readsInFlight); false on time-out.
bool pumpUntilPicturesShown(std::chrono::milliseconds timeout = kConditionTimeout);

// Empties the texture cache once every picture read still under way has ended, dropping unrun
// what the reads hand over (the main queue is emptied meanwhile): a picture one test asked for
// lands in no later test's cache. For a fixture's start and end; false on time-out (the cache
// is emptied all the same).
bool emptyTextureCache(std::chrono::milliseconds timeout = kConditionTimeout);

}  // namespace tavix::testing
