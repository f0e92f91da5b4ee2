#include "platform/lifecycle/AppLifecycle.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Timers.h"

#include <SDL.h>

#include <sstream>
#include <string>

namespace tavix::platform {
namespace {

constexpr double kMemoryCheckSeconds = 5.0;

struct State {
    AppLifecycleListener* listener = nullptr;
    bool watching = false;
    bool inBackground = false;
    bool memoryWasShort = false;
    std::uint64_t memoryTimer = 0;
};

State& state() {
    static State instance;
    return instance;
}

enum class Event { Resign, Active, Background, Foreground, MemoryWarning, Terminate };

void deliver(Event event) {
    auto* listener = state().listener;
    if (listener == nullptr) return;
    switch (event) {
        case Event::Resign: listener->applicationWillResignActive(); break;
        case Event::Active: listener->applicationDidBecomeActive(); break;
        case Event::Background: listener->applicationDidEnterBackground(); break;
        case Event::Foreground: listener->applicationWillEnterForeground(); break;
        case Event::MemoryWarning: listener->applicationDidReceiveMemoryWarning(); break;
        case Event::Terminate: listener->applicationWillTerminate(); break;
    }
}

// Events may be pushed from any thread: hand them to the main thread in order.
void post(Event event) {
    MainQueue::post([event] { deliver(event); });
}

int watch(void*, SDL_Event* e) {
    auto& s = state();
    switch (e->type) {
        case SDL_WINDOWEVENT:
            switch (e->window.event) {
                // A window without the keyboard is still on the screen and keeps playing (its
                // sound too): only leaving the screen makes the game inactive, and coming back
                // active again.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    if (!s.inBackground) {
                        s.inBackground = true;
                        post(Event::Resign);
                        post(Event::Background);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (s.inBackground) {
                        s.inBackground = false;
                        post(Event::Foreground);
                        post(Event::Active);
                    }
                    break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: post(Event::Resign); break;
        case SDL_APP_DIDENTERBACKGROUND: post(Event::Background); break;
        case SDL_APP_WILLENTERFOREGROUND: post(Event::Foreground); break;
        case SDL_APP_DIDENTERFOREGROUND: post(Event::Active); break;
        case SDL_APP_LOWMEMORY: post(Event::MemoryWarning); break;
        case SDL_APP_TERMINATING:
        case SDL_QUIT:  // the desktop's quit: the window closed, or a signal to end
            // The game leaves the screen as it ends (its window goes): in the background first,
            // so that the come-back reminder is handed to the desktop before the quit.
            if (!s.inBackground) {
                s.inBackground = true;
                post(Event::Background);
            }
            post(Event::Terminate);
            break;
        default: break;
    }
    return 0;
}

// MemAvailable and MemTotal of /proc/meminfo, in bytes; false when unreadable.
bool readMemory(std::uint64_t& available, std::uint64_t& total) {
    const auto text = Files::read("/proc/meminfo");
    if (!text) return false;
    std::istringstream lines(*text);
    std::string name;
    std::uint64_t kilobytes = 0;
    std::string unit;
    available = total = 0;
    while (lines >> name >> kilobytes) {
        std::getline(lines, unit);
        if (name == "MemTotal:") total = kilobytes * 1024;
        if (name == "MemAvailable:") available = kilobytes * 1024;
    }
    return total != 0 && available != 0;
}

void checkMemory() {
    std::uint64_t available = 0;
    std::uint64_t total = 0;
    if (!readMemory(available, total)) return;
    auto& s = state();
    const bool isShort = AppLifecycle::memoryIsShort(available, total);
    if (isShort && !s.memoryWasShort) deliver(Event::MemoryWarning);  // once per shortage
    s.memoryWasShort = isShort;
}

}  // namespace

bool AppLifecycle::memoryIsShort(std::uint64_t availableBytes, std::uint64_t totalBytes) {
    return totalBytes != 0 && availableBytes < totalBytes / 20;
}

void AppLifecycle::install(AppLifecycleListener* listener) {
    auto& s = state();
    s.listener = listener;
    if (listener != nullptr && !s.watching) {
        SDL_AddEventWatch(watch, nullptr);
        s.watching = true;
        s.inBackground = false;  // a run starts on the screen
        s.memoryTimer = Timers::every(kMemoryCheckSeconds, checkMemory);
    } else if (listener == nullptr && s.watching) {
        SDL_DelEventWatch(watch, nullptr);
        s.watching = false;
        Timers::cancel(s.memoryTimer);
        s.memoryTimer = 0;
    }
}

}  // namespace tavix::platform
