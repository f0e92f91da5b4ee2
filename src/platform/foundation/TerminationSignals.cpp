#include "platform/foundation/TerminationSignals.h"

#include "platform/foundation/MainQueue.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tavix::platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::chrono::milliseconds kAnswerTime{5000};

std::atomic<int> noted{0};                     // the last signal noted; 0: none
std::atomic<bool> closed{false};               // the window's close began a quit
std::atomic<std::int64_t> notedAt{0};          // the quit's start on the steady clock (ns): the first signal or the close; 0: none
std::atomic<bool> stopping{false};             // the watcher ends (the last holder went)
std::atomic<std::chrono::milliseconds::rep> answerTime{kAnswerTime.count()};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "set in a signal handler");

// Made once and never closed, so that a handler running late on another thread never writes to a
// closed descriptor.
const int* wakePipe() {
    static const auto* ends = [] {
        auto* made = new int[2]{-1, -1};
        if (::pipe2(made, O_CLOEXEC | O_NONBLOCK) != 0) made[0] = made[1] = -1;
        return made;
    }();
    return ends;
}

void poke() {
    const char byte = 1;
    const int end = wakePipe()[1];
    if (end >= 0 && ::write(end, &byte, 1) < 0) {
        // full or gone: a byte already waits to be read, or nothing listens
    }
}

// The quit's start, unless one began before (the first signal's moment, or the close's).
void noteStart() {
    // The steady clock is CLOCK_MONOTONIC; clock_gettime may be called in a handler.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::int64_t none = 0;
    notedAt.compare_exchange_strong(none, std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
}

void note(int number) {
    const int saved = errno;
    noteStart();
    noted = number;
    poke();
    errno = saved;
}

// The program has not ended in its time after the quit began (a call that does not return, in
// the window loop or in the quit after it): it ends as the signal's default action would have
// ended it; a quit the window's close began, as SIGTERM's would.
[[noreturn]] void endUnanswered(int number) {
    // Said straight to standard error, and only when that cannot block: the console's lock may be
    // held by the stuck thread, and a pipe nobody reads may be full.
    const std::string line = "The game did not end within " + std::to_string(answerTime.load()) + " ms of " +
                             (number != 0 ? "the quit signal" : "the window's close") + ": it is ended\n";
    if (number == 0) number = SIGTERM;
    pollfd output{STDERR_FILENO, POLLOUT, 0};
    if (::poll(&output, 1, 0) == 1 && (output.revents & POLLOUT) != 0 && ::write(STDERR_FILENO, line.data(), line.size()) < 0) {
        // nothing more can be said
    }
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(number, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
    ::_exit(128 + number);  // (not reached: the default action ends the program)
}

// The handlers and their watcher, shared by the holders living at once. Never destroyed: the
// program's holder watches through the program's exit.
struct Holders {
    int count = 0;
    struct sigaction earlier[std::size(kSignals)] {};
    std::thread watcher;
    std::mutex waking;  // held while the watcher wakes the main queue
    bool wakes = false;  // the window loop may sleep: a signal noted wakes it
};

Holders& holders() {
    static auto* shared = new Holders;
    return *shared;
}

void watch() {
    const int end = wakePipe()[0];
    while (!stopping) {
        int timeout = -1;
        if (const int number = noted; number != 0 || closed) {
            const auto now = std::chrono::steady_clock::now();
            const auto deadline = TerminationSignals::quitStart().value_or(now) + std::chrono::milliseconds(answerTime.load());
            if (now >= deadline) {
                if (!stopping) endUnanswered(number);
                return;
            }
            timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
        }
        pollfd readable{end, POLLIN, 0};
        if (::poll(&readable, 1, timeout) < 0 && errno != EINTR) return;
        char bytes[16];
        while (::read(end, bytes, sizeof bytes) > 0) {
        }
        if (noted == 0 || stopping) continue;
        auto& h = holders();
        std::lock_guard lock(h.waking);
        if (h.wakes) MainQueue::wake();  // through the wake hook: a stopped loop's wait ends
    }
}

}  // namespace

TerminationSignals::TerminationSignals() {
    auto& h = holders();
    if (h.count++ > 0) return;
    noted = 0;
    closed = false;
    notedAt = 0;
    stopping = false;
    {
        std::lock_guard lock(h.waking);
        h.wakes = true;
    }
    const bool piped = wakePipe()[0] >= 0;  // before the handlers, which write to it
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], nullptr, &h.earlier[i]);
        if (h.earlier[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);  // (nohup: stays ignored)
    }
    if (piped) h.watcher = std::thread(watch);
}

TerminationSignals::~TerminationSignals() {
    auto& h = holders();
    if (--h.count > 0) return;
    stopWaking();
    if (h.watcher.joinable()) {
        stopping = true;
        poke();
        h.watcher.join();
    }
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &h.earlier[i], nullptr);
    noted = 0;  // the note was the holders': what starts after them starts afresh
    closed = false;
    notedAt = 0;
}

void TerminationSignals::holdForTheProgram() {
    static const auto* program = new TerminationSignals;  // never given back
    (void)program;
}

bool TerminationSignals::received() { return noted != 0; }

void TerminationSignals::windowClosed() {
    if (holders().count == 0) return;  // nothing watches
    noteStart();
    closed = true;
    poke();  // the watcher counts from now
}

std::optional<std::chrono::steady_clock::time_point> TerminationSignals::quitStart() {
    const std::int64_t at = notedAt;
    if (at == 0) return std::nullopt;
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(at));
}

void TerminationSignals::stopWaking() {
    auto& h = holders();
    std::lock_guard lock(h.waking);  // a wake under way has ended, and none starts
    h.wakes = false;
}

void TerminationSignals::setAnswerTime(std::chrono::milliseconds time) {
    answerTime = (time.count() > 0 ? time : kAnswerTime).count();
}

}  // namespace tavix::platform
