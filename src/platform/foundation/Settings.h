#pragma once
// The persistent settings store: one value (bool, integer or text) per key, kept in
// Paths::settings()/settings.json. Every change is written to the file at once, atomically.
// A missing file counts as an empty store, and so does one that holds no settings (cut short,
// not JSON: logged), which the next change replaces. One that is there but cannot be read (not a
// regular file, longer than 1 MiB, a failed read) counts as empty too, is told on the console,
// and is not written over in this run: the run's changes stay in memory.
// Reads convert leniently between the kinds, as callers of such a store expect:
// a bool reads as 0/1, a number as a bool (non-zero), a text "YES"/"true"/"1" as true.
// Safe from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavix::platform {

class Settings {
public:
    static bool has(std::string_view key);
    static bool getBool(std::string_view key, bool fallback = false);             // fallback when absent
    static std::int64_t getInt(std::string_view key, std::int64_t fallback = 0);  // fallback when absent or not a number
    static std::optional<std::string> getString(std::string_view key);           // nullopt when absent
    static void setBool(std::string_view key, bool value);
    static void setString(std::string_view key, std::string_view value);
    static bool synchronize();          // writes pending changes; false when the file cannot be written (or is kept)

    // The part of this class's interface that only the tests use.
    static void setInt(std::string_view key, std::int64_t value);
    static void remove(std::string_view key);
    static void reset();                // tests: forget the loaded values; the next use reads the file again
};

}  // namespace tavix::platform
