#include "platform/foundation/LocalNotifications.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Timers.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <thread>

extern char** environ;

namespace tavix::platform {
namespace {

constexpr double kCheckSeconds = 60.0;
constexpr int kCommandSeconds = 5;                       // the longest a scheduler command may take
constexpr const char* kUnitPrefix = "tavix-reminder-";   // the desktop timers' names begin so
constexpr const char* kSoundName = "message";            // the sound theme's "a message was received"

struct State {
    std::vector<LocalNotification> pending;
    int badge = 0;
    LocalNotifications::Presenter presenter;
    std::uint64_t timer = 0;
    LocalNotifications::CommandRunner scheduler;  // the desktop's, when in use
    bool desktopMayHold = false;                  // timers of ours may wait there (handed over, or left by an earlier run)
    int handedOver = 0;                           // numbers this run's timers
};

State& state() {
    static State instance;
    return instance;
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
// notification with its sound asks the desktop for the sound theme's generic message sound.
std::vector<std::string> notifierArguments(const std::string& program, const LocalNotification& notification) {
    std::vector<std::string> arguments = {program, "--app-name=tavix"};
    if (notification.sound) arguments.push_back(std::string("--hint=string:sound-name:") + kSoundName);
    arguments.insert(arguments.end(), {"--", "tavix", notification.alertBody});
    return arguments;
}

// Hands the text to notify-send as separate arguments (no shell), without waiting for it.
void showOnDesktop(const LocalNotification& notification) {
    static const auto program = notifyProgram();
    if (!program) return;
    std::vector<std::string> args = notifierArguments(*program, notification);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program->c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        consoleWarning("Notification: cannot start " + *program);
        return;
    }
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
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

// Asks the user's service manager for a timer that shows the notification at its date (and
// again after each repeat interval, counted from the last showing); true when it took it.
bool handToDesktop(const LocalNotification& notification) {
    auto& s = state();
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
    for (auto& argument : notifierArguments(*notifier, notification)) command.push_back(std::move(argument));
    if (!s.scheduler(command)) return false;
    s.desktopMayHold = true;
    return true;
}

}  // namespace

void LocalNotifications::schedule(LocalNotification notification) {
    auto& s = state();
    notification.handedToDesktop =
        s.scheduler && notification.fireDate > std::chrono::system_clock::now() && handToDesktop(notification);
    s.pending.push_back(std::move(notification));
    ensureChecking();
}

std::vector<LocalNotification> LocalNotifications::pending() { return state().pending; }

void LocalNotifications::cancelAll() {
    auto& s = state();
    s.pending.clear();
    if (!s.scheduler || !s.desktopMayHold) return;
    s.scheduler({"systemctl", "--user", "stop", std::string(kUnitPrefix) + "*.timer"});
    s.desktopMayHold = false;
}

void LocalNotifications::setBadgeNumber(int number) { state().badge = number; }
int LocalNotifications::badgeNumber() { return state().badge; }

void LocalNotifications::deliverDue(std::chrono::system_clock::time_point now) {
    auto& s = state();
    std::vector<LocalNotification> due;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (it->fireDate > now) {
            ++it;
            continue;
        }
        due.push_back(*it);
        if (it->repeatInterval && it->repeatInterval->count() > 0) {
            const auto interval = std::chrono::duration_cast<std::chrono::system_clock::duration>(*it->repeatInterval);
            it->fireDate += ((now - it->fireDate) / interval + 1) * interval;  // the next date after now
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

void LocalNotifications::setPresenter(Presenter presenter) { state().presenter = std::move(presenter); }

void LocalNotifications::useDesktopScheduler(CommandRunner runner) {
    auto& s = state();
    s.scheduler = std::move(runner);
    s.desktopMayHold = bool(s.scheduler);  // an earlier run may have left timers
}

bool LocalNotifications::runCommand(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (auto& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kCommandSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return false;
        if (std::chrono::steady_clock::now() >= deadline) {  // a service manager that hangs: given up
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            consoleWarning("Notification: " + arguments[0] + " did not answer in time");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void LocalNotifications::reset() {
    auto& s = state();
    s.pending.clear();
    s.badge = 0;
    s.presenter = nullptr;
    s.scheduler = nullptr;
    s.desktopMayHold = false;
    if (s.timer != 0) Timers::cancel(s.timer);
    s.timer = 0;
}

}  // namespace tavix::platform
