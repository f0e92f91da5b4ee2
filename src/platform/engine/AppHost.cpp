#include "platform/engine/AppHost.h"

#include "platform/engine/Director.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/RenderImpl.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/OffMain.h"
#include "platform/foundation/Subprocess.h"
#include "platform/foundation/TerminationSignals.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace tavix::platform {
namespace {

constexpr int kMouseTouchId = 0;

int keyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyReturn;
        case SDLK_BACKSPACE: return KeyBackspace;
        case SDLK_TAB: return KeyTab;
        case SDLK_ESCAPE: return KeyEscape;
        case SDLK_LEFT: return KeyLeft;
        case SDLK_RIGHT: return KeyRight;
        case SDLK_UP: return KeyUp;
        case SDLK_DOWN: return KeyDown;
        case SDLK_DELETE: return KeyDelete;
        case SDLK_HOME: return KeyHome;
        case SDLK_END: return KeyEnd;
        default: return KeyUnknown;
    }
}

int keyModifiers(Uint16 mod) {
    int modifiers = 0;
    if (mod & KMOD_SHIFT) modifiers |= ModifierShift;
    if (mod & KMOD_CTRL) modifiers |= ModifierCtrl;
    if (mod & KMOD_ALT) modifiers |= ModifierAlt;
    return modifiers;
}

// Finger ids are 64-bit; the director's touches are small ints (the mouse is 0).
int fingerId(SDL_FingerID id) { return int(1 + (static_cast<std::uint64_t>(id) % 100000)); }

// Fingers on a trackpad are not on the screen: their points are the pad's, so they are no
// touches; the pad's pinch comes as a gesture instead. An unknown device counts as a screen.
bool onTheScreen(SDL_TouchID device) {
    const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
    return type != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE && type != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

// The distance a trackpad pinch's fingers must change by (a share of the pad's diagonal) to be
// a step: less is a turn or a tremble.
constexpr float kPinchStep = 0.002f;
// The wheel notches one step of a trackpad's pinch turns: about a third of a notch, so that the
// pad zooms at the pace of a finger pinch, not of the wheel's visible notches.
constexpr float kPinchNotches = 0.3f;

// Where the pointer is, in view points.
Point pointer(detail::Renderer& renderer) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return renderer.windowToView(float(x), float(y));
}

// The desktop's quit. The life-cycle's termination notice comes with it (posted to the main
// queue as the event is pushed), and may run before the loop sees the event: an event pushed while
// SDL_PollEvent goes through a round comes only in the next round.
void pushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// The window's close (its close button, the desktop's close key): quits as the desktop's quit
// does, unless `closing` answers that the application asks the player first. The quit is watched
// from here on as a signal's is: ended when it has not ended within its bound.
void closeWindow(const std::function<bool()>& closing) {
    if (closing && !closing()) return;
    TerminationSignals::windowClosed();
    pushQuit();
}

// The left mouse button as touch 0. SDL tells of its press and release only while the window
// may see them: once another window has the keyboard, SDL stops holding the pointer for the
// window, and a release beyond its edge never comes; SDL then also keeps the button down, drops
// the next press on the window as one it has seen, and tells of that press's release. So a
// touch down ends where the pointer was last seen as soon as the window has neither the keyboard
// nor the pointer: nothing more of the button can reach it, however quickly it is let go and
// pressed again out there, and however slow the frames. While the window lacks only one of them,
// the touch follows the button's real state, asked each round before the events (a release the
// window gets is among them): let go, the touch ends where it last was. A drag out of the window
// and back keeps its touch while the window has the keyboard. While SDL keeps a press whose touch
// has ended, the real state is asked each round too: until it is seen let go, the release SDL
// tells of is that press's own and does nothing; after, SDL's press on the window is one it
// drops: the button seen held again with the pointer inside since it was let go begins a touch
// where the pointer is, and a release SDL tells of with no touch down is a click there (as is one
// of a press SDL never told of at all). A press never waits for a release: with the touch still
// down, it ends the touch first.
class MouseTouch {
public:
    explicit MouseTouch(std::function<bool()> buttonHeld) : buttonHeld_(std::move(buttonHeld)) {}

    void roundStarts() {
        heldAtStart_.reset();
        insideSinceStart_ = pointerInside_;
        if (down_ ? !(keyboard_ && pointerInside_) : sdlHolds_) heldAtStart_ = buttonHeld_();
    }
    void window(Director& director, Uint8 event) {
        switch (event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: keyboard_ = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                keyboard_ = false;
                endOutOfSight(director);
                break;
            case SDL_WINDOWEVENT_ENTER: pointerInside_ = true; break;
            case SDL_WINDOWEVENT_LEAVE:
                pointerInside_ = insideSinceStart_ = letGoInside_ = false;
                endOutOfSight(director);
                break;
            default: break;
        }
    }
    void pressed(Director& director, Point at) {
        if (down_) end(director);
        at_ = at;
        sdlHolds_ = true;
        letGo_ = letGoInside_ = false;
        heldAtStart_.reset();  // this touch is newer than what the round's start saw
        begin(director);
    }
    void moved(Director& director, Point at) {
        at_ = at;
        if (down_) director.touchesMoved({{kMouseTouchId, at_}});
    }
    void released(Director& director, Point at) {
        at_ = at;
        // With no touch down, the release of a press SDL did not tell of is a click; that of the
        // press whose touch ended out of sight is not.
        if (!down_ && (!sdlHolds_ || letGo_)) begin(director);
        sdlHolds_ = letGo_ = letGoInside_ = false;
        heldAtStart_.reset();
        if (down_) end(director);
    }
    void roundEnds(Director& director) {
        if (!heldAtStart_) return;  // not asked, or older than a press or release told of since
        if (down_) {
            if (*heldAtStart_) return;
            consoleDebug("Mouse: the button was let go where the window did not see it; its touch ends where it was");
            end(director);
        } else if (!sdlHolds_) {
            return;
        } else if (*heldAtStart_) {
            if (letGoInside_ && pointerInside_) {
                consoleDebug("Mouse: a press SDL did not tell of begins a touch where the pointer is");
                begin(director);
            }
            return;
        }
        letGo_ = true;  // the press SDL keeps is over
        if (insideSinceStart_) letGoInside_ = true;
    }

private:
    // The window has neither the keyboard nor the pointer: a touch down ends where it was.
    void endOutOfSight(Director& director) {
        if (!down_ || keyboard_ || pointerInside_) return;
        consoleDebug("Mouse: the window has lost both the keyboard and the pointer; the touch ends where it was last seen");
        end(director);
    }
    void begin(Director& director) {
        down_ = true;
        director.touchesBegan({{kMouseTouchId, at_}});
    }
    void end(Director& director) {
        down_ = false;
        director.touchesEnded({{kMouseTouchId, at_}});
    }

    std::function<bool()> buttonHeld_;  // the button's real state, wherever the pointer is
    bool down_ = false;                 // the touch is down
    bool sdlHolds_ = false;             // SDL's last word on the button was its press
    bool letGo_ = false;                // that press was seen let go since
    bool letGoInside_ = false;          // ... with the pointer inside, which has not left since
    Point at_;                          // where the pointer was last seen, in view points
    bool keyboard_ = true;              // the window has the keyboard
    bool pointerInside_ = true;         // the pointer is over the window
    bool insideSinceStart_ = true;      // the pointer has been over the window since the round started
    std::optional<bool> heldAtStart_;   // the button's real state as the round started, when asked
};

bool realLeftButtonHeld() { return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; }

// Returns false when the application should quit. `exposed` is set when the window asks for its
// picture again (uncovered or resized). What has arrived on the main queue runs first
// (Director::runArrivals): the round's input acts on it (a release in the round in which the
// server's end of the turn came finds that turn over, a tap after a scene was asked for meets
// that scene), and a quit among it ends the round before its input.
bool pumpEvents(Director& director, MouseTouch& mouse, const std::function<bool()>& closing, bool* exposed = nullptr) {
    director.runArrivals();
    if (director.isEnding()) return false;
    auto* renderer = director.renderer();
    SDL_Event e;
    bool keepGoing = true;
    // Fingers that move in one round of events move together, so a pinch reaches the layers
    // as one set of two moved touches. Any other event first delivers the moves before it.
    std::vector<std::pair<int, Point>> moved;
    const auto deliverMoves = [&] {
        if (moved.empty()) return;
        director.touchesMoved(moved);
        moved.clear();
    };
    mouse.roundStarts();
    while (SDL_PollEvent(&e)) {
        if (e.type != SDL_FINGERMOTION) deliverMoves();
        switch (e.type) {
            case SDL_QUIT: keepGoing = false; break;
            case SDL_WINDOWEVENT:
                if (exposed && (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                    *exposed = true;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeWindow(closing);
                mouse.window(director, e.window.event);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    const Point at = renderer->windowToView(float(e.button.x), float(e.button.y));
                    if (e.type == SDL_MOUSEBUTTONDOWN) mouse.pressed(director, at);
                    else mouse.released(director, at);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    mouse.moved(director, renderer->windowToView(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                Point notches{e.wheel.preciseX, e.wheel.preciseY};
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                const bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
                director.wheel(renderer->windowToView(float(e.wheel.mouseX), float(e.wheel.mouseY)), notches, ctrl);
                break;
            }
            case SDL_MULTIGESTURE:
                // A trackpad's two-finger pinch: Ctrl+wheel about the pointer, a share of a notch a step.
                if (e.mgesture.numFingers == 2 && !onTheScreen(e.mgesture.touchId) && std::fabs(e.mgesture.dDist) > kPinchStep)
                    director.wheel(pointer(*renderer), {0, e.mgesture.dDist > 0 ? kPinchNotches : -kPinchNotches}, true);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!onTheScreen(e.tfinger.touchId)) break;
                Point view{e.tfinger.x * kScreenWidth, e.tfinger.y * kScreenHeight};
                int w = 0, h = 0;
                if (SDL_GetWindowSize(renderer->window(), &w, &h), w > 0)
                    view = renderer->windowToView(e.tfinger.x * float(w), e.tfinger.y * float(h));
                const int id = fingerId(e.tfinger.fingerId);
                if (e.type == SDL_FINGERMOTION) {
                    const auto same = std::find_if(moved.begin(), moved.end(), [id](const auto& m) { return m.first == id; });
                    if (same != moved.end()) same->second = view;  // a finger's later move in the round wins
                    else moved.emplace_back(id, view);
                } else if (e.type == SDL_FINGERDOWN) {
                    director.touchesBegan({{id, view}});
                } else {
                    director.touchesEnded({{id, view}});
                }
                break;
            }
            case SDL_TEXTINPUT: director.textInput(e.text.text); break;
            case SDL_TEXTEDITING: director.textEditing(e.edit.text, e.edit.start); break;
            case SDL_KEYDOWN:
                if (int k = keyCode(e.key.keysym.sym); k != KeyUnknown) director.keyDown(k | keyModifiers(e.key.keysym.mod));
                break;
            default: break;
        }
    }
    deliverMoves();
    mouse.roundEnds(director);
    return keepGoing;
}

std::shared_ptr<Scene> placeholder() { return Scene::create(); }

// While the animation is stopped the loop sleeps in SDL's wait for events; a post to the main
// queue (or its wake) from any thread ends the sleep with an event of its own, pushed at most
// once per wait.
std::atomic<bool> waitingForEvents{false};
Uint32 wakeEventType = 0;

void wakeTheLoop() {
    if (!waitingForEvents.exchange(false)) return;
    SDL_Event wake{};
    wake.type = wakeEventType;
    SDL_PushEvent(&wake);
}

// Sleeps until an event comes, the main queue is posted to, a termination signal arrives, or the
// next thing on a clock is due.
void waitWhileStopped(const Director& director) {
    waitingForEvents = true;
    if (MainQueue::pending() == 0 && !TerminationSignals::received()) {
        const double seconds = director.secondsUntilDue();
        if (seconds >= double(std::numeric_limits<int>::max()) / 1000.0)
            SDL_WaitEvent(nullptr);
        else if (const int ms = int(std::ceil(seconds * 1000.0)); ms > 0)
            SDL_WaitEventTimeout(nullptr, ms);
    }
    waitingForEvents = false;
}

// The quit's waits for others, counted from its start (the signal's moment; else the window
// loop's end): the jobs given to a line before it (the reminder's hand-over to the desktop's
// scheduler), then every other job, which has at least a moment after the lines to end once told.
// They end well within the quit signal's bound (TerminationSignals, 5 s), and leave the rest of
// the quit (SDL's end, the program's exit) its time: the quit ends within about 3 s even when the
// desktop's scheduler does not answer.
constexpr auto kLinesAtTheQuit = std::chrono::milliseconds(2000);
constexpr auto kJobsAtTheQuit = std::chrono::milliseconds(2500);
constexpr auto kJobsAfterTheLines = std::chrono::milliseconds(500);

// The quit, once the window loop has ended and the main queue has been drained: every job is told
// to stop (a download in flight is cut), the window and the renderer close, nothing more runs on
// the main thread, the lines run what they were given (the reminder's hand-over), the programs
// still running are stopped, and every job's thread ends and is joined within a bound.
void endJobs(Director& director, std::chrono::steady_clock::time_point quitStart) {
    OffMain::stop();
    Http::stopAll();
    director.end();  // the window and SDL close only now, after the loop
    MainQueue::shutdown();  // a job waiting on the main thread is let go; what jobs hand over is dropped
    if (!OffMain::awaitLines(quitStart + kLinesAtTheQuit)) {
        const auto waited = std::chrono::steady_clock::now() - quitStart;
        consoleWarning("The quit: the lines had not run what they were given " +
                       std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()) +
                       " ms after it began, and are given up");
    }
    Subprocess::stopAll();  // what the programs still running would answer no longer matters
    OffMain::awaitAll(std::max(quitStart + kJobsAtTheQuit, std::chrono::steady_clock::now() + kJobsAfterTheLines));
}

}  // namespace

std::string AppHost::usage() {
    return "usage: tavix [--headless] [--frames N] [--screenshot PATH] [--script FILE] [--window WxH]\n"
           "  --headless         draw offscreen with the software renderer (also TAVIX_HEADLESS=1)\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot PATH  write the last frame to a PNG file\n"
           "  --script FILE      play an input script (wait, tap, drag, type, key, wheel, screenshot,\n"
           "                     until, down, move, up, close)\n"
           "  --window WxH       the window's size in pixels, headless too (the game keeps its\n"
           "                     shape in the middle)\n"
           "TAVIX_VERBOSE=1 in the environment shows the debug lines on the console too (each message\n"
           "sent and received, and more); warnings always show.\n";
}

std::optional<AppOptions> AppHost::parseArguments(const std::vector<std::string>& args, std::string* error) {
    AppOptions o;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            std::string v;
            if (!value(v)) return fail("--frames needs a number");
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.frames);
            if (ec != std::errc() || p != v.data() + v.size() || o.frames < 1) return fail("--frames needs a number above 0");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return fail("--screenshot needs a file path");
        } else if (a == "--script") {
            if (!value(o.script)) return fail("--script needs a file path");
        } else if (a == "--window") {
            std::string v;
            const auto cross = value(v) ? v.find('x') : std::string::npos;
            const auto number = [](std::string_view text, int& out) {
                auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
                return ec == std::errc() && p == text.data() + text.size() && out >= 1 && out <= 16384;
            };
            if (cross == std::string::npos || !number(std::string_view(v).substr(0, cross), o.windowWidth) ||
                !number(std::string_view(v).substr(cross + 1), o.windowHeight))
                return fail("--window needs a size such as 960x640");
        } else {
            return fail("unknown option: " + a);
        }
    }
    return o;
}

int AppHost::run(const AppOptions& options, const FirstScene& firstScene) {
    // The termination signals are noted from here on: the game's, set as the program starts, or
    // the run's own when nothing set them before (the tests'). SDL's own handlers are off: they
    // make a signal a quit event only while SDL's event system is up and pumped.
    TerminationSignals signals;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A click on the window while another one has the keyboard brings it forward and acts, as a
    // click does on the desktop (SDL drops that press otherwise, and its release with it).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    std::optional<InputScriptPlayer> player;
    if (!options.script.empty()) {
        std::string error;
        auto commands = InputScript::load(options.script, &error);
        if (!commands) {
            consoleWarning("Input script: " + error);
            return 2;
        }
        // Beyond what the application counts, until waits for the pictures read off the main
        // thread so far to be shown: a screenshot after it finds them in place.
        SettledCheck settled = [appSettled = options.clientSettled] {
            return TextureCache::readsInFlight() == 0 && (!appSettled || appSettled());
        };
        player.emplace(std::move(*commands), options.clientLog, std::move(settled));
    }
    auto& director = Director::instance();
    DirectorOptions d;
    d.headless = options.headless;
    if (options.windowWidth > 0 && options.windowHeight > 0) {
        d.windowWidth = options.windowWidth;
        d.windowHeight = options.windowHeight;
        d.sizeGiven = true;
    }
    // The start, step by step: a quit noted meanwhile ends it at its next step (no window, no
    // first scene, or no frame: the loop below quits at its first round). The application's
    // first scene asks between its own steps too, and comes back empty when it went no further.
    if (!TerminationSignals::received() && !director.start(d) && !TerminationSignals::received()) return 1;
    std::shared_ptr<Scene> scene;
    if (!TerminationSignals::received() && firstScene) scene = firstScene();
    if (director.isStarted()) director.runWithScene(scene ? scene : placeholder());

    const bool headless = director.isHeadless();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double pending = 0;
    int frames = 0;
    int exitCode = 0;
    if (wakeEventType == 0) wakeEventType = SDL_RegisterEvents(1);
    MouseTouch mouse(options.mouseButtonHeld ? options.mouseButtonHeld : realLeftButtonHeld);
    MainQueue::setWakeHook(wakeTheLoop);
    // The loop ends once the game is terminating, whichever comes first: the quit event, or the
    // termination notice that came with it (its director's end waits for the loop to stop).
    director.windowLoopStarted();
    while (!director.isEnding()) {
        if (TerminationSignals::received()) {
            pushQuit();  // its termination notice runs after the loop
            break;
        }
        if (!director.isAnimating()) {
            // Stopped: no frames. The queue, the timers and the views get the time that passed;
            // a window that asks for its picture gets the last one again.
            waitWhileStopped(director);
            bool exposed = false;
            if (!pumpEvents(director, mouse, options.windowClosing, &exposed)) break;
            const Uint64 now = SDL_GetPerformanceCounter();
            director.idle(double(now - last) / double(frequency));
            last = now;
            pending = 0;
            if (exposed && !director.isAnimating() && !director.isEnding()) director.render();
            continue;
        }
        if (!pumpEvents(director, mouse, options.windowClosing)) break;
        int steps = 1;
        if (!headless) {
            // Fixed steps of 1/60 s caught up with the wall clock (at most 4 per drawing).
            Uint64 now = SDL_GetPerformanceCounter();
            if (director.takeNextDeltaTimeZero()) last = now;  // the time since the last frame counts as none
            pending += double(now - last) / double(frequency);
            last = now;
            steps = std::min(4, int(pending / kFrameStep));
            if (steps == 0) {
                SDL_Delay(1);
                continue;
            }
            pending -= steps * kFrameStep;
            if (pending > kFrameStep) pending = 0;  // far behind: drop the rest
        }
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        if (player) {
            player->beforeFrame(director);
            if (player->failure()) {
                consoleWarning("Input script: " + *player->failure());
                exitCode = 3;
                break;
            }
        }
        const bool held = player && player->holdsGameTime();
        if (held) {
            director.holdFrame();  // the client settles for an until's line; the game waits with it
        } else {
            for (int i = 0; i < steps && !director.isEnding(); ++i) director.tick();  // headless: exactly one step a frame
        }
        // Stopped, ended or quit (a signal: the loop quits at its next round) during this frame's
        // step: not drawn.
        if (!director.isAnimating() || director.isEnding() || TerminationSignals::received()) continue;
        director.render();
        ++frames;
        if (held) {
            SDL_Delay(1);  // what it waits for runs on other threads: leave the machine to them
        } else if (headless && player && player->awaitingClock()) {
            // An until whose frames are spent waits for another thread or process alone: frames
            // at their real pace, leaving the machine to the others. Before that, frames go as
            // fast as the work allows (InputScript.h).
            const double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(frequency);
            if (spent < kFrameStep) SDL_Delay(Uint32((kFrameStep - spent) * 1000.0));
        }
        if (options.frames > 0 && frames >= options.frames) break;
        if (options.frames <= 0 && headless && (!player || player->finished())) break;
    }
    const auto quitStart = TerminationSignals::quitStart().value_or(std::chrono::steady_clock::now());
    director.windowLoopEnded();
    TerminationSignals::stopWaking();
    MainQueue::setWakeHook(nullptr);
    // (a run quit before its window opened has no frame to keep)
    if (!options.screenshot.empty() && director.isStarted() && !director.saveScreenshot(options.screenshot)) exitCode = 1;
    // What the last events posted still runs: the termination notice, and the close's background
    // notice, which gives the come-back reminder's hand-over to the desktop's scheduler.
    MainQueue::drain();
    if (player && player->failedScreenshots() > 0) exitCode = 1;
    endJobs(director, quitStart);
    SDL_Quit();
    return exitCode;
}

}  // namespace tavix::platform
