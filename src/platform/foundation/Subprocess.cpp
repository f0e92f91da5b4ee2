#include "platform/foundation/Subprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

extern char** environ;

namespace tavix::platform {
namespace {

// The programs started and not yet seen to end (their ids cannot be reused while listed: they
// are collected only after they leave the list), and whether the game is quitting.
struct Running {
    std::mutex mutex;
    std::map<pid_t, bool> programs;  // id -> stopped alone
    bool quitting = false;
};

// Never destroyed: a thread still waiting for a program at exit finds it.
Running& running() {
    static auto* instance = new Running;
    return *instance;
}

void kill(pid_t id, bool alone) { ::kill(alone ? id : -id, SIGKILL); }

constexpr auto kPollInterval = std::chrono::milliseconds(5);

}  // namespace

std::optional<Subprocess> Subprocess::start(const std::vector<std::string>& arguments, const Options& options) {
    if (arguments.empty()) return std::nullopt;
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (auto& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (options.capturesOutput && ::pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.quiet) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.capturesOutput)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    else if (options.quiet)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (options.quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Nothing but the three standard streams: a descriptor the game was given open (a lock held
    // for as long as the game runs, scripts/run's) stays the game's, not a program's that may
    // outlive it.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);  // a group of its own, stopped whole

    pid_t id = -1;
    bool started = false;
    {
        auto& r = running();
        std::lock_guard lock(r.mutex);  // stopAll sees it listed, or it does not start
        if (!r.quitting && posix_spawnp(&id, argv[0], &actions, &attributes, argv.data(), environ) == 0) {
            r.programs[id] = options.stopsAlone;
            started = true;
        }
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    if (!started) {
        if (pipeEnds[0] >= 0) ::close(pipeEnds[0]);
        return std::nullopt;
    }
    return Subprocess(id, pipeEnds[0]);
}

Subprocess::Subprocess(Subprocess&& other) noexcept
    : id_(std::exchange(other.id_, -1)),
      output_(std::exchange(other.output_, -1)),
      ended_(other.ended_),
      collected_(other.collected_),
      status_(other.status_) {}

Subprocess::~Subprocess() {
    if (id_ > 0 && !collected_) {
        stop();
        finish();
    }
    if (output_ >= 0) ::close(output_);
}

bool Subprocess::awaitEnd(std::optional<Deadline> deadline) {
    if (id_ <= 0) return true;
    if (ended_) return true;
    for (;;) {
        siginfo_t info{};
        const int flags = WEXITED | WNOWAIT | (deadline ? WNOHANG : 0);
        if (::waitid(P_PID, static_cast<id_t>(id_), &info, flags) < 0) {
            if (errno == EINTR) continue;
            break;  // not ours to wait for (collected elsewhere): it has ended
        }
        if (info.si_pid == id_) break;
        if (std::chrono::steady_clock::now() >= *deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    ended_ = true;
    auto& r = running();
    std::lock_guard lock(r.mutex);
    r.programs.erase(id_);
    return true;
}

void Subprocess::stop() {
    if (id_ <= 0) return;
    auto& r = running();
    std::lock_guard lock(r.mutex);
    if (const auto listed = r.programs.find(id_); listed != r.programs.end()) kill(id_, listed->second);
}

bool Subprocess::finish() {
    if (id_ <= 0) return false;
    if (!collected_) {
        awaitEnd();
        while (::waitpid(id_, &status_, 0) < 0 && errno == EINTR) {
        }
        collected_ = true;
    }
    return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

void Subprocess::stopAll() {
    auto& r = running();
    std::lock_guard lock(r.mutex);
    r.quitting = true;
    for (const auto& [id, alone] : r.programs) kill(id, alone);
}

// The part of this class's interface that only the tests use.

void Subprocess::reset() {
    auto& r = running();
    std::lock_guard lock(r.mutex);
    r.quitting = false;
}

}  // namespace tavix::platform
