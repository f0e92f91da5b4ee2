#pragma once
// Runs the client: opens the window (or runs headless), shows the first scene that the
// application supplies, turns mouse (buttons and wheel), touch, trackpad pinch, keyboard and text
// events into the director's input, plays an input script, and runs frames until the window
// closes (unless the application asks first, AppOptions::windowClosing), the desktop asks it to
// quit, or the frame budget is spent.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix::platform {

class Scene;

struct AppOptions {
    bool headless = false;
    int frames = -1;          // stop after this many frames (-1: no limit)
    std::string screenshot;   // written after the last frame
    std::string script;       // input script file
    int windowWidth = 0;      // --window: the window's size in pixels, headless too (0: the default)
    int windowHeight = 0;
    std::string clientLog;    // the log the script's until reads (the application sets it)
    std::function<bool()> clientSettled;  // until's settled check (the application sets it; none: settled),
                                          // to which the run adds the pictures being read
    // The window's close (its close button, Alt+F4): true to quit at once, false when the
    // application asks the player instead and goes on (none: quit).
    std::function<bool()> windowClosing;
    // Whether the left mouse button is held, wherever the pointer is (none: as the desktop says,
    // SDL_GetGlobalMouseState). Asked while a release or a press may not reach the window (a touch
    // down while it lacks the keyboard or the pointer; SDL keeping a press whose touch has
    // ended); the tests set it, as a headless window has no mouse.
    std::function<bool()> mouseButtonHeld;
    bool help = false;
};

class AppHost {
public:
    using FirstScene = std::function<std::shared_ptr<Scene>()>;

    // Reads --headless, --frames N, --screenshot PATH, --script FILE, --window WxH, --help. Nothing (and
    // `error` set) on an unknown option or a bad value.
    static std::optional<AppOptions> parseArguments(const std::vector<std::string>& args, std::string* error);
    static std::string usage();

    // Returns the process exit code. Headless without --frames runs until the script ends
    // (one frame when there is no script). A termination signal (TerminationSignals) ends it as
    // the desktop's quit does; one noted before the window loop runs ends the start at its next
    // step (the window opened, the first scene made), and the loop quits before its first frame.
    // At its end every job is told to stop and waited for
    // (OffMain), after the lines' jobs the programs still running are stopped (Subprocess), and
    // the main queue is shut: nothing runs on the main thread after.
    static int run(const AppOptions& options, const FirstScene& firstScene);
};

}  // namespace tavix::platform
