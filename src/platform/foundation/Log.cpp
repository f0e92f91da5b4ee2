#include "platform/foundation/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace tavix::platform {

namespace {

std::atomic<bool>& verbose() {
    static std::atomic<bool> on = [] {
        const char* asked = std::getenv("TAVIX_VERBOSE");
        return asked != nullptr && *asked != '\0' && std::strcmp(asked, "0") != 0;
    }();
    return on;
}

}  // namespace

bool consoleShows(ConsoleLevel level) { return level == ConsoleLevel::warning || verbose().load(); }

void setConsoleVerbose(bool on) { verbose().store(on); }

void consoleLog(ConsoleLevel level, std::string_view line) {
    if (!consoleShows(level)) return;
    static std::mutex mutex;
    std::string whole(line);
    whole.push_back('\n');
    std::lock_guard lock(mutex);
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

}  // namespace tavix::platform
