#include "platform/foundation/LocalNotifications.h"

#include "platform/foundation/DesktopReminder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/OffMain.h"
#include "platform/foundation/Subprocess.h"
#include "platform/foundation/Timers.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace tavix::platform {
namespace {

constexpr double kCheckSeconds = 60.0;
constexpr int kCommandSeconds = 5;                       // the longest a scheduler command may take
constexpr const char* kUnitPrefix = "tavix-reminder-";   // the desktop timers' names begin so
constexpr const char* kSoundName = "message";            // the sound theme's "a message was received"

// A notification the game keeps, and where its hand-over to the desktop stands.
struct Entry {
    LocalNotification notification;
    std::uint64_t id = 0;
    bool handing = false;  // its hand-over has not answered yet: the game does not show it meanwhile
};

struct State {
    std::vector<Entry> pending;
    int badge = 0;
    LocalNotifications::Presenter presenter;
    std::uint64_t timer = 0;
    LocalNotifications::CommandRunner scheduler;  // the desktop's, when in use
    bool desktopMayHold = false;                  // timers of ours may wait there (handed over, or left by an earlier run)
    int handedOver = 0;                           // numbers this run's timers
    std::uint64_t lastId = 0;
    std::uint64_t era = 0;                        // moves on at each cancelAll and reset: older answers are stale
    int unanswered = 0;                           // commands whose answer has not come back
    std::shared_ptr<char> life = std::make_shared<char>(0);  // owns the commands' answers; a test's reset makes another
};

State& state() {
    static State instance;
    return instance;
}

// The scheduler's commands run one after the other on a thread of their own, in the order they
// were issued (a stop issued after a hand-over runs after it); the main thread never waits for
// them. Each one's answer comes back through the main queue.
OffMain::Line& desktopCommands() {
    static auto* commands = new OffMain::Line("The desktop's scheduler");  // never destroyed: its thread uses it to the end
    return *commands;
}

// Runs a command through the desktop's scheduler; `answered` gets its success on the main thread
// (a test's reset forgets the answers of the commands issued before it).
void runOnDesktop(std::vector<std::string> command, std::function<void(bool)> answered) {
    auto& s = state();
    ++s.unanswered;
    desktopCommands().run(
        LifeGuard(s.life), [runner = s.scheduler, command = std::move(command)] { return runner(command); },
        [answered = std::move(answered)](bool taken) {
            --state().unanswered;
            answered(taken);
        });
}

// The desktop's notification program, when there is one on the PATH.
std::optional<std::string> notifyProgram() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::string_view folders(path);
    while (!folders.empty()) {
        const auto end = folders.find(':');
        const auto folder = folders.substr(0, end);
        if (!folder.empty()) {
            const auto candidate = std::filesystem::path(std::string(folder)) / "notify-send";
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
        if (end == std::string_view::npos) break;
        folders.remove_prefix(end + 1);
    }
    return std::nullopt;
}

// The notifier's arguments for a notification: the text stays one argument, never an option. A
// notification with its sound asks the desktop for the sound theme's generic message sound; one
// with an alert action, when `withAction`, offers it (DesktopReminder: choosing it starts the game).
std::vector<std::string> notifierArguments(const std::string& program, const LocalNotification& notification,
                                           bool withAction) {
    std::vector<std::string> arguments = {program, "--app-name=tavix"};
    if (notification.sound) arguments.push_back(std::string("--hint=string:sound-name:") + kSoundName);
    if (withAction && !notification.alertAction.empty())
        arguments.push_back(DesktopReminder::actionOption(notification.alertAction));
    arguments.insert(arguments.end(), {"--", "tavix", notification.alertBody});
    return arguments;
}

// Hands the text to notify-send as separate arguments (no shell), without waiting for it.
void showOnDesktop(const LocalNotification& notification) {
    static const auto program = notifyProgram();
    if (!program) return;
    // the game is there already: no action to start it
    auto notifier = Subprocess::start(notifierArguments(*program, notification, false), {});
    if (!notifier) {
        consoleWarning("Notification: cannot start " + *program);
        return;
    }
    OffMain::run("The notifier", [notifier = std::move(*notifier)]() mutable { notifier.finish(); });
}

void ensureChecking() {
    auto& s = state();
    if (s.timer != 0) return;
    s.timer = Timers::every(kCheckSeconds, [] { LocalNotifications::deliverDue(std::chrono::system_clock::now()); });
}

// "2025-06-01 12:00:00 UTC": the calendar time the service manager reads.
std::string calendarTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// Asks the user's service manager for a timer that shows the entry's notification at its date
// (and again after each repeat interval, counted from the last showing); true when asked. Its
// answer marks the entry handed over, or leaves it to the game.
bool handToDesktop(const Entry& entry) {
    auto& s = state();
    const LocalNotification& notification = entry.notification;
    const auto notifier = notifyProgram();
    if (!notifier) return false;  // nothing the timer could show it with
    std::vector<std::string> command = {
        "systemd-run", "--user", "--quiet",
        "--unit=" + std::string(kUnitPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++s.handedOver),
        "--on-calendar=" + calendarTime(notification.fireDate),
    };
    if (notification.repeatInterval && notification.repeatInterval->count() > 0)
        command.push_back("--on-unit-active=" + std::to_string(notification.repeatInterval->count()) + "s");
    command.push_back("--timer-property=AccuracySec=1min");
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr)
        command.push_back("--setenv=DBUS_SESSION_BUS_ADDRESS");  // the notifier's bus: ours
    std::vector<std::string> shows = notifierArguments(*notifier, notification, true);
    if (!notification.alertAction.empty()) {
        // Its action starts the game: the game's own program shows it, given this run's surroundings.
        for (auto& setting : DesktopReminder::surroundings()) command.push_back(std::move(setting));
        shows = DesktopReminder::command(std::move(shows));
    }
    for (auto& argument : shows) command.push_back(std::move(argument));
    runOnDesktop(std::move(command), [id = entry.id, era = s.era](bool taken) {
        auto& now = state();
        if (era != now.era) return;  // cancelled (or reset) since: a stop issued after it has run after it
        if (taken) now.desktopMayHold = true;
        for (auto& pending : now.pending) {
            if (pending.id != id) continue;
            pending.handing = false;
            pending.notification.handedToDesktop = taken;
        }
    });
    return true;
}

}  // namespace

void LocalNotifications::schedule(LocalNotification notification) {
    auto& s = state();
    notification.handedToDesktop = false;  // until the desktop's scheduler says it took it
    Entry entry{std::move(notification), ++s.lastId};
    entry.handing =
        s.scheduler && entry.notification.fireDate > std::chrono::system_clock::now() && handToDesktop(entry);
    s.pending.push_back(std::move(entry));
    ensureChecking();
}

void LocalNotifications::cancelAll() {
    auto& s = state();
    const bool mayHold = s.desktopMayHold || std::ranges::any_of(s.pending, &Entry::handing);  // or one under way
    s.pending.clear();
    ++s.era;
    if (!s.scheduler || !mayHold) return;
    runOnDesktop({"systemctl", "--user", "stop", std::string(kUnitPrefix) + "*.timer"}, [](bool) {});
    s.desktopMayHold = false;
}

void LocalNotifications::setBadgeNumber(int number) { state().badge = number; }

void LocalNotifications::deliverDue(std::chrono::system_clock::time_point now) {
    auto& s = state();
    std::vector<LocalNotification> due;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        LocalNotification& notification = it->notification;
        if (notification.fireDate > now || it->handing) {  // a hand-over under way: the next check knows who shows it
            ++it;
            continue;
        }
        due.push_back(notification);
        if (notification.repeatInterval && notification.repeatInterval->count() > 0) {
            const auto interval =
                std::chrono::duration_cast<std::chrono::system_clock::duration>(*notification.repeatInterval);
            notification.fireDate += ((now - notification.fireDate) / interval + 1) * interval;  // the next date after now
            ++it;
        } else {
            it = s.pending.erase(it);
        }
    }
    for (const auto& notification : due) {
        if (notification.badgeNumber != 0) s.badge = notification.badgeNumber;
        if (notification.handedToDesktop) continue;  // its timer shows it
        if (s.presenter)
            s.presenter(notification);
        else
            showOnDesktop(notification);
    }
}

void LocalNotifications::useDesktopScheduler(CommandRunner runner) {
    auto& s = state();
    s.scheduler = std::move(runner);
    s.desktopMayHold = bool(s.scheduler);  // an earlier run may have left timers
}

bool LocalNotifications::runCommand(const std::vector<std::string>& arguments) {
    auto command = Subprocess::start(arguments, {.quiet = true});
    if (!command) return false;
    if (!command->awaitEnd(std::chrono::steady_clock::now() + std::chrono::seconds(kCommandSeconds))) {
        command->stop();  // a service manager that hangs: given up
        command->finish();
        consoleWarning("Notification: " + arguments[0] + " did not answer in time");
        return false;
    }
    return command->finish();
}

// The part of this class's interface that only the tests use.

std::vector<LocalNotification> LocalNotifications::pending() {
    std::vector<LocalNotification> notifications;
    for (const auto& entry : state().pending) notifications.push_back(entry.notification);
    return notifications;
}

int LocalNotifications::badgeNumber() { return state().badge; }

void LocalNotifications::setPresenter(Presenter presenter) { state().presenter = std::move(presenter); }

bool LocalNotifications::settled() { return state().unanswered == 0; }

void LocalNotifications::reset() {
    desktopCommands().waitUntilIdle();  // no runner of the test before runs on
    auto& s = state();
    s.pending.clear();
    s.badge = 0;
    s.presenter = nullptr;
    s.scheduler = nullptr;
    s.desktopMayHold = false;
    ++s.era;
    s.unanswered = 0;
    s.life = std::make_shared<char>(0);
    if (s.timer != 0) Timers::cancel(s.timer);
    s.timer = 0;
}

}  // namespace tavix::platform
