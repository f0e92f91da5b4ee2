#include "platform/foundation/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace tavix::platform {

void consoleLog(std::string_view line) {
    static std::mutex mutex;
    std::string whole(line);
    whole.push_back('\n');
    std::lock_guard lock(mutex);
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

}  // namespace tavix::platform
