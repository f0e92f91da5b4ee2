/*
 * Points Paths at new folders while the object lives and resets Settings at both ends. Both are
 * shared by the whole process, so make it before using either, and keep one at a time: the end of
 * one undoes the paths of another.
 */
#pragma once
// A fresh, empty data root (and bundle folder) for one test; removed afterwards.

#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace tavix::platform::testing {

class TemporaryRoot {
public:
    TemporaryRoot() {
        // The process id keeps parallel runs apart, and the counter keeps apart several roots made
        // in one test, as in a loop over cases.
        static std::atomic<int> counter{0};
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("tavix-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 (test ? test->name() : "root"));
        std::filesystem::create_directories(path_ / "bundle");
        Paths::setRoot(path_ / "data");
        Paths::setBundle(path_ / "bundle");
        Settings::reset();
    }
    ~TemporaryRoot() {
        Settings::reset();
        Paths::reset();
        // With an error code, a failed removal does not throw out of the destructor, which would
        // end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

    // Makes the parent folders first, since the constructor itself creates only the bundle folder.
    static void write(const std::filesystem::path& file, std::string_view bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path path_;
};

}  // namespace tavix::platform::testing
