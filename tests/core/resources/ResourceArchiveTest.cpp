#include "core/resources/ResourceArchive.h"

#include "core/CoreTestSupport.h"
#include "platform/foundation/Files.h"

#include <zip.h>

#include <gtest/gtest.h>

namespace tavix {
namespace {

using ResourceArchiveTest = testing::CoreFixture;

// Writes a zip archive with the given entries (name, contents).
void writeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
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
