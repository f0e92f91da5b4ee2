#include "platform/foundation/StoreFile.h"

#include "support/NotAFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using tavix::platform::StoreFile;
namespace fs = std::filesystem;

namespace {

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace

// A store's file is written over only when it was missing or read: one that is there but could
// not be read, or whose contents the store could not use, is told once (naming the store and the
// file, with why) and left exactly as it was, with nothing written beside it, for the whole run.
TEST(StoreFile, AFileThatCouldNotBeReadOrUsedIsToldOnceAndNeverWrittenOver) {
    const fs::path folder = fs::temp_directory_path() / ("tavix-store-file-" + std::to_string(::getpid()));
    const fs::path file = folder / "store.json";
    constexpr std::size_t kBound = 64;
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;  // nothing: missing
        std::optional<std::string> read;            // what read() gives
        std::string keptFor;                        // empty: written over; else the reason told
    };
    std::vector<Case> cases = {
        {"missing", nullptr, std::nullopt, ""},
        {"read", [](const fs::path& at) { std::ofstream(at) << "{\"a\": 1}"; }, "{\"a\": 1}", ""},
        {"read, but not what the store can use", [](const fs::path& at) { std::ofstream(at) << "{\"a\": "; },
         "{\"a\": ", "not JSON"},
    };
    for (auto& thing : tavix::testing::notRegularFiles()) cases.push_back({thing.name, thing.make, std::nullopt, thing.reason});
    const auto past = tavix::testing::pastTheBound(kBound, "{}");
    cases.push_back({past.name, past.make, std::nullopt, past.reason});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.make) c.make(file);
        const auto kind = fs::symlink_status(file).type();
        const std::string before = fs::is_regular_file(file) ? contentsOf(file) : "";

        ::testing::internal::CaptureStderr();
        StoreFile store(file, "The store", kBound);
        EXPECT_EQ(store.read(), c.read);
        if (c.read && !c.keptFor.empty()) {
            store.keep(c.keptFor);
            store.keep("told only once");
        }
        const bool saved = store.save("{\"b\": 2}");
        const bool savedAgain = store.save("{\"b\": 3}");
        const std::string said = ::testing::internal::GetCapturedStderr();

        if (c.keptFor.empty()) {
            EXPECT_FALSE(store.kept());
            EXPECT_TRUE(saved && savedAgain);
            EXPECT_EQ(contentsOf(file), "{\"b\": 3}");
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_TRUE(store.kept());
        EXPECT_FALSE(saved || savedAgain);
        const std::string told =
            "The store: " + file.string() + " could not be read: " + c.keptFor + "; nothing is saved over it in this run";
        EXPECT_NE(said.find(told), std::string::npos) << said;
        EXPECT_EQ(said.find("could not be read"), said.rfind("could not be read")) << "once: " << said;
        EXPECT_EQ(fs::symlink_status(file).type(), kind) << "left in place";
        if (kind == fs::file_type::regular) {
            EXPECT_TRUE(contentsOf(file) == before) << "unchanged";
        }
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"store.json"}) << "nothing written beside it";
    }
    fs::remove_all(folder);
}

// A client's store sets a file it cannot use aside rather than keeping it in its place: the file
// goes, byte for byte, to its name with ".damaged" (the next free ".damaged-N" when another is
// there, which is never written over), the console says where, and the store's own file is
// written anew from then on.
TEST(StoreFile, ADamagedFileIsSetAsideUnderANameThatSaysSoAndTheStoreStartsAnew) {
    const fs::path folder = fs::temp_directory_path() / ("tavix-store-aside-" + std::to_string(::getpid()));
    const fs::path file = folder / "store.json";
    const std::string damaged = std::string("{\"a\": \xff", 7);
    const struct {
        const char* name;
        std::vector<std::string> before;  // the names of earlier set-aside files already there
        std::string aside;
    } cases[] = {
        {"the first", {}, "store.json.damaged"},
        {"after two others", {"store.json.damaged", "store.json.damaged-2"}, "store.json.damaged-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& name : c.before) std::ofstream(folder / name) << name;
        std::ofstream(file, std::ios::binary) << damaged;

        ::testing::internal::CaptureStderr();
        StoreFile store(file, "The store");
        EXPECT_EQ(store.read(), damaged);
        EXPECT_TRUE(store.setAside("not JSON"));
        EXPECT_FALSE(store.kept());
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(store.save("{\"b\": 2}"));
        const std::string said = ::testing::internal::GetCapturedStderr();

        EXPECT_NE(said.find("The store: " + file.string() + " could not be read: not JSON; it is kept as " +
                            (folder / c.aside).string() + " and the store starts anew"),
                  std::string::npos)
            << said;
        EXPECT_TRUE(contentsOf(folder / c.aside) == damaged) << "set aside whole";
        for (const auto& name : c.before) EXPECT_EQ(contentsOf(folder / name), name) << "never written over";
        EXPECT_EQ(contentsOf(file), "{\"b\": 2}");
        EXPECT_FALSE(StoreFile::isBlank(damaged));
    }
    for (const char* blank : {"", " \n\t\r\n"}) EXPECT_TRUE(StoreFile::isBlank(blank));
    fs::remove_all(folder);
}
