#include "support/RecordingScript.h"

#include <fstream>
#include <sstream>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace tavix::testing {

namespace fs = std::filesystem;

void writeRecordingScript(const fs::path& script, std::string_view printed) {
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' " << printed << " > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    fs::permissions(script, fs::perms::owner_all);
}

std::string waitForRecord(const fs::path& script, std::chrono::milliseconds timeout) {
    const fs::path out = script.string() + ".out";
    // The watch is set before the first look, so that a record moved in between is not missed.
    const int notices = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notices >= 0) ::inotify_add_watch(notices, script.parent_path().c_str(), IN_MOVED_TO | IN_CREATE);
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!fs::exists(out) && notices >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd waiting{notices, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) break;
        char events[4096];
        while (::read(notices, events, sizeof events) > 0) {
        }
    }
    if (notices >= 0) ::close(notices);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace tavix::testing
