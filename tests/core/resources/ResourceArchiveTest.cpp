#include "core/resources/ResourceArchive.h"

#include "core/CoreTestSupport.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/OffMain.h"

#include <zip.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <random>

namespace tavix {
namespace {

using ResourceArchiveTest = testing::CoreFixture;

// Writes a zip archive with the given entries (name, contents), deflated or stored.
void writeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
              int method = Z_DEFLATED) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

TEST_F(ResourceArchiveTest, OnlyPlainTopLevelNamesAreWrittenIntoTheFolder) {
    const auto work = root_ / "work";
    const auto folder = work / "Caches";
    std::filesystem::create_directories(folder / "sub");
    const auto archive = work / "Caches.zip";
    writeZip(archive, {{"A.png", "a"},
                       {"../escaped.png", "x"},
                       {"sub/inner.png", "x"},
                       {"/tmp/absolute.png", "x"},
                       {"..\\win.png", "x"},
                       {"..", "x"},
                       {"dir/", ""},
                       {"B.txt", "b"}});
    platform::Files::writeAtomically(folder / "B.txt", "old");

    EXPECT_EQ(ResourceArchive::entryCount(archive), 8);
    EXPECT_EQ(ResourceArchive::extract(archive, folder), 2);
    EXPECT_EQ(platform::Files::read(folder / "A.png"), "a");
    EXPECT_EQ(platform::Files::read(folder / "B.txt"), "b");  // replaced
    EXPECT_FALSE(platform::Files::exists(work / "escaped.png"));
    EXPECT_FALSE(platform::Files::exists(folder / "sub" / "inner.png"));
    EXPECT_FALSE(platform::Files::exists(folder / "dir"));
    EXPECT_EQ(platform::Files::list(folder), (std::vector<std::string>{"A.png", "B.txt", "sub"}));
    EXPECT_EQ(platform::Files::list(work), (std::vector<std::string>{"Caches", "Caches.zip"}));

    EXPECT_EQ(ResourceArchive::folderItemCount(folder), 3);
    EXPECT_FALSE(ResourceArchive::extract(work / "missing.zip", folder).has_value());
    EXPECT_FALSE(ResourceArchive::entryCount(folder / "A.png").has_value());
    // Only a plain file is read: a folder is refused, and a pipe is not waited on.
    EXPECT_FALSE(ResourceArchive::entryCount(folder).has_value());
    ASSERT_EQ(::mkfifo((work / "pipe.zip").c_str(), 0600), 0);
    EXPECT_FALSE(ResourceArchive::extract(work / "pipe.zip", folder).has_value());
}

// At the game's quit the unpacking goes no further than the entry it is at (each is a write to
// the disk): nothing more is written, and the next start unpacks the archive whole.
TEST_F(ResourceArchiveTest, AtTheGamesQuitNoFurtherEntryIsWritten) {
    const auto archive = root_ / "Caches.zip";
    const auto folder = root_ / "Caches";
    std::filesystem::create_directories(folder);
    writeZip(archive, {{"A.png", "a"}, {"B.txt", "b"}});
    platform::OffMain::stop();
    EXPECT_EQ(ResourceArchive::extract(archive, folder), 0);
    platform::OffMain::reset();
    EXPECT_TRUE(platform::Files::list(folder).empty());
    EXPECT_EQ(ResourceArchive::extract(archive, folder), 2);
}

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

// The archive is read through a window of the file: entries before, across and after its
// edges, read after the directory at the end, come out byte for byte.
TEST_F(ResourceArchiveTest, EntriesLargerThanTheReadWindowComeOutWhole) {
    const std::vector<std::pair<std::string, std::string>> entries = {{"A.bin", randomBytes(70'000, 1)},
                                                                      {"B.txt", "b"},
                                                                      {"C.bin", randomBytes(150'001, 2)},
                                                                      {"D.txt", std::string(200'000, 'd')}};
    const auto archive = root_ / "Caches.zip";
    const auto folder = root_ / "Caches";
    std::filesystem::create_directories(folder);
    for (const int method : {0, Z_DEFLATED}) {
        SCOPED_TRACE(method);
        writeZip(archive, entries, method);
        EXPECT_EQ(ResourceArchive::entryCount(archive), 4);
        EXPECT_EQ(ResourceArchive::extract(archive, folder), 4);
        for (const auto& [name, bytes] : entries) EXPECT_TRUE(platform::Files::read(folder / name) == bytes) << name;
    }
}

// An entry whose headers claim more bytes than the file holds ends in a short read: that entry
// is refused, the others are written.
TEST_F(ResourceArchiveTest, AnEntryRunningPastTheEndOfTheFileIsRefused) {
    const auto archive = root_ / "Caches.zip";
    const auto folder = root_ / "Caches";
    std::filesystem::create_directories(folder);
    writeZip(archive, {{"A.txt", "a"}, {"B.bin", randomBytes(100'000, 3)}}, 0);
    std::string bytes = *platform::Files::read(archive);
    // Both headers of B.bin (local and central) claim a further MiB, stored and unpacked.
    const auto claimMore = [&](std::size_t header, std::size_t sizesAt) {
        for (const std::size_t field : {sizesAt, sizesAt + 4}) {
            std::uint32_t size = 0;
            std::memcpy(&size, &bytes[header + field], 4);
            size += 1u << 20;
            std::memcpy(&bytes[header + field], &size, 4);
        }
    };
    const std::size_t local = bytes.find(std::string("PK\3\4", 4), bytes.find("A.txt") + 5);
    const std::size_t central = bytes.rfind(std::string("PK\1\2", 4));
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    ASSERT_EQ(bytes.compare(local + 30, 5, "B.bin"), 0);
    ASSERT_EQ(bytes.compare(central + 46, 5, "B.bin"), 0);
    claimMore(local, 18);
    claimMore(central, 20);
    ASSERT_TRUE(platform::Files::writeAtomically(archive, bytes));

    EXPECT_EQ(ResourceArchive::entryCount(archive), 2);
    EXPECT_EQ(ResourceArchive::extract(archive, folder), 1);
    EXPECT_EQ(platform::Files::read(folder / "A.txt"), "a");
    EXPECT_FALSE(platform::Files::exists(folder / "B.bin"));
}

TEST_F(ResourceArchiveTest, TheBundleArchiveHoldsOnlyPlainNames) {
    const auto archive = std::filesystem::path(TAVIX_BUNDLE_DIR) / "Caches.zip";
    const auto count = ResourceArchive::entryCount(archive);
    ASSERT_TRUE(count.has_value());
    const auto folder = root_ / "unpacked";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(ResourceArchive::extract(archive, folder), *count);
}

}  // namespace
}  // namespace tavix
