#pragma once
// The values of the bundle's information list (bundle/Info.plist), read anew on every call.
// An absent key (or an absent or unreadable list) reads as NO, 0 or empty text.

#include "platform/foundation/PlistValue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavix::platform {

class BundleInfo {
public:
    static PlistValue value(std::string_view key);           // none when absent
    static bool boolValue(std::string_view key);
    static std::int64_t intValue(std::string_view key);
    static std::string stringValue(std::string_view key);
};

}  // namespace tavix::platform
