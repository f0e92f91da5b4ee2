#pragma once
// File helpers that never throw: existence checks, folder listing, whole-file reads and
// atomic writes (a temporary file in the same folder, flushed, then renamed over the target,
// so a reader sees either the old or the new contents, never a half-written file).
// A read takes only a regular file (never waiting on a pipe, nor reading a device such as
// /dev/zero through a link, nor a folder) of at most its caller's bound: a file of /proc, which
// says it is empty, is read up to the bound too.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::platform {

// What a whole-file read found: the bytes, nothing there, or something that could not be read.
struct FileRead {
    enum class Kind { read, missing, unreadable };
    Kind kind = Kind::missing;
    std::string bytes;   // read: the whole file
    std::string reason;  // unreadable: why, in a few words ("not a regular file", the system's words)

    bool unreadable() const { return kind == Kind::unreadable; }
    std::string whyNotRead() const { return unreadable() ? reason : "missing"; }  // for a console line
};

class Files {
public:
    // The bound of a small file: settings, the stores of the documents folder, the system's files.
    static constexpr std::size_t kSmallFileBytes = 1u << 20;

    static bool exists(const std::filesystem::path& path);                          // file or folder
    // Whether `path` names something inside `folder` (not the folder itself), both taken after
    // ".", ".." and symbolic links are resolved, so no such step leads out of the folder.
    static bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder);
    static std::vector<std::string> list(const std::filesystem::path& folder);      // entry names, sorted; empty when unreadable
    // The whole file; nullopt when it is missing or cannot be read (not a regular file, longer
    // than `maxBytes`, a failed read).
    static std::optional<std::string> read(const std::filesystem::path& path, std::size_t maxBytes = kSmallFileBytes);
    // The gate through which every file is read (the stores' files, pictures, maps, property
    // lists): the whole file, telling a missing one (nothing there: no such name, or a folder on
    // the way that is not one) from one that is there but could not be read, and why.
    static FileRead readWhole(const std::filesystem::path& path, std::size_t maxBytes = kSmallFileBytes);
    static bool writeAtomically(const std::filesystem::path& path, std::string_view bytes);  // false (and logged) on failure
    // A name of its own beside `path` for a file still being written: ".<name>.<kind>-<pid>-<n>"
    // (kind "tmp" for atomic writes, "part" for downloads), which removeLeftovers knows.
    static std::filesystem::path temporaryBeside(const std::filesystem::path& path, std::string_view kind);
    // Removes the temporary files that a process which has ended left in the folder: an atomic
    // write or a download (Http::download) cut off by the end of the program. The count removed.
    static int removeLeftovers(const std::filesystem::path& folder);
};

}  // namespace tavix::platform
