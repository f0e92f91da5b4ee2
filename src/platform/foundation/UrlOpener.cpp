#include "platform/foundation/UrlOpener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace tavix::platform {

namespace {

std::mutex programMutex;
std::string programName;  // empty: the desktop's opener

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

bool UrlOpener::open(std::string_view url) {
    if (!isOpenable(url)) return false;
    std::string opener = program();
    std::string link(url);
    std::vector<char*> argv{opener.data(), link.data(), nullptr};

    pid_t pid = 0;
    if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;

    // The opener hands the link to the browser and ends; reap it without making the caller wait.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace tavix::platform
