#include "platform/foundation/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using tavix::platform::Files;
namespace fs = std::filesystem;

TEST(Files, LeftoversOfAnEndedProcessAreRemovedAndNothingElse) {
    const fs::path folder = fs::temp_directory_path() / ("tavix-files-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);  // a process that has ended: its number names no process now
    const std::string gone = std::to_string(ended);
    const std::string alive = std::to_string(::getpid());
    const std::string names[] = {
        ".A1.png.part-" + gone + "-0",   // a download cut off by the end of the program
        ".settings.json.tmp-" + gone + "-3",
        ".B2.png.part-" + alive + "-1",  // this process may still be writing it
        "A1.png",                        // downloaded files stay
        ".hidden",
        ".odd.part-x-1",
    };
    for (const auto& name : names) std::ofstream(folder / name) << "bytes";
    EXPECT_EQ(Files::removeLeftovers(folder), 2);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".B2.png.part-" + alive + "-1", "A1.png", ".hidden", ".odd.part-x-1"}));
    fs::remove_all(folder);
}

// A read gives the whole file, or nothing when it cannot be read, and never throws: a folder
// where a file is looked for, a missing file, a file of /proc (which says it is empty).
TEST(Files, AReadGivesTheWholeFileOrNothingWithoutThrowing) {
    const fs::path folder = fs::temp_directory_path() / ("tavix-read-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "settings.json");
    const std::string bytes = std::string("a\0b", 3) + std::string(200000, 'x');  // past one read's buffer
    std::ofstream(folder / "file.bin", std::ios::binary) << bytes;
    EXPECT_EQ(Files::read(folder / "file.bin"), bytes);
    EXPECT_EQ(Files::read(folder / "settings.json"), std::nullopt) << "a folder";
    EXPECT_EQ(Files::read(folder / "missing"), std::nullopt);
    const auto status = Files::read("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("Pid:\t" + std::to_string(::getpid()) + "\n"), std::string::npos);
    fs::remove_all(folder);
}

// Only a regular file is read, and only up to its caller's bound: a pipe in a file's place is
// not waited on (its writer may never come), a link to a device is not read without end, and a
// file past the bound is refused, also one of /proc, which says it is empty. What is there but
// cannot be read is told apart from what is missing.
TEST(Files, AReadTakesARegularFileWithinItsBoundAndTellsMissingFromUnreadable) {
    const fs::path folder = fs::temp_directory_path() / ("tavix-read-kinds-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "folder");
    std::ofstream(folder / "ten.txt") << "0123456789";
    std::ofstream(folder / "not-a-folder") << "x";
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zeros");
    fs::create_symlink(folder / "ten.txt", folder / "link");
    fs::create_symlink(folder / "gone", folder / "dangling");
    using Kind = tavix::platform::FileRead::Kind;
    const struct Case {
        fs::path path;
        std::size_t bound;
        Kind kind;
        std::string reason;  // part of it
    } cases[] = {
        {folder / "ten.txt", 10, Kind::read, ""},
        {folder / "link", 10, Kind::read, ""},
        {folder / "ten.txt", 9, Kind::unreadable, "longer than 9 bytes"},
        {folder / "pipe", 1000, Kind::unreadable, "not a regular file"},
        {folder / "zeros", 1000, Kind::unreadable, "not a regular file"},
        {folder / "folder", 1000, Kind::unreadable, "a folder"},
        {"/proc/self/status", 16, Kind::unreadable, "longer than 16 bytes"},
        {folder / "missing", 1000, Kind::missing, ""},
        {folder / "dangling", 1000, Kind::missing, ""},
        {folder / "not-a-folder" / "file", 1000, Kind::missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string() + " within " + std::to_string(c.bound));
        const auto found = Files::readWhole(c.path, c.bound);
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_NE(found.reason.find(c.reason), std::string::npos) << found.reason;
        if (c.kind == Kind::read) {
            EXPECT_EQ(found.bytes, "0123456789");
        }
        EXPECT_EQ(Files::read(c.path, c.bound).has_value(), c.kind == Kind::read);
    }
    EXPECT_TRUE(fs::is_fifo(folder / "pipe")) << "left as it was";
    fs::remove_all(folder);
}
