#include "core/UIDeviceHardware.h"
#include "core/Util.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavix {
namespace {

TEST(DeviceTest, ModelNamesFromTheTablePassOthersThrough) {
    const std::pair<const char*, const char*> cases[] = {
        {"iPad1,1", "iPad"}, {"iPhone5,2", "iPhone5,2"}, {"x86_64", "Simulator"},
        {"iPhone3,3", "Verizon iPhone 4"}, {"ThinkPad X1", "ThinkPad X1"},
    };
    for (auto [identifier, name] : cases) EXPECT_EQ(UIDeviceHardware::platformString(identifier), name);

    UIDeviceHardware::setPlatformOverride(std::nullopt);
    EXPECT_FALSE(UIDeviceHardware::platform().empty()) << "the machine reports some model";
}

TEST(DeviceTest, DesktopsCountAsPhones) {
    struct Case {
        const char* identifier;
        bool tablet;
        bool phone;
    };
    const Case cases[] = {
        {"iPad2,1", true, false}, {"iPhone4,1", false, true}, {"iPod4,1", false, false}, {"Linux aarch64", false, true},
    };
    for (const auto& c : cases) {
        UIDeviceHardware::setPlatformOverride(c.identifier);
        EXPECT_EQ(UIDeviceHardware::isTablet(), c.tablet) << c.identifier;
        EXPECT_EQ(UIDeviceHardware::isPhone(), c.phone) << c.identifier;
    }
    UIDeviceHardware::setPlatformOverride(std::nullopt);
}

TEST(DeviceTest, NumbersAreGroupedByThousands) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {1234567, "1,234,567"}, {0, "0"}, {999, "999"}, {1000, "1,000"}, {-1234, "-1,234"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(Util::formatNumber(value), text);
}

TEST(DeviceTest, DatePatterns) {
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t moment = 1700000000;  // 2023-11-14 22:13:20 UTC
    const std::pair<const char*, const char*> cases[] = {
        {"dd/MM/yyyy", "14/11/2023"}, {"HH:mm:ss", "22:13:20"}, {"HH:mm:ss zzz", "22:13:20 UTC"},
        {"d/M/yy h:mm a", "14/11/23 10:13 PM"}, {"'at' HH'h'", "at 22h"},
    };
    for (auto [pattern, text] : cases) EXPECT_EQ(Util::formatDate(pattern, moment), text) << pattern;
    EXPECT_EQ(Util::formatDate("ss", 1999 / 1000), "01");
}

}  // namespace
}  // namespace tavix
