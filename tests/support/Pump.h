#pragma once
// Waiting in tests that run on the main thread: drains the main queue until a condition holds.

#include <chrono>
#include <functional>

namespace tavix::testing {

// Drains the main queue until done() is true; false on time-out.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Drains the main queue for a while (to see that nothing more arrives).
void pumpFor(std::chrono::milliseconds duration);

}  // namespace tavix::testing
