// The room screens' text rules: a typed table number, field limits counted in characters, and
// the invitation's table text used as a format with a name from the server.

#include "rooms/RoomText.h"
#include "views/TextFormat.h"

#include <gtest/gtest.h>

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

TEST(RoomTextTest, AFieldAtItsLimitTakesNoMoreTypingButAlwaysTakesDeletingAndOverwriting) {
    EXPECT_TRUE(acceptsChange(14, 0, 15));   // the fifteenth character
    EXPECT_FALSE(acceptsChange(15, 0, 15));  // the sixteenth
    EXPECT_FALSE(acceptsChange(6, 0, 6));
    EXPECT_TRUE(acceptsChange(6, 1, 6));     // deleting, or overwriting a selection
    EXPECT_TRUE(acceptsChange(15, 3, 15));
}

TEST(RoomTextTest, CutsCountWholeCharacters) {
    EXPECT_EQ(firstCharacters("Phòng Rồng Đỏ", 7), "Phòng R");
    EXPECT_EQ(firstCharacters("Đỏ", 15), "Đỏ");
    EXPECT_EQ(firstCharacters("abcdefghijklmnopq", 15), "abcdefghijklmno");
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
