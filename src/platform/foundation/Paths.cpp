/*
 * Picks the app's folders from environment variables and remembers the root and the bundle once
 * chosen, until they are set or reset. Both sit in one state behind one mutex, and callers get
 * copies. The writable folders are built from the root on each call and are not remembered, so
 * they follow a later change of root.
 */
#include "platform/foundation/Paths.h"

#include "platform/foundation/Log.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#ifndef TAVIX_BUNDLE_DIR
#define TAVIX_BUNDLE_DIR "bundle"
#endif

namespace tavix::platform {
namespace fs = std::filesystem;
namespace {

struct PathState {
    std::mutex mutex;
    std::optional<fs::path> root;
    std::optional<fs::path> bundle;
};

// The static is built on first use, so paths can be asked for even while other files' globals are
// still being initialised.
PathState& pathState() {
    static PathState instance;
    return instance;
}

// A variable that is set but empty counts as unset, so the caller moves on to its next choice.
std::optional<fs::path> fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}

fs::path defaultRoot() {
    if (auto root = fromEnvironment("TAVIX_ROOT")) return *root;
    if (auto data = fromEnvironment("XDG_DATA_HOME")) return *data / "tavix";
    if (auto home = fromEnvironment("HOME")) return *home / ".local" / "share" / "tavix";
    return fs::temp_directory_path() / "tavix";
}

// Paths::root() takes and releases the mutex itself, so this must not be called with it held.
// After a failure the path is still returned, so the folder may not exist.
fs::path writableFolder(const char* name) {
    fs::path folder = Paths::root() / name;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) consoleWarning("Paths: cannot create " + folder.string() + ": " + error.message());
    return folder;
}

}  // namespace

fs::path Paths::root() {
    auto& s = pathState();
    std::lock_guard lock(s.mutex);
    // A later change to the environment has no effect until reset() clears this.
    if (!s.root) s.root = defaultRoot();
    return *s.root;
}

fs::path Paths::bundle() {
    auto& s = pathState();
    std::lock_guard lock(s.mutex);
    if (!s.bundle) s.bundle = fromEnvironment("TAVIX_BUNDLE").value_or(fs::path(TAVIX_BUNDLE_DIR));
    return *s.bundle;
}

fs::path Paths::documents() { return writableFolder("Documents"); }
fs::path Paths::caches() { return writableFolder("Caches"); }
fs::path Paths::settings() { return writableFolder("Settings"); }

// The part of this class's interface that only the tests use.

void Paths::setBundle(const fs::path& bundle) {
    auto& s = pathState();
    std::lock_guard lock(s.mutex);
    s.bundle = bundle;
}

void Paths::reset() {
    auto& s = pathState();
    std::lock_guard lock(s.mutex);
    s.root.reset();
    s.bundle.reset();
}

// The rest of this class's interface, which the game does not use.

void Paths::setRoot(const fs::path& root) {
    auto& s = pathState();
    std::lock_guard lock(s.mutex);
    s.root = root;
}

}  // namespace tavix::platform
