/*
 * Answers which model and system the game runs on. platform() is the source: it returns the
 * override when one is set, else a machine name worked out once and kept. platformString() looks
 * that up in a table of identifiers, and isTablet() and isPhone() test the prefix of the resulting
 * name, so an override reaches them too. The version and system name come straight from uname and
 * ignore it.
 */
#include "core/UIDeviceHardware.h"

#include "platform/foundation/Files.h"

#include <sys/utsname.h>

#include <array>
#include <mutex>
#include <utility>

namespace tavix {
namespace {

struct Override {
    std::mutex mutex;
    // An empty string here still counts as set; nullopt means no override.
    std::optional<std::string> identifier;
};

Override& override_() {
    static Override instance;
    return instance;
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of only whitespace becomes empty, which platform() treats as no product name.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string UIDeviceHardware::platform() {
    {
        auto& o = override_();
        std::lock_guard lock(o.mutex);
        // Copied while the lock is held, and checked before the cached name, so an override also
        // works after the first call.
        if (o.identifier) return *o.identifier;
    }
    static const std::string machine = [] {  // the machine does not change during a run
        if (auto product = platform::Files::read("/sys/class/dmi/id/product_name")) {
            auto name = trimmed(*product);
            if (!name.empty()) return name;
        }
        utsname info{};
        // Gives for example "Linux x86_64", which as a whole misses the table's "x86_64" and
        // passes through unchanged.
        if (uname(&info) == 0) return std::string(info.sysname) + " " + info.machine;
        return std::string("unknown");
    }();
    return machine;
}

std::string UIDeviceHardware::platformString(std::string_view identifier) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> names{{
        {"iPhone1,1", "iPhone 1G"},     {"iPhone1,2", "iPhone 3G"},        {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},      {"iPhone3,3", "Verizon iPhone 4"}, {"iPhone4,1", "iPhone 4S"},
        {"iPod1,1", "iPod Touch 1G"},   {"iPod2,1", "iPod Touch 2G"},      {"iPod3,1", "iPod Touch 3G"},
        {"iPod4,1", "iPod Touch 4G"},   {"iPad1,1", "iPad"},               {"iPad2,1", "iPad 2 (WiFi)"},
        {"iPad2,2", "iPad 2 (GSM)"},    {"iPad2,3", "iPad 2 (CDMA)"},      {"i386", "Simulator"},
        {"x86_64", "Simulator"},
    }};
    for (const auto& [id, name] : names)
        if (id == identifier) return std::string(name);
    return std::string(identifier);
}

std::string UIDeviceHardware::platformString() { return platformString(platform()); }

std::string UIDeviceHardware::systemVersion() {
    utsname info{};
    return uname(&info) == 0 ? info.release : "";
}

// An identifier the table lacks, such as "iPad3,1", passes through and still counts here.
bool UIDeviceHardware::isTablet() { return platformString().starts_with("iPad"); }

bool UIDeviceHardware::isPhone() {
    const auto name = platformString();
    return !name.starts_with("iPad") && !name.starts_with("iPod");
}

// The part of this class's interface that only the tests use.

void UIDeviceHardware::setPlatformOverride(std::optional<std::string> identifier) {
    auto& o = override_();
    std::lock_guard lock(o.mutex);
    o.identifier = std::move(identifier);
}

// The rest of this class's interface, which the game does not use.

std::string UIDeviceHardware::systemName() {
    utsname info{};
    return uname(&info) == 0 ? info.sysname : "Linux";
}

}  // namespace tavix
