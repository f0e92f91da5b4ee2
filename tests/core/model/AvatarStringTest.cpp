#include "core/model/AvatarString.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(AvatarStringTest, ReadsTheGenderAndTheWornGearSkippingWhatIsNotAWholePair) {
    struct Case {
        std::string text;
        std::optional<std::int32_t> gender;
        std::vector<AvatarGear> gears;
    };
    const std::vector<Case> cases{
        {"1", 1, {}},
        {"0_2_5", 0, {{2, 5}}},
        {"1_0_3_1_5_3_12", 1, {{0, 3}, {1, 5}, {3, 12}}},
        {"1_4_20_3_9", 1, {{3, 9}}},                 // gear type 4 (a magic stone) is no gear
        {"1_0_3_1", 1, {{0, 3}}},                    // a last gear type without its item id
        {"0_3_abc_1_5", 0, {{1, 5}}},                // an item id that is not a number
        {"0_3_12x_2_../../7", 0, {}},                // text from the server never names a file
        {"0_1_99999999999", 0, {}},                  // beyond 32 bits
        {"1_2_-6_2_+7", 1, {{2, -6}, {2, 7}}},       // signs are numbers too; a type named twice stays twice
        {"x_1_2", std::nullopt, {{1, 2}}},
        {"_1_2", std::nullopt, {{1, 2}}},
        {"1__2_5", 1, {}},                           // pairs keep their places: ("", 2) is skipped, 5 is left over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const AvatarString look = AvatarString::parse(c.text);
        EXPECT_FALSE(look.isEmpty());
        EXPECT_EQ(look.gender(), c.gender);
        EXPECT_EQ(look.gears(), c.gears);
    }
    const AvatarString none = AvatarString::parse("");
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.gender(), std::nullopt);
    EXPECT_FALSE(none.isMale());
}

TEST(AvatarStringTest, TellsWhichGearTypesAreWorn) {
    const AvatarString look = AvatarString::parse("1_2_5_3_9");
    EXPECT_TRUE(look.isMale());
    EXPECT_TRUE(look.wears(2));
    EXPECT_TRUE(look.wears(3));
    EXPECT_FALSE(look.wears(1));
    EXPECT_FALSE(look.wears(0));
    EXPECT_FALSE(AvatarString::parse("2_1_5").isMale());
}

}  // namespace
}  // namespace tavix
