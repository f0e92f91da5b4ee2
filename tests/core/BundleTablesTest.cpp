/*
 * Checks the property lists in the bundle as data: the two language tables against each other, and
 * the layout tables for the shape their entries must have. Tables are read straight from the
 * bundle directory the build names, and the failure messages carry the key at fault.
 */
#include "core/GameResources.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <regex>

namespace tavix {
namespace {

using platform::PlistValue;

// Reads the file anew on each call, so the tests share no table.
PlistValue bundleTable(const char* name) {
    return platform::PropertyList::readFile(std::filesystem::path(TAVIX_BUNDLE_DIR) / name);
}

// The format specifiers of a text, in order ("%@", "%d", ...).
std::vector<std::string> specifiers(const std::string& text) {
    // "%@ has %d%%" gives "%@", "%d", "%%". Only bare specifiers are matched, with no width or
    // precision.
    std::vector<std::string> found;
    static const std::regex pattern(R"(%(@|l?l?d|u|f|s|%))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

TEST(BundleTablesTest, BothLanguagesHoldTheSameKeysWithMatchingFormats) {
    const auto english = bundleTable("EnglistTexts.plist");
    const auto vietnamese = bundleTable("VNTexts.plist");
    ASSERT_TRUE(english.isDictionary());
    ASSERT_TRUE(vietnamese.isDictionary());
    // Equal sizes and every English key found in the other table together mean the key sets are
    // the same.
    EXPECT_EQ(english.size(), vietnamese.size());
    for (const auto& [key, text] : english.dictionary()) {
        const auto* other = vietnamese.find(key);
        // Stops the test here, since the pointer is dereferenced below.
        ASSERT_NE(other, nullptr) << key << " has no Vietnamese text";
        EXPECT_FALSE(text.asString().empty()) << key;
        EXPECT_FALSE(other->asString().empty()) << key;
        // Order counts as well as kind, because format arguments are filled in by position.
        EXPECT_EQ(specifiers(text.asString()), specifiers(other->asString())) << key;
    }
    for (const char* key : {"NOTIFICATION_COME_BACK_GAME", "LOGIN_ID", "OK", "CANCEL", "DISCONNECT_MESSAGE"})
        EXPECT_NE(english.find(key), nullptr) << key;
}

TEST(BundleTablesTest, LayoutTablesReadAndNameTheirImages) {
    const auto layout = bundleTable("ResourcesList.plist");
    ASSERT_TRUE(layout.isDictionary());
    // An entry names its picture, or groups entries by screen (every value an entry of its own), or
    // is the table of font sizes.
    for (const auto& [key, entry] : layout.dictionary()) {
        // Tested first, because its values are plain numbers and would fail the check for groups.
        if (key == "GAME_FONT") {
            for (const auto& [name, size] : entry.dictionary()) EXPECT_GT(size.asInt(), 0) << name;
        } else if (entry.contains("Image")) {
            EXPECT_FALSE(entry["Image"].asString().empty()) << key;
        } else {
            EXPECT_GT(entry.size(), 0u) << key;
            for (const auto& [name, member] : entry.dictionary()) EXPECT_TRUE(member.isDictionary()) << key << "/" << name;
        }
    }
    // Follows one full path down to a width, which a misspelt or missing level would break.
    EXPECT_GT(layout["POPUP_ITEM"]["TITLE_LABEL"]["iPhonePosition"]["w"].asInt(), 0);
    const auto location = bundleTable("ResourceLocation.plist");
    EXPECT_GT(location["SOCIAL_INFO_RECT"]["iPhonePosition"]["w"].asInt(), 0);
}

}  // namespace
}  // namespace tavix
