/*
 * Checks the small helpers that turn device, number, date, version and link data into text or
 * answers. Most cases are tables of input and expected result, passed straight to static
 * functions. Some of those functions depend on process-wide state: the platform override, the
 * provider id, and the locale and time zone variables. The tests set that state before the calls,
 * and put back the override and the provider id afterwards.
 */
#include "core/UIController.h"
#include "core/UIDeviceHardware.h"
#include "core/URLParser.h"
#include "core/Util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

namespace tavix {
namespace {

TEST(DeviceTest, ModelNamesFromTheTablePassOthersThrough) {
    const std::pair<const char*, const char*> cases[] = {
        {"iPad1,1", "iPad"}, {"iPhone5,2", "iPhone5,2"}, {"x86_64", "Simulator"},
        {"iPhone3,3", "Verizon iPhone 4"}, {"ThinkPad X1", "ThinkPad X1"},
    };
    for (auto [identifier, name] : cases) EXPECT_EQ(UIDeviceHardware::platformString(identifier), name);

    // Without an override the model comes from the machine running the test, so only its being
    // non-empty can be checked.
    UIDeviceHardware::setPlatformOverride(std::nullopt);
    EXPECT_FALSE(UIDeviceHardware::platform().empty()) << "the machine reports some model";
}

TEST(DeviceTest, DesktopsCountAsPhones) {
    struct Case {
        const char* identifier;
        bool tablet;
        bool phone;
    };
    // Tablet and phone are not opposites: an iPod is neither, while a name from no known device
    // family counts as a phone.
    const Case cases[] = {
        {"iPad2,1", true, false}, {"iPhone4,1", false, true}, {"iPod4,1", false, false}, {"Linux aarch64", false, true},
    };
    for (const auto& c : cases) {
        UIDeviceHardware::setPlatformOverride(c.identifier);
        EXPECT_EQ(UIDeviceHardware::isTablet(), c.tablet) << c.identifier;
        EXPECT_EQ(UIDeviceHardware::isPhone(), c.phone) << c.identifier;
    }
    // The override is static and would otherwise reach the tests that run later in this process.
    UIDeviceHardware::setPlatformOverride(std::nullopt);
}

TEST(DeviceTest, NumbersAreGroupedByThousands) {
    setenv("LC_ALL", "C", 1);  // the device's locale, read at the first number formatted
    // INT64_MIN has no positive counterpart in 64 bits, so simply negating it before formatting
    // would overflow.
    const std::pair<std::int64_t, const char*> cases[] = {
        {1234567, "1,234,567"}, {0, "0"}, {999, "999"}, {1000, "1,000"}, {-1234, "-1,234"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(Util::formatNumber(value), text) << "a locale without grouping of its own";

    // The styles locales give: another separator, groups of other sizes, grouping that stops.
    const struct {
        std::int64_t value;
        const char* separator;
        // Each byte is a group size counted from the right, and the last one repeats. "\3\2"
        // splits 123456789 into 789, 56, 34 and 12; \x7f ends the grouping, which leaves 1234
        // whole in "1234,567".
        std::string grouping;
        const char* text;
    } styles[] = {
        {1234567, ".", "\3", "1.234.567"},
        {-1234567, "\u202f", "\3\3", "-1\u202f234\u202f567"},  // a separator of more than one byte
        {123456789, ",", "\3\2", "12,34,56,789"},
        {1234567, ",", "\3\x7f", "1234,567"},
        {1234567, ",", "", "1234567"},
        {123, ",", "\3", "123"},
    };
    for (const auto& s : styles) EXPECT_EQ(Util::formatNumber(s.value, s.separator, s.grouping), s.text) << s.text;
}

TEST(DeviceTest, DatePatterns) {
    setenv("TZ", "UTC", 1);
    // tzset makes the C library take up the new TZ value, on which the expected hours depend.
    tzset();
    const std::time_t moment = 1700000000;  // 2023-11-14 22:13:20 UTC
    // Quoted letters are copied as they stand, so 'at' HH'h' replaces only HH. A small h counts on
    // the 12-hour clock and turns 22 into 10.
    const std::pair<const char*, const char*> cases[] = {
        {"dd/MM/yyyy", "14/11/2023"}, {"HH:mm:ss", "22:13:20"}, {"HH:mm:ss zzz", "22:13:20 UTC"},
        {"d/M/yy h:mm a", "14/11/23 10:13 PM"}, {"'at' HH'h'", "at 22h"},
    };
    for (auto [pattern, text] : cases) EXPECT_EQ(Util::formatDate(pattern, moment), text) << pattern;
    EXPECT_EQ(Util::formatDate("ss", 1999 / 1000), "01");
}

TEST(DeviceTest, QuotaTimesAndSystemVersions) {
    // 600000 holds ten whole 60000s and 59999 holds none; the remainder does not show after the
    // colon.
    EXPECT_EQ(Util::convertIntToQuotaTime(600000), "10:00");
    EXPECT_EQ(Util::convertIntToQuotaTime(59999), "00:00");
    // Parts are compared as numbers, not as text: 4.10 is above 4.9, and 04.0 equals 4.0. An empty
    // version is below the minimum.
    const std::tuple<const char*, const char*, bool> versions[] = {
        {"5.0.1", "5.0", true}, {"4.3.5", "5.0", false}, {"4.10", "4.9", true}, {"4.0", "4.0", true},
        {"6.1.0-18-amd64", "4.0", true}, {"", "4.0", false}, {"04.0", "4.0", true},
    };
    for (const auto& [version, minimum, atLeast] : versions)
        EXPECT_EQ(UIController::isVersionAtLeast(version, minimum), atLeast) << version << " against " << minimum;
    // The value is kept as a signed byte: 300 - 256 = 44, and 200 - 256 = -56.
    UIController::setProviderId(300);
    EXPECT_EQ(UIController::providerId(), 44) << "the low 8 bits";
    UIController::setProviderId(200);
    EXPECT_EQ(UIController::providerId(), -56);
    UIController::reset();
}

TEST(DeviceTest, ALinksQueryVariablesByName) {
    // A name must match whole, so "idx" does not find "id", and the doubled & does no harm to the
    // variables around it.
    const URLParser parser("page?id=5&name=x&&empty=");
    EXPECT_EQ(parser.valueForVariable("id"), "5");
    EXPECT_EQ(parser.valueForVariable("name"), "x");
    EXPECT_EQ(parser.valueForVariable("idx"), std::nullopt);
    EXPECT_EQ(parser.valueForVariable("empty"), std::nullopt) << "an empty value is none";
    EXPECT_EQ(URLParser("page?id=").valueForVariable("id"), std::nullopt);
    EXPECT_EQ(URLParser("page").valueForVariable("page"), std::nullopt) << "no query";
    EXPECT_EQ(URLParser("p??a=1").variables(), std::vector<std::string>{"a=1"});
}

}  // namespace
}  // namespace tavix
