#pragma once
// A data root of the fuzz process's own in a fresh temporary folder (settings, caches, the client
// log), removed again when the process ends.

#include "core/ClientLog.h"
#include "platform/foundation/Paths.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tavix::fuzz {

class FuzzRoot {
public:
    explicit FuzzRoot(const std::string& target)
        : path_(std::filesystem::temp_directory_path() / ("tavix-fuzz-" + target + "-" + std::to_string(::getpid()))) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_, ignored);
        platform::Paths::setRoot(path_);
        ClientLog::setFolder(path_);
    }
    ~FuzzRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FuzzRoot(const FuzzRoot&) = delete;
    FuzzRoot& operator=(const FuzzRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tavix::fuzz
