#pragma once
// Reading property lists (XML or binary) into PlistValue. A file that is missing or cannot
// be parsed is logged and reads as none, so a broken table behaves like an empty one.

#include "platform/foundation/PlistValue.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tavix::platform {

class PropertyList {
public:
    static std::optional<PlistValue> parse(std::string_view bytes);     // nullopt when not a property list
    static constexpr std::size_t kMaxFileBytes = 16u << 20;             // a longer file is unreadable
    static PlistValue readFile(const std::filesystem::path& path);      // none (logged) when unreadable

    // The part of this class's interface that only the tests use.
    static PlistValue readBundle(std::string_view fileName);            // a file of the bundle, by name
};

}  // namespace tavix::platform
