#pragma once
// The main-thread queue: work posted from any thread runs on the main thread, in order,
// when the director drains the queue once per frame.

#include "platform/foundation/Trackable.h"

#include <chrono>
#include <functional>
#include <thread>

namespace tavix::platform {

class MainQueue {
public:
    using Task = std::function<void()>;

    static void post(Task task);                 // runs later on the main thread; never blocks
    static void post(LifeGuard owner, Task task);  // the same, dropped unrun if the owner has gone by then
    static void postAndWait(Task task);          // runs on the main thread, returns when it has run
                                                 // (runs at once when called on the main thread)
    static std::size_t drain();                  // main thread: runs what is queued; returns the count
    // Main thread: runs tasks as they are posted, and the main run loop's default mode, until
    // done() holds, asked after each drain; it sleeps between, woken by a post, wake() or the
    // run loop's next fire time (whoever makes done() true calls wake() unless a post follows).
    // False when `until` passes first. done() must not post.
    static bool drainUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point until);
    static std::size_t pending();                // tasks queued, not yet run (a postAndWait caller is waiting)
    static bool isMainThread();                  // true on the thread that owns the queue
    static void wake();                          // wakes drainUntil to ask again, and a postAndWait
                                                 // caller whose queue was shut down
    // Called (on the posting thread) after each post and each wake(): the window loop's way to
    // end its wait for events while the animation is stopped. Null: none.
    static void setWakeHook(void (*hook)());
    static void shutdown();                      // drops pending tasks and releases every waiter
    static void reset();                         // tests: empty queue, current thread becomes main

    // The part of this class's interface that only the tests use.
    // Waits, running nothing, until `count` tasks are queued (woken by each post); false when
    // `until` passes first. For tests that must see work arrive before the main thread runs it.
    static bool waitForPending(std::size_t count, std::chrono::steady_clock::time_point until);
    static void bindToCurrentThread();           // the calling thread becomes the main thread
};

}  // namespace tavix::platform
