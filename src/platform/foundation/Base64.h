#pragma once
// Standard Base64 (RFC 4648 alphabet, with '=' padding).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::platform {

class Base64 {
public:
    static std::string encode(std::span<const std::uint8_t> bytes);
    static std::string encode(std::string_view bytes);
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);  // line breaks and spaces
                                                                                     // skipped; nullopt when malformed
};

}  // namespace tavix::platform
