#include "core/ClientLog.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <fstream>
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
    // Appending gives the same contents as rewriting the old text plus "\n" and the line.
    std::ofstream file(pathLocked(s), std::ios::binary | std::ios::app);
    if (!file) return;  // a failed write loses this line and nothing else
    file.write(entry.data(), static_cast<std::streamsize>(entry.size()));
    file.flush();
}

std::filesystem::path ClientLog::path() {
    auto& s = logState();
    std::lock_guard lock(s.mutex);
    return pathLocked(s);
}

void ClientLog::setFolder(const std::filesystem::path& folder) {
    auto& s = logState();
    std::lock_guard lock(s.mutex);
    s.folder = folder;
}

}  // namespace tavix
