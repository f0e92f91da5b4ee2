/*
 * Runs a program as a child process and watches it by polling. The pid from launch goes to the
 * other functions; hasExited and waitForFile leave the exit status in place, while waitForExit
 * collects it, so that call comes last for a pid.
 */
#include "support/ClientProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tavix::testing {

pid_t launch(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    return launch(args, extraEnv, {});
}

pid_t launch(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
             const std::filesystem::path& output) {
    // A variable the test names replaces the inherited one of that name.
    const auto named = [&extraEnv](const std::string& entry) {
        // The name keeps its "=", so an extra "LANG=C" replaces "LANG=en" but leaves "LANGUAGE=en"
        // alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(extraEnv.begin(), extraEnv.end(), [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
    };
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("TAVIX_ROOT=", 0) != 0 && entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0 &&
            entry.rfind("TAVIX_VERBOSE=", 0) != 0 && !named(entry))
            env.push_back(entry);
    }
    // Every screenshot comes with its layout record, which the kept screenshots are checked on.
    env.push_back("TAVIX_LAYOUT_RECORD=1");
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // argv and envp only borrow the characters of args and env, so neither may change from here
    // until posix_spawn returns. Both arrays must end in a null pointer.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // Actions run in the order added: standard output is opened on the file first, then
        // standard error is made a copy of it. Reversed, errors would still go to the inherited
        // output.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // The quit signals as a terminal gives them, whatever the test's runner ignores: the client
    // keeps a signal ignored at its start.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&quitSignals, number);
    posix_spawnattr_setsigdefault(&attributes, &quitSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // The closing null counts in argv's size, so empty args give size 1 and are refused before
    // argv[0] is used. That path is taken as it stands, with no PATH search.
    const bool started =
        argv.size() >= 2 && posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started ? pid : -1;
}

bool hasExited(pid_t pid) {
    siginfo_t info{};
    // With WNOHANG, waitid also returns 0 while the child still runs; info was zeroed, so si_pid
    // is then 0 and doesn't match. An error, such as a child already reaped, counts as exited.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

// There is no time limit: a process that stays alive without creating the file keeps this waiting.
// Only the file's existence is tested, not that its content is complete.
bool waitForFile(pid_t pid, const std::filesystem::path& file) {
    while (!std::filesystem::exists(file)) {
        if (hasExited(pid)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::optional<std::int64_t> peakMemoryKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        // Skips the six characters of "VmHWM:"; from "VmHWM:  5120 kB" the extraction passes the
        // blanks and yields 5120.
        std::istringstream fields(line.substr(6));
        std::int64_t kib = 0;
        if (fields >> kib) return kib;
    }
    return std::nullopt;
}

int waitForExit(pid_t pid, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    // SIGKILL can't be caught, so this blocking wait ends and reaps the child, leaving no zombie
    // behind.
    waitpid(pid, &status, 0);
    return -1;
}

}  // namespace tavix::testing
