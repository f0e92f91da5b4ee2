#pragma once
// A store's own file (the settings, the client's stores of the documents folder, the test
// payment store, the stand-in's accounts): read whole once as the store starts and written whole,
// atomically, after its changes; never written over in a run that found it there but could not
// read it (not a regular file, past its bound, a failed read), nor make sense of what it read
// (where the store says so). That is told once on the console, naming the store and the file,
// and the run's changes stay in the store's memory, so that a passing fault, a damaged file or
// something put in its place loses nothing. A client's store may instead set a damaged file aside
// under a name that says so and start anew: the player's next changes are kept again, and what the
// file held is still there for whoever can mend it.

#include "platform/foundation/Files.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavix::platform {

class StoreFile {
public:
    StoreFile() = default;  // no file yet: one is given before the store reads
    // `owner` names the store on the console ("Settings", "The test store").
    StoreFile(std::filesystem::path path, std::string owner, std::size_t maxBytes = Files::kSmallFileBytes);

    // The whole file; nullopt when it is missing, or there but not read (told, and kept).
    std::optional<std::string> read();
    // What the file holds cannot be used (`reason`, a few words: "not JSON"): told, and kept.
    void keep(std::string_view reason);
    // What the file holds cannot be used (`reason`): it is set aside beside itself, renamed
    // "<name>.damaged" (or ".damaged-2", ...: never over another file), told, and the store starts
    // anew. Where it cannot be moved it is kept as keep() keeps it; false then.
    bool setAside(std::string_view reason);
    bool kept() const { return kept_; }  // nothing is written over it in this run
    // Writes `bytes` as the whole file, atomically; false when nothing was written: the file is
    // kept, or the write failed (told by Files).
    bool save(std::string_view bytes) const;
    // True for a file with nothing but blanks in it: an empty store, with nothing to lose.
    static bool isBlank(std::string_view text);

private:
    std::filesystem::path path_;
    std::string owner_;
    std::size_t maxBytes_ = Files::kSmallFileBytes;
    bool kept_ = false;

public:
    // The rest of this class's interface, which the game does not use.
    const std::filesystem::path& path() const { return path_; }
};

}  // namespace tavix::platform
