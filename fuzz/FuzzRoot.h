#pragma once
// A data root of the fuzz process's own (settings, caches, the client log) in a memory folder,
// removed again when the process ends. The client log is written as the game writes it, but
// into /dev/null: a million inputs would fill the folder.

#include "MemoryFolder.h"
#include "core/ClientLog.h"
#include "platform/foundation/Paths.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace tavix::fuzz {

class FuzzRoot {
public:
    explicit FuzzRoot(const std::string& target) : folder_(target) {
        platform::Paths::setRoot(path());
        std::error_code ignored;
        std::filesystem::create_directories(path() / "log", ignored);
        std::filesystem::create_symlink("/dev/null", path() / "log" / ClientLog::fileName, ignored);
        ClientLog::setFolder(path() / "log");
    }

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    MemoryFolder folder_;
};

}  // namespace tavix::fuzz
