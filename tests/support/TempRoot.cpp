/*
 * Points the process-wide paths, client log and settings at a new folder while a root is alive,
 * and puts them back when it ends, so two live roots would override each other.
 */
#include "support/TempRoot.h"

#include "core/ClientLog.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tavix::testing {

TempRoot::TempRoot() {
    // The process id separates test programs running side by side and the counter separates roots
    // within one, as in tavix-test-4321-0, then tavix-test-4321-1.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tavix-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    platform::Paths::setRoot(path_);
    for (const auto& folder : {platform::Paths::documents(), platform::Paths::caches(), platform::Paths::settings()})
        std::filesystem::create_directories(folder);
    ClientLog::setFolder(path_);
    platform::Settings::reset();  // the settings file of this root, read afresh
}

TempRoot::~TempRoot() {
    platform::Settings::reset();
    ClientLog::setFolder({});
    platform::Paths::reset();
    std::error_code ignored;
    // The error_code overload does not throw on a failed removal, which would end the program
    // here.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempRoot::clientLog() const {
    std::ifstream file(path_ / ClientLog::fileName, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace tavix::testing
