#pragma once
// A fresh folder of the fuzz process's own, in memory (/dev/shm where the machine has it, else the
// temporary folder), removed again when the process ends: files rewritten per input cost no disk.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tavix::fuzz {

class MemoryFolder {
public:
    explicit MemoryFolder(const std::string& name) {
        std::error_code ignored;
        const std::filesystem::path memory = "/dev/shm";
        const auto parent = std::filesystem::is_directory(memory, ignored) ? memory : std::filesystem::temp_directory_path();
        path_ = parent / ("tavix-fuzz-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_, ignored);
    }
    ~MemoryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tavix::fuzz
