#include "platform/foundation/DesktopReminder.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Subprocess.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tavix::platform {
namespace {

constexpr const char* kActionPrefix = "--action=";
constexpr std::size_t kMostOutput = 4096;  // more than any answer of the notifier's

// The variables the game reads of where it runs, which a timer's service lacks.
constexpr const char* kSurroundings[] = {"DISPLAY",      "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_DATA_HOME",
                                         "PULSE_SERVER", "TAVIX_ROOT",      "TAVIX_BUNDLE"};

// The program file a process runs ("self": this one); empty when it cannot be read. A program
// rebuilt since it started is named by its path, as the system's " (deleted)" mark is left off.
std::string programOf(const std::string& process) {
    std::error_code error;
    std::string path = std::filesystem::read_symlink("/proc/" + process + "/exe", error).string();
    if (error) return {};
    if (constexpr std::string_view kGone = " (deleted)"; path.ends_with(kGone)) path.resize(path.size() - kGone.size());
    return path;
}

// What the program prints on its standard output, once it has ended with success; nullopt when
// it could not start or failed. Its input and its errors go nowhere.
std::optional<std::string> outputOf(std::vector<std::string> arguments) {
    auto program = Subprocess::start(arguments, {.quiet = true, .capturesOutput = true});
    if (!program) return std::nullopt;
    std::string output;
    char chunk[256];
    for (;;) {
        const ssize_t got = ::read(program->output(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (output.size() < kMostOutput) output.append(chunk, std::size_t(got));
    }
    if (!program->finish()) return std::nullopt;
    return output;
}

// The notifier offers actions: its help names the option.
bool offersActions(const std::string& notifier) {
    const auto help = outputOf({notifier, "--help"});
    return help && help->find("--action") != std::string::npos;
}

// The game that scheduled the reminder runs still: that process is this program.
bool stillRuns(int gamePid) {
    if (gamePid <= 0) return false;
    const std::string game = programOf(std::to_string(gamePid));
    return !game.empty() && game == programOf("self");
}

// The notifier's action option, before the end of its options; end() when it has none.
std::vector<std::string>::iterator actionIn(std::vector<std::string>& notifier) {
    const auto options = std::find(notifier.begin(), notifier.end(), std::string("--"));
    const auto action = std::find_if(notifier.begin(), options,
                                     [](const std::string& argument) { return argument.starts_with(kActionPrefix); });
    return action == options ? notifier.end() : action;
}

}  // namespace

std::string DesktopReminder::actionOption(std::string_view label) {
    return std::string(kActionPrefix) + kOpen + "=" + std::string(label);
}

std::vector<std::string> DesktopReminder::command(std::vector<std::string> notifier) {
    const std::string program = programOf("self");
    if (program.empty()) {
        if (const auto action = actionIn(notifier); action != notifier.end()) notifier.erase(action);
        return notifier;
    }
    std::vector<std::string> command = {program, kOption, std::to_string(::getpid())};
    for (auto& argument : notifier) command.push_back(std::move(argument));
    return command;
}

std::vector<std::string> DesktopReminder::surroundings() {
    std::vector<std::string> settings;
    for (const char* name : kSurroundings)
        if (std::getenv(name) != nullptr) settings.push_back(std::string("--setenv=") + name);
    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    if (!error) settings.push_back("--working-directory=" + folder.string());
    return settings;
}

bool DesktopReminder::show(int gamePid, std::vector<std::string> notifier) {
    if (notifier.empty()) return false;
    auto action = actionIn(notifier);
    if (action != notifier.end() && (stillRuns(gamePid) || !offersActions(notifier[0]))) {
        notifier.erase(action);
        action = notifier.end();
    }
    const bool offered = action != notifier.end();
    const auto printed = outputOf(std::move(notifier));
    if (!offered || !printed) return false;
    return printed->substr(0, printed->find('\n')) == kOpen;
}

std::optional<int> DesktopReminder::runIfAsked(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments[0] != kOption) return std::nullopt;
    int gamePid = 0;
    const std::string& pid = arguments.size() > 1 ? arguments[1] : std::string();
    const auto [end, parsed] = std::from_chars(pid.data(), pid.data() + pid.size(), gamePid);
    if (arguments.size() < 3 || parsed != std::errc() || end != pid.data() + pid.size()) {
        consoleWarning(std::string("usage: tavix ") + kOption + " GAME-PID NOTIFIER [ARGUMENTS...]");
        return 2;
    }
    if (!show(gamePid, std::vector<std::string>(arguments.begin() + 2, arguments.end()))) return 0;
    // Chosen: this program becomes the game.
    std::string game = programOf("self");
    char* argv[] = {game.data(), nullptr};
    if (!game.empty()) ::execv(game.c_str(), argv);
    consoleWarning("Reminder: the game cannot start: " + std::string(std::strerror(errno)));
    return 1;
}

}  // namespace tavix::platform
