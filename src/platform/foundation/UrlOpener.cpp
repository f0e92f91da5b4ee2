#include "platform/foundation/UrlOpener.h"

#include "platform/foundation/MainQueue.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

extern char** environ;

namespace tavix::platform {

namespace {

std::mutex programMutex;
std::string programName;       // empty: the desktop's opener
std::string queryProgramName;  // empty: the desktop's type database

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool UrlOpener::isOpenable(std::string_view url) {
    std::string_view rest;
    if (startsWithIgnoringCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithIgnoringCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // A host must follow the scheme.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;  // blanks and control characters never belong in a link
    }
    return true;
}

void UrlOpener::setProgram(std::string program) {
    std::lock_guard lock(programMutex);
    programName = std::move(program);
}

std::string UrlOpener::program() {
    std::lock_guard lock(programMutex);
    return programName.empty() ? std::string("xdg-open") : programName;
}

namespace {

// Whether the process ended well.
bool reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The links an opener still runs for; never destroyed, as a reaper may still run at exit.
struct Opening {
    std::mutex mutex;
    std::set<std::string> links;
};

Opening& opening() {
    static auto* running = new Opening;
    return *running;
}

// Starts the opener with one link; the opener hands it on and ends, reaped without making the
// caller wait. While an opener still runs for the link (one that hangs, say), another start
// starts nothing and counts as started. `failed` goes to the main thread when the opener cannot
// start or ends with a failure.
bool startOpener(std::string link, std::function<void()> failed = {}) {
    auto& running = opening();
    std::lock_guard lock(running.mutex);
    if (running.links.contains(link)) return true;
    std::string opener = UrlOpener::program();
    std::vector<char*> argv{opener.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        if (failed) MainQueue::post(std::move(failed));
        return false;
    }
    running.links.insert(link);
    std::thread([pid, link = std::move(link), &running, failed = std::move(failed)]() mutable {
        // Once the opener has ended the link is free again, before the opener is reaped.
        siginfo_t ended{};
        while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
        {
            std::lock_guard lock(running.mutex);
            running.links.erase(link);
        }
        if (!reap(pid) && failed) MainQueue::post(std::move(failed));
    }).detach();
    return true;
}

}  // namespace

bool UrlOpener::open(std::string_view url, std::function<void()> failed) {
    if (!isOpenable(url)) return false;
    return startOpener(std::string(url), std::move(failed));
}

std::string UrlOpener::telephoneDigits(std::string_view number) {
    std::string digits;
    for (char c : number)
        if (c >= '0' && c <= '9') digits.push_back(c);
    return digits;
}

void UrlOpener::setQueryProgram(std::string program) {
    std::lock_guard lock(programMutex);
    queryProgramName = std::move(program);
}

std::string UrlOpener::queryProgram() {
    std::lock_guard lock(programMutex);
    return queryProgramName.empty() ? std::string("xdg-mime") : queryProgramName;
}

bool UrlOpener::canCallTelephone() {
    // The desktop names the program registered for "tel:" links on the query's output, or
    // prints nothing when there is none.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string query = queryProgram();
    std::string verb = "query", what = "default", type = "x-scheme-handler/tel";
    std::vector<char*> argv{query.data(), verb.data(), what.data(), type.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, query.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (!started) {
        close(pipeEnds[0]);
        return false;
    }

    std::string answer;
    bool ended = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kQuerySeconds);
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[256];
        const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ended = true;
        } else if (answer.size() < 4096) {
            answer.append(chunk, std::size_t(got));
        }
    }
    close(pipeEnds[0]);
    if (!ended) kill(pid, SIGKILL);  // a query that does not answer in time counts as no program
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    return answer.find_first_not_of(" \t\r\n") != std::string::npos;
}

void UrlOpener::whenTelephoneKnown(std::function<void(bool canCall)> answer) {
    std::thread([answer = std::move(answer)]() mutable {
        const bool canCall = canCallTelephone();
        MainQueue::post([answer = std::move(answer), canCall] { answer(canCall); });
    }).detach();
}

bool UrlOpener::callTelephone(std::string_view number) {
    const std::string digits = telephoneDigits(number);
    if (digits.empty()) return false;
    return startOpener("tel:" + digits);
}

}  // namespace tavix::platform
