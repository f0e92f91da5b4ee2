// The room screens' text rules: a typed table number, field limits counted in characters (the
// settings' on the text a change leaves, the forms' before it), and the invitation's table text
// used as a format with a name from the server.

#include "rooms/RoomText.h"
#include "views/TextFormat.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace tavix::rooms {
namespace {

TEST(RoomTextTest, ATypedTableNumberReadsItsLeadingDigitsAndStopsAtThe32BitLimits) {
    const struct {
        const char* typed;
        std::int32_t board;
    } cases[] = {
        {"12", 12},          {"12x", 12},     {"abc", 0},       {"", 0},
        {"  7", 7},          {"-3", -3},      {"+5", 5},        {"x12", 0},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"2147483648", std::numeric_limits<std::int32_t>::max()},
        {"99999999999999999999", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(leadingInteger(c.typed), c.board) << '"' << c.typed << '"';
}

TEST(RoomTextTest, ATypedAmountReadsTheSameWayIntoSixtyFourBitsWithoutWrapping) {
    const struct {
        const char* typed;
        std::int64_t amount;
    } cases[] = {
        {" +25abc", 25},
        {"2147483648", 2147483648},  // past the 32-bit limit: kept, for its caller to refuse
        {"-7", -7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"99999999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-99999999999999999999999", std::numeric_limits<std::int64_t>::min()},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(leadingInteger64(c.typed), c.amount) << '"' << c.typed << '"';
}

TEST(RoomTextTest, TheSettingsJudgeTheTextAChangeWouldLeaveAndRefuseOneThatPassesTheLimitWhole) {
    const struct {
        const char* text;
        platform::ui::TextRange range;
        const char* replacement;
        std::size_t limit;
        bool taken;
        const char* what;
    } cases[] = {
        {"abcdefghijklmn", {14, 0}, "o", 15, true, "the fifteenth character"},
        {"abcdefghijklmno", {15, 0}, "p", 15, false, "the sixteenth"},
        {"abcdefghijklmn", {14, 0}, "xyz", 15, false, "an input method's word past the limit"},
        {"abcdefghijkl", {12, 0}, "xyz", 15, true, "a word that ends at the limit"},
        {"abcde", {5, 0}, "fghij", 6, false, "a password of ten"},
        {"", {0, 0}, "abcdefghijklmnopq", 15, false, "a paste into the empty field"},
        {"abcdef", {0, 2}, "xyz", 6, false, "a selection overwritten with more"},
        {"abcdef", {1, 3}, "xyz", 6, true, "a selection overwritten with as many"},
        {"abcdef", {5, 1}, "", 6, true, "deleting"},
        {"abcdefghijklmnopqrst", {19, 1}, "", 15, true, "deleting from a name that came longer"},
        {"abcdefghijklmnopqrst", {0, 3}, "xy", 15, true, "overwriting it with fewer"},
        {"abcdefghijklmnopqrst", {0, 1}, "xy", 15, false, "lengthening it"},
        {"Phòng Rồng Đỏ!", {14, 0}, "!", 15, true, "characters, not bytes"},
        {"Phòng Rồng Đỏ!!", {15, 0}, "ạ", 15, false, "one past the limit"},
        {"Phòng Rồng Đỏ!!", {13, 2}, "ạ", 15, true, "one for two"},
        {"Phòng Rồng", {10, 0}, " Lửa", 15, true, "a Vietnamese word that fits"},
        {"Phòng Rồng", {10, 0}, " Đỏ Lửa", 15, false, "one that does not"},
        // A character beyond U+FFFF counts two, as every typed limit counts it.
        {"abcdefghijklm", {13, 0}, "\xF0\x9F\x90\x89", 15, true, "a dragon at the end"},
        {"abcdefghijklmn", {14, 0}, "\xF0\x9F\x90\x89", 15, false, "a dragon past it"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(acceptsChange(c.text, c.range, c.replacement, c.limit), c.taken) << c.what;
}

TEST(RoomTextTest, TheCreateFormAndTheInvitationPromptCountBeforeTheChange) {
    const struct {
        const char* text;
        platform::ui::TextRange range;
        std::size_t limit;
        bool taken;
    } cases[] = {
        {"abcdefghijklmn", {14, 0}, 15, true},   // the fifteenth character, or a paste of any length
        {"abcdefghijklmno", {15, 0}, 15, false}, // the sixteenth
        {"abcdef", {6, 0}, 6, false},
        {"abcdef", {5, 1}, 6, true},             // deleting, or overwriting a selection
        {"abcdefghijklmno", {0, 3}, 15, true},
        {"Phòng Rồng Đỏ!!", {15, 0}, 15, false},
        {"Phòng Rồng Đỏ!", {14, 0}, 15, true},
    };
    for (const auto& c : cases) EXPECT_EQ(acceptsChangeWhileBelowLimit(c.text, c.range, c.limit), c.taken) << c.text;
}

TEST(RoomTextTest, CutsCountWholeCharacters) {
    EXPECT_EQ(firstCharacters("Phòng Rồng Đỏ", 7), "Phòng R");
    EXPECT_EQ(firstCharacters("Đỏ", 15), "Đỏ");
    EXPECT_EQ(firstCharacters("abcdefghijklmnopq", 15), "abcdefghijklmno");
    EXPECT_EQ(firstCharacters("abcdefghijklmn\xF0\x9F\x90\x89", 15), "abcdefghijklmn") << "never half a pair";
}

TEST(RoomTextTest, ATableTextTakesServerNamesOnlyAsValues) {
    // The invitation's text is such a format; its values are the inviter's name and two numbers.
    using views::formatText;
    EXPECT_EQ(formatText("%@ invites you to table %d (level %d).", {"Mira", std::int64_t{7}, std::int64_t{12}}),
              "Mira invites you to table 7 (level 12).");
    EXPECT_EQ(formatText("%@ at %d", {"%d%s%@%n", std::int64_t{3}}), "%d%s%@%n at 3");
    // A table text with the wrong placeholders shows the values as what they are, and one
    // placeholder too many stays as written.
    EXPECT_EQ(formatText("%d and %@ and %d", {"Mira", std::int64_t{7}}), "Mira and 7 and %d");
    EXPECT_EQ(formatText("100%% at %ld%", {std::int64_t{5}}), "100% at 5%");
}

}  // namespace
}  // namespace tavix::rooms
