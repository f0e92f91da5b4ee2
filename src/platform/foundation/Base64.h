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
                                                                                     // skipped; nullopt when malformed

    // The part of this class's interface that only the tests use.
    static std::string encode(std::string_view bytes);

    // The rest of this class's interface, which the game does not use.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);  // line breaks and spaces
};

}  // namespace tavix::platform
