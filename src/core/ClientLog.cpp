#include "core/ClientLog.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace tavix {
namespace {

struct LogState {
    std::mutex mutex;
    std::filesystem::path folder;  // empty: the documents folder
};

LogState& logState() {
    static LogState instance;
    return instance;
}

std::filesystem::path pathLocked(const LogState& s) {
    const auto folder = s.folder.empty() ? platform::Paths::documents() : s.folder;
    return folder / ClientLog::fileName;
}

}  // namespace

std::string ClientLog::escape(std::string_view outside) { return platform::escapeLogText(outside); }

void ClientLog::write(std::string_view line) {
    std::string entry = "\n";
    if (platform::logTextNeedsEscape(line))
        entry += escape(line);
    else
        entry += line;
    auto& s = logState();
    std::lock_guard lock(s.mutex);
    // Appending gives the same contents as rewriting the old text plus "\n" and the line: one
    // write of the whole line, with no stream buffer to allocate per line.
    const int file = ::open(pathLocked(s).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (file < 0) return;  // a failed write loses this line and nothing else
    for (std::size_t written = 0; written < entry.size();) {
        const ::ssize_t count = ::write(file, entry.data() + written, entry.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        written += static_cast<std::size_t>(count);
    }
    ::close(file);
}

std::filesystem::path ClientLog::path() {
    auto& s = logState();
    std::lock_guard lock(s.mutex);
    return pathLocked(s);
}

// The part of this class's interface that only the tests use.

void ClientLog::setFolder(const std::filesystem::path& folder) {
    auto& s = logState();
    std::lock_guard lock(s.mutex);
    s.folder = folder;
}

}  // namespace tavix
