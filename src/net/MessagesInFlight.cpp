#include "net/MessagesInFlight.h"

#include "platform/foundation/MainQueue.h"

namespace tavix {

std::atomic<int>& MessagesInFlight::count() {
    static std::atomic<int> inFlight{0};
    return inFlight;
}

// Why no window remains, for a line the caller read from the log before calling:
// - its scope was entered before the line was written, so the count read here includes it
//   unless the scope has ended;
// - a scope ends only after its companion was posted to the main queue, so a count of none
//   means the companion is in the queue or has run; the queue is read after the count for
//   that reason (read first, it could miss a companion posted between the two reads);
// - only the main thread drains the queue, and it is the caller, so an empty queue means the
//   companion has run.
// A message arriving meanwhile makes the answer false a little longer, never true too early.
bool MessagesInFlight::settled() {
    return count().load() == 0 && platform::MainQueue::pending() == 0;
}

}  // namespace tavix
