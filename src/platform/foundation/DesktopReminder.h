#pragma once
// A reminder the desktop's timer shows after the game has quit, with its action "Open" that
// starts the game. The notifier (notify-send) prints the name of the action the player chose,
// so the timer does not run it alone: it runs the game's own program as
//     tavix --reminder GAME-PID NOTIFIER ARGUMENTS...
// (command), which runs the notifier with its arguments (no shell), waits for the player, and
// when "open" was chosen becomes the game: the same program, with no arguments, in the
// surroundings the timer was given (surroundings: the display, the data and bundle folders, the
// working folder). The action is left out, and the notification shown without it, where the
// notifier offers none (its --help names no --action) and while the game that scheduled the
// reminder still runs (there is nothing to start). A notification closed without a choice ends
// the reminder there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::platform {

class DesktopReminder {
public:
    static constexpr const char* kOption = "--reminder";
    static constexpr const char* kOpen = "open";  // the action's name, as the notifier prints it

    // The notifier's option that offers the action under `label`.
    static std::string actionOption(std::string_view label);
    // The command line the timer runs for `notifier` (a notifier's program and arguments, the
    // action among them): this program as the reminder of this run of the game; `notifier`
    // without its action when this program cannot be named.
    static std::vector<std::string> command(std::vector<std::string> notifier);
    // The timer's settings (systemd-run options) that give the game it starts this run's
    // surroundings: the variables among DISPLAY, WAYLAND_DISPLAY, XAUTHORITY, XDG_DATA_HOME,
    // PULSE_SERVER, TAVIX_ROOT and TAVIX_BUNDLE that are set, and the working folder.
    static std::vector<std::string> surroundings();
    // Shows the notification (the action left out as above) and waits until it is closed; true
    // when the player chose "open". `gamePid` is the game that scheduled it.
    static bool show(int gamePid, std::vector<std::string> notifier);
    // The program's arguments after its name: a reminder's (kOption first) is shown, and when
    // "open" is chosen the program becomes the game; answers the exit code then. nullopt when
    // the arguments are not a reminder's.
    static std::optional<int> runIfAsked(const std::vector<std::string>& arguments);
};

}  // namespace tavix::platform
