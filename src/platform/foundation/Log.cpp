#include "platform/foundation/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace tavix::platform {
namespace {

// Length of the UTF-8 sequence at text[i] that is written as bytes: a C1 control
// (U+0080..U+009F), the Arabic letter mark (U+061C), the left-to-right and right-to-left marks
// (U+200E, U+200F), the line and paragraph separators (U+2028, U+2029), the embeddings and
// overrides (U+202A..U+202E), the isolates (U+2066..U+2069) or the byte-order mark (U+FEFF);
// else 0.
std::size_t unicodeControlLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (i + 1 < text.size()) {
        if (byte(i) == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) return 2;
        if (byte(i) == 0xD8 && byte(i + 1) == 0x9C) return 2;
    }
    if (i + 2 >= text.size()) return 0;
    const unsigned first = byte(i), second = byte(i + 1), third = byte(i + 2);
    if (first == 0xE2 && second == 0x80 &&
        (third == 0x8E || third == 0x8F || (third >= 0xA8 && third <= 0xAE)))
        return 3;
    if (first == 0xE2 && second == 0x81 && third >= 0xA6 && third <= 0xA9) return 3;
    if (first == 0xEF && second == 0xBB && third == 0xBF) return 3;
    return 0;
}

void appendHex(std::string& out, unsigned char byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    out += hex;
}

}  // namespace

bool logTextNeedsEscape(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || c == '\\' || unicodeControlLength(text, i) != 0) return true;
    }
    return false;
}

std::string escapeLogText(std::string_view outside) {
    std::string out;
    out.reserve(outside.size());
    for (std::size_t i = 0; i < outside.size(); ++i) {
        const auto c = static_cast<unsigned char>(outside[i]);
        if (const auto length = unicodeControlLength(outside, i); length != 0) {
            for (std::size_t k = 0; k < length; ++k) appendHex(out, static_cast<unsigned char>(outside[i + k]));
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
            appendHex(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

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
    // Lines may carry outside text (a server's reason, a name): one call stays one line that
    // reads in the order it was written.
    std::string whole = logTextNeedsEscape(line) ? escapeLogText(line) : std::string(line);
    whole.push_back('\n');
    std::lock_guard lock(mutex);
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

}  // namespace tavix::platform
