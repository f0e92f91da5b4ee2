#include "core/ClientLog.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace tavix {
namespace {

struct LogState {
    std::mutex mutex;
    std::filesystem::path folder;  // empty: the documents folder
    bool failing = false;          // the last write failed, and said so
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
    const auto path = pathLocked(s);
    // A failed write loses this line and nothing else, said once until a line goes through again.
    const auto lost = [&](const std::string& reason) {
        if (!std::exchange(s.failing, true))
            platform::consoleWarning("Client log: " + path.string() + " cannot be written: " + reason + "; its lines are lost");
    };
    // Only a regular file (or none, which is made) takes the lines: a pipe in its place is never
    // waited on, nor is a device written to.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return lost("not a regular file");
    // Appending gives the same contents as rewriting the old text plus "\n" and the line: one
    // write of the whole line, with no stream buffer to allocate per line.
    const int file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (file < 0) return lost(std::strerror(errno));
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
        return lost("not a regular file");
    }
    for (std::size_t written = 0; written < entry.size();) {
        const ::ssize_t count = ::write(file, entry.data() + written, entry.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            const int error = count < 0 ? errno : ENOSPC;
            ::close(file);
            return lost(std::strerror(error));
        }
        written += static_cast<std::size_t>(count);
    }
    ::close(file);
    s.failing = false;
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
