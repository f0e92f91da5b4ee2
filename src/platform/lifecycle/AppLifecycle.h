#pragma once
// The application's life-cycle events on the desktop: the window minimised or hidden (resign
// active, then background) and restored or shown again (foreground, then become active), memory
// running short (the system's low-memory event, or available memory below a twentieth of the
// total, checked every few seconds), and termination (the window closed or the process told to
// end; delivered as the window loop ends, after the background unless the game is there already:
// its window goes). A window that only gives the keyboard to another one is still on the screen
// and stays active. The listener is called on the main thread. Install once the director has
// started.

#include <cstdint>

namespace tavix::platform {

class AppLifecycleListener {
public:
    virtual ~AppLifecycleListener() = default;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidReceiveMemoryWarning() {}
    virtual void applicationWillTerminate() {}
    virtual void applicationSignificantTimeChange() {}  // no desktop event delivers it: the frame clock is monotonic
};

class AppLifecycle {
public:
    static void install(AppLifecycleListener* listener);  // not owned; nullptr stops the events
    static bool memoryIsShort(std::uint64_t availableBytes, std::uint64_t totalBytes);  // the rule of the check
};

}  // namespace tavix::platform
