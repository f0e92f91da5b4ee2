#pragma once
// What may stand in a file's place and is no regular file, each with the reason a read through
// platform::Files gives for it: the rows of the tests that check that a reader waits on no pipe
// nobody writes to, reads no device such as /dev/zero without end and reads no folder.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tavix::testing {

struct InPlaceOfAFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;  // puts it at the path
    std::string reason;                                       // as the read tells it
};

inline std::vector<InPlaceOfAFile> notRegularFiles() {
    return {
        {"a pipe", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "not a regular file"},
        {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
         "a folder, not a file"},
    };
}

// A file one byte past `bound` that starts with `start`, the rest a hole of zeros (no disk
// written for it), with the reason a read bound by `bound` gives.
inline InPlaceOfAFile pastTheBound(std::size_t bound, std::string start) {
    return {"one byte past the bound",
            [bound, start](const std::filesystem::path& file) {
                std::ofstream(file, std::ios::binary) << start;
                std::filesystem::resize_file(file, bound + 1);
            },
            "longer than " + std::to_string(bound) + " bytes"};
}

}  // namespace tavix::testing
