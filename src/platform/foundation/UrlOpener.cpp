#include "platform/foundation/UrlOpener.h"

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/OffMain.h"
#include "platform/foundation/Subprocess.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <vector>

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

std::string UrlOpener::program() {
    std::lock_guard lock(programMutex);
    return programName.empty() ? std::string("xdg-open") : programName;
}

namespace {

// The links an opener still runs for; never destroyed, as a job may still wait at exit.
struct Opening {
    std::mutex mutex;
    std::set<std::string> links;
};

Opening& opening() {
    static auto* running = new Opening;
    return *running;
}

// Starts the opener with one link; the opener hands it on and ends, waited for off the main
// thread. While an opener still runs for the link (one that hangs, say), another start starts
// nothing and counts as started. `failed` goes to the main thread, while `owner` lives, when the
// opener cannot start or ends with a failure. The opener is stopped alone at the game's quit: the
// browser it started stays.
bool startOpener(std::string link, std::function<void()> failed = {}, LifeGuard owner = {}) {
    auto& running = opening();
    std::lock_guard lock(running.mutex);
    if (running.links.contains(link)) return true;
    auto opener = Subprocess::start({UrlOpener::program(), link}, {.stopsAlone = true});
    if (!opener) {
        if (failed) MainQueue::post(std::move(owner), std::move(failed));
        return false;
    }
    running.links.insert(link);
    OffMain::run(
        "The opener", std::move(owner),
        [opener = std::move(*opener), link = std::move(link), &running]() mutable {
            opener.awaitEnd();  // once it has ended the link is free again, before it is collected
            {
                std::lock_guard lock(running.mutex);
                running.links.erase(link);
            }
            return opener.finish();
        },
        [failed = std::move(failed)](bool opened) {
            if (!opened && failed) failed();
        });
    return true;
}

}  // namespace

bool UrlOpener::open(std::string_view url, std::function<void()> failed, LifeGuard owner) {
    if (!isOpenable(url)) return false;
    return startOpener(std::string(url), std::move(failed), std::move(owner));
}

std::string UrlOpener::telephoneDigits(std::string_view number) {
    std::string digits;
    for (char c : number)
        if (c >= '0' && c <= '9') digits.push_back(c);
    return digits;
}

std::string UrlOpener::queryProgram() {
    std::lock_guard lock(programMutex);
    return queryProgramName.empty() ? std::string("xdg-mime") : queryProgramName;
}

bool UrlOpener::canCallTelephone() {
    // The desktop names the program registered for "tel:" links on the query's output, or
    // prints nothing when there is none.
    auto query = Subprocess::start({queryProgram(), "query", "default", "x-scheme-handler/tel"},
                                   {.quiet = true, .capturesOutput = true});
    if (!query) return false;
    std::string answer;
    bool ended = false;  // its output has closed
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kQuerySeconds));
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{query->output(), POLLIN, 0};
        const int ready = poll(&readable, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[256];
        const ssize_t got = read(query->output(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ended = true;
        } else if (answer.size() < 4096) {
            answer.append(chunk, std::size_t(got));
        }
    }
    if (!ended || !query->awaitEnd(until)) {  // a query that does not answer in time counts as no program
        query->stop();
        ended = false;
    }
    const bool succeeded = query->finish();
    if (!ended || !succeeded) return false;
    return answer.find_first_not_of(" \t\r\n") != std::string::npos;
}

void UrlOpener::whenTelephoneKnown(std::function<void(bool canCall)> answer) {
    OffMain::run("The telephone query", LifeGuard(), [] { return canCallTelephone(); }, std::move(answer));
}

bool UrlOpener::callTelephone(std::string_view number) {
    const std::string digits = telephoneDigits(number);
    if (digits.empty()) return false;
    return startOpener("tel:" + digits);
}

// The part of this class's interface that only the tests use.

void UrlOpener::setProgram(std::string program) {
    std::lock_guard lock(programMutex);
    programName = std::move(program);
}

void UrlOpener::setQueryProgram(std::string program) {
    std::lock_guard lock(programMutex);
    queryProgramName = std::move(program);
}

}  // namespace tavix::platform
