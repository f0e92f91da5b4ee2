#pragma once
// The client log "CLog.txt" in the documents folder: one line per request, incoming message,
// start-up header line, memory warning, server error, failed download and finished update. The file starts
// with an empty line and grows by one whole line per write; it is never truncated or read.
// Only a regular file takes the lines (made when missing): something else in its place (a pipe,
// a device, a folder) is neither waited on nor written to. A write that fails loses its line and
// nothing else, said once on the console until a line goes through again.
// Safe from any thread: concurrent writers never lose or interleave each other's lines.

#include <filesystem>
#include <string>
#include <string_view>

namespace tavix {

class ClientLog {
public:
    static constexpr const char* fileName = "CLog.txt";

    static void write(std::string_view line);              // appends "\n" + line (control characters escaped)
    // Control characters as \n, \r, \t, \xNN, the line-breaking and bidirectional controls as the
    // \xNN of their bytes and the backslash itself as \\ (platform::escapeLogText, platform/foundation/Log.h): one line, no
    // forged lines, no text that reads in another order, and none that reads like an escape it is not.
    static std::string escape(std::string_view outside);
    static std::filesystem::path path();                    // the log file in use

    // The part of this class's interface that only the tests use.
    static void setFolder(const std::filesystem::path& folder);  // tests: log elsewhere; empty = documents folder
};

}  // namespace tavix
