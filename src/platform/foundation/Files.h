#pragma once
// File helpers that never throw: existence checks, folder listing, whole-file reads and
// atomic writes (a temporary file in the same folder, flushed, then renamed over the target,
// so a reader sees either the old or the new contents, never a half-written file).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::platform {

class Files {
public:
    static bool exists(const std::filesystem::path& path);                          // file or folder
    // Whether `path` names something inside `folder` (not the folder itself), both taken after
    // ".", ".." and symbolic links are resolved, so no such step leads out of the folder.
    static bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder);
    static std::vector<std::string> list(const std::filesystem::path& folder);      // entry names, sorted; empty when unreadable
    static std::optional<std::string> read(const std::filesystem::path& path);      // whole file; nullopt when unreadable
    static bool writeAtomically(const std::filesystem::path& path, std::string_view bytes);  // false (and logged) on failure
    // A name of its own beside `path` for a file still being written: ".<name>.<kind>-<pid>-<n>"
    // (kind "tmp" for atomic writes, "part" for downloads), which removeLeftovers knows.
    static std::filesystem::path temporaryBeside(const std::filesystem::path& path, std::string_view kind);
    // Removes the temporary files that a process which has ended left in the folder: an atomic
    // write or a download (Http::download) cut off by the end of the program. The count removed.
    static int removeLeftovers(const std::filesystem::path& folder);
};

}  // namespace tavix::platform
