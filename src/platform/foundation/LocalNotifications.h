#pragma once
// Local notifications: reminders the game schedules for later. They are recorded here; while
// the game runs, a due one is shown by the desktop when a notification service exists (the
// `notify-send` program), and silently dropped otherwise: nothing fails without one. A
// repeating one then moves on to its next date. The application's badge number is kept too.
//
// With the desktop's scheduler in use (useDesktopScheduler, at start-up), a notification due
// later is also handed to the user's service manager as a transient timer that runs the
// notifier with the text as its argument (`systemd-run --user`, no shell), so that it shows
// after the game has quit; the game then leaves the showing to that timer. A notification with
// an alert action offers it there, as the action that starts the game (DesktopReminder, which
// the timer then runs); the running game shows its own without it. cancelAll stops those
// timers too, also the ones an earlier run left. Where the service manager does not answer, the
// notification stays with the running game alone, as above.
// The scheduler's commands run off the main thread, one after the other in the order they were
// issued (a stop issued after a hand-over never overtakes it: an OffMain::Line); their answers come
// back through the main queue. The programs are Subprocesses: the game's quit stops those still
// running, once the commands issued before it (the hand-over as the game closes) have run, each
// within its bound. Until its hand-over has answered, a notification is shown by neither the game
// nor, as far as the game knows, the desktop: a check meanwhile leaves it for the next.
// Main thread.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavix::platform {

struct LocalNotification {
    std::chrono::system_clock::time_point fireDate;
    std::string alertBody;
    std::string alertAction;                          // the label of the action that starts the game; empty: none
    bool sound = true;                                // the desktop's message sound (a sound-name hint)
    int badgeNumber = 0;                              // the application's badge when shown
    std::optional<std::chrono::seconds> repeatInterval;  // nullopt: once
    std::map<std::string, std::string> userInfo;      // kept with it, for whoever reads it
    bool handedToDesktop = false;                     // a timer of the desktop's scheduler shows it
};

class LocalNotifications {
public:
    using Presenter = std::function<void(const LocalNotification&)>;
    // Runs a program with these arguments (the first is the program, looked up on the PATH; no
    // shell); true when it ran and succeeded.
    using CommandRunner = std::function<bool(const std::vector<std::string>& arguments)>;

    static void schedule(LocalNotification notification);
    static void cancelAll();
    static void setBadgeNumber(int number);
    static void deliverDue(std::chrono::system_clock::time_point now);  // shows those due (checked every minute)
    // Hands notifications to the desktop's scheduler through `runner` (runCommand; tests put in
    // their own), which runs off the main thread. Empty: none (the default).
    static void useDesktopScheduler(CommandRunner runner);
    static bool runCommand(const std::vector<std::string>& arguments);  // waits for the program, at most 5 s

    // The part of this class's interface that only the tests use.
    static std::vector<LocalNotification> pending();
    static int badgeNumber();
    static void setPresenter(Presenter presenter);    // tests: see what is shown; empty: the desktop's service
    static bool settled();                            // every scheduler command issued has answered
    static void reset();                              // tests: nothing pending, badge 0, desktop presenter,
                                                      // no desktop scheduler (the commands issued have run)
};

}  // namespace tavix::platform
