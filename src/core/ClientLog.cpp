#include "core/ClientLog.h"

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

LogState& state() {
    static LogState instance;
    return instance;
}

std::filesystem::path pathLocked(const LogState& s) {
    const auto folder = s.folder.empty() ? platform::Paths::documents() : s.folder;
    return folder / ClientLog::fileName;
}

// Length of a UTF-8 C1 control (U+0080..U+009F) or line/paragraph separator at text[i], else 0.
std::size_t unicodeBreakLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (byte(i) == 0xC2 && i + 1 < text.size() && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) return 2;
    if (byte(i) == 0xE2 && i + 2 < text.size() && byte(i + 1) == 0x80 &&
        (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9))
        return 3;
    return 0;
}

bool needsEscape(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || c == '\\' || unicodeBreakLength(text, i) != 0) return true;
    }
    return false;
}

}  // namespace

std::string ClientLog::escape(std::string_view outside) {
    std::string out;
    out.reserve(outside.size());
    for (std::size_t i = 0; i < outside.size(); ++i) {
        const auto c = static_cast<unsigned char>(outside[i]);
        if (const auto length = unicodeBreakLength(outside, i); length != 0) {
            for (std::size_t k = 0; k < length; ++k) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(outside[i + k]));
                out += hex;
            }
            i += length - 1;
        } else if (c == '\\') {
            out += "\\\\";  // so that a written "\n" never reads like an escaped line break
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void ClientLog::write(std::string_view line) {
    std::string entry = "\n";
    if (needsEscape(line))
        entry += escape(line);
    else
        entry += line;
    auto& s = state();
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
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return pathLocked(s);
}

void ClientLog::setFolder(const std::filesystem::path& folder) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.folder = folder;
}

}  // namespace tavix
