/*
 * Checks Settings against its file, settings.json in Paths::settings(). A TemporaryRoot comes
 * first in each test or case, so that values start empty and the file lies in a folder of its own.
 * Settings::reset() plays the part of a restart: what is read after it has to come from the file.
 * The tests set values or write the file directly, reset where a reload matters, and read back.
 */
#include "platform/foundation/Settings.h"

#include "TemporaryRoot.h"
#include "support/NotAFile.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using tavix::platform::Paths;
using tavix::platform::Settings;
using tavix::platform::testing::TemporaryRoot;

namespace {

// Reads from the stream's current position to its end, so a stream opened before a change can be
// read after it.
std::string readWhole(std::istream& in) {
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Settings, ValuesSurviveAReloadWithTheirKinds) {
    TemporaryRoot root;
    Settings::setBool("SOUND", false);
    Settings::setBool("VIBRATE", true);
    // This number does not fit in 32 bits, so narrowing it on the way to the file or back would
    // change it.
    Settings::setInt("COUNT", -1234567890123);
    Settings::setString("LANGUAGE", "EnglistTexts.plist");
    Settings::setString("USERNAME", "ngọc");
    Settings::setString("GONE", "x");
    Settings::remove("GONE");

    // No synchronize() comes before this, so the values have to reach the file without the caller
    // asking for it.
    Settings::reset();  // as at the next start

    EXPECT_TRUE(Settings::has("SOUND"));
    EXPECT_FALSE(Settings::getBool("SOUND", true));
    EXPECT_TRUE(Settings::getBool("VIBRATE"));
    EXPECT_EQ(Settings::getInt("COUNT"), -1234567890123);
    EXPECT_EQ(Settings::getString("LANGUAGE"), "EnglistTexts.plist");
    EXPECT_EQ(Settings::getString("USERNAME"), "ngọc");
    EXPECT_FALSE(Settings::has("GONE"));
    EXPECT_FALSE(Settings::has("IS_NOT_FIRST_TIME"));
    EXPECT_TRUE(Settings::getBool("IS_NOT_FIRST_TIME", true));  // absent: the caller's fallback
    EXPECT_EQ(Settings::getInt("MISSING", 7), 7);
    EXPECT_EQ(Settings::getString("MISSING"), std::nullopt);
}

TEST(Settings, ReadsConvertBetweenKindsLikeTheCallersExpect) {
    TemporaryRoot root;
    Settings::setString("WELCOME_STRING", "YES");
    Settings::setString("NO_TEXT", "NO");
    Settings::setString("NUMBER_TEXT", "42");
    Settings::setString("WORD", "abc");
    Settings::setInt("ZERO", 0);
    Settings::setInt("FIVE", 5);
    Settings::setBool("FLAG", true);

    EXPECT_TRUE(Settings::getBool("WELCOME_STRING"));
    // Where false is expected the fallback is true, so a conversion that failed and gave the
    // fallback would not pass.
    EXPECT_FALSE(Settings::getBool("NO_TEXT", true));
    EXPECT_TRUE(Settings::getBool("NUMBER_TEXT"));
    EXPECT_FALSE(Settings::getBool("ZERO", true));
    EXPECT_TRUE(Settings::getBool("FIVE"));
    EXPECT_EQ(Settings::getInt("NUMBER_TEXT"), 42);
    // Text that is no number gives the caller's fallback, -1, and not 0.
    EXPECT_EQ(Settings::getInt("WORD", -1), -1);
    EXPECT_EQ(Settings::getInt("FLAG"), 1);
    EXPECT_EQ(Settings::getString("FIVE"), "5");
}

TEST(Settings, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFiles) {
    TemporaryRoot root;
    Settings::setString("USERNAME", "first");
    const auto file = Paths::settings() / "settings.json";
    // Opening reads nothing yet. If the new file is moved over the old name, this stream still
    // reaches the old contents; if the file were rewritten in place, it would read the new bytes.
    std::ifstream before(file, std::ios::binary);  // a reader that opened the old file...
    ASSERT_TRUE(before);

    Settings::setString("USERNAME", std::string(4096, 'n'));  // ...while it is replaced

    // The false turns off exceptions: text that does not parse gives a discarded value, which is
    // no object, so the next check fails with its message.
    const auto old = nlohmann::json::parse(readWhole(before), nullptr, false);
    ASSERT_TRUE(old.is_object()) << "the old file was changed in place";
    EXPECT_EQ(old.value("USERNAME", ""), "first");
    std::ifstream after(file, std::ios::binary);
    EXPECT_EQ(nlohmann::json::parse(readWhole(after)).value("USERNAME", ""), std::string(4096, 'n'));

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Paths::settings()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

TEST(Settings, ADamagedFileIsSetAsideAndTheSettingsStartAnew) {
    // What holds no settings is not written over: it goes aside whole as "settings.json.damaged",
    // and the settings start anew and are kept again. A blank file holds nothing to lose.
    const struct {
        const char* name;
        // A std::string with a given length can hold the binary case's zero byte; built from the
        // bare literal, it would end after two bytes.
        std::string contents;
        bool setAside;
    } cases[] = {
        {"cut short", "{\"SOUND\": tru", true},
        {"not a table", "[true, false]", true},
        {"binary", std::string("\xff\xfe\x00\x01", 4), true},
        {"empty", "", false},
        {"blank", " \n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryRoot root;
        const auto file = Paths::settings() / "settings.json";
        const auto aside = Paths::settings() / "settings.json.damaged";
        TemporaryRoot::write(file, c.contents);
        // Drops what is in memory, so that the next read meets the file just written.
        Settings::reset();

        EXPECT_FALSE(Settings::has("SOUND"));
        EXPECT_TRUE(Settings::getBool("SOUND", true));

        // The stored false differs from the fallback of true, so the read after the reset passes
        // only if the value was saved. The set-aside file is compared after this save, which must
        // not have touched it.
        Settings::setBool("SOUND", false);
        Settings::reset();
        EXPECT_TRUE(Settings::has("SOUND"));
        EXPECT_FALSE(Settings::getBool("SOUND", true));
        EXPECT_EQ(std::filesystem::exists(aside), c.setAside);
        if (c.setAside) {
            std::ifstream in(aside, std::ios::binary);
            EXPECT_TRUE(readWhole(in) == c.contents) << "set aside whole";
        }
    }
}

TEST(Settings, AFileThatCannotBeReadIsToldAndNotSavedOverInThatRun) {
    // Something in the file's place that is no regular file is neither waited on (a pipe) nor read
    // without end (a link to /dev/zero); a file past its bound is not read. Each is told once on
    // the console and left as it was: the run's changes serve it from memory.
    const std::string tooLong = "{\"SOUND\": false, \"PAD\": \"" + std::string(1u << 20, 'x') + "\"}";
    auto cases = tavix::testing::notRegularFiles();
    // The padding alone is 1 << 20 = 1048576 bytes, so the text around it takes the file past the
    // bound. It is valid JSON with SOUND false, so reading SOUND as true below shows that its
    // contents were not used.
    cases.push_back({"longer than 1 MiB", [&](const std::filesystem::path& file) { TemporaryRoot::write(file, tooLong); },
                     "longer than 1048576 bytes"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryRoot root;
        const auto file = Paths::settings() / "settings.json";
        std::filesystem::create_directories(file.parent_path());
        c.make(file);
        // symlink_status does not follow a link, so a link replaced by a file of another type
        // would be noticed.
        const auto before = std::filesystem::symlink_status(file).type();
        Settings::reset();

        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(Settings::getBool("SOUND", true)) << "reads as empty";
        Settings::setBool("SOUND", false);
        Settings::setString("LANGUAGE", "VNTexts.plist");
        EXPECT_FALSE(Settings::getBool("SOUND", true)) << "the run's change serves it";
        EXPECT_FALSE(Settings::synchronize()) << "not written";
        const std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(console.find(file.string() + " could not be read: " + c.reason), std::string::npos) << console;
        // The first and last places found are the same only if the words occur once; the check
        // above rules out that both are npos.
        EXPECT_EQ(console.find("could not be read"), console.rfind("could not be read")) << "said once: " << console;

        EXPECT_EQ(std::filesystem::symlink_status(file).type(), before) << "left in place";
        // Only a regular file is read back: opening a pipe could block, and a link to /dev/zero
        // has no end.
        if (std::filesystem::is_regular_file(file)) {
            std::ifstream in(file, std::ios::binary);
            EXPECT_TRUE(readWhole(in) == tooLong) << "unchanged";
        }
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Paths::settings()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"settings.json"}) << "no temporary file left either";
    }
}

TEST(Settings, ValuesOfOtherKindsInTheFileAreIgnored) {
    TemporaryRoot root;
    // One usable value stands among four that are not, so the file must be neither refused whole
    // nor set aside. The unusable ones count as absent: 1.5 is not cut to 1.
    TemporaryRoot::write(Paths::settings() / "settings.json",
                         R"({"LANGUAGE": "VNTexts.plist", "NESTED": {"a": 1}, "LIST": [1], "RATIO": 1.5, "NOTHING": null})");
    Settings::reset();
    EXPECT_EQ(Settings::getString("LANGUAGE"), "VNTexts.plist");
    for (const char* key : {"NESTED", "LIST", "RATIO", "NOTHING"}) EXPECT_FALSE(Settings::has(key)) << key;
}
