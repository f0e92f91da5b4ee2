#pragma once
// The app's folders. Documents, caches and settings live under one root: env TAVIX_ROOT,
// else $XDG_DATA_HOME/tavix, else ~/.local/share/tavix. The bundle (read-only data files)
// comes from env TAVIX_BUNDLE, else the folder the build was configured with.
// Writable folders are created on first use. Safe from any thread.

#include <filesystem>

namespace tavix::platform {

class Paths {
public:
    static std::filesystem::path root();        // the data root
    static std::filesystem::path bundle();      // the application's data files
    static std::filesystem::path documents();   // root/Documents
    static std::filesystem::path caches();      // root/Caches
    static std::filesystem::path settings();    // root/Settings

    // The part of this class's interface that only the tests use.
    static void setBundle(const std::filesystem::path& bundle);  // tests: move the bundle
    static void reset();                        // back to the environment's choice

    // The rest of this class's interface, which the game does not use.
    static void setRoot(const std::filesystem::path& root);      // tests: move the data root
};

}  // namespace tavix::platform
