#include "platform/foundation/LocalNotifications.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Timers.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

extern char** environ;

namespace tavix::platform {
namespace {

constexpr double kCheckSeconds = 60.0;

struct State {
    std::vector<LocalNotification> pending;
    int badge = 0;
    LocalNotifications::Presenter presenter;
    std::uint64_t timer = 0;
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

// Hands the text to notify-send as separate arguments (no shell), without waiting for it.
void showOnDesktop(const LocalNotification& notification) {
    static const auto program = notifyProgram();
    if (!program) return;
    std::vector<std::string> args = {*program, "--app-name=tavix", "tavix", notification.alertBody};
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

}  // namespace

void LocalNotifications::schedule(LocalNotification notification) {
    state().pending.push_back(std::move(notification));
    ensureChecking();
}

std::vector<LocalNotification> LocalNotifications::pending() { return state().pending; }

void LocalNotifications::cancelAll() { state().pending.clear(); }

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
        if (s.presenter)
            s.presenter(notification);
        else
            showOnDesktop(notification);
    }
}

void LocalNotifications::setPresenter(Presenter presenter) { state().presenter = std::move(presenter); }

void LocalNotifications::reset() {
    auto& s = state();
    s.pending.clear();
    s.badge = 0;
    s.presenter = nullptr;
    if (s.timer != 0) Timers::cancel(s.timer);
    s.timer = 0;
}

}  // namespace tavix::platform
