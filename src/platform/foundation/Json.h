#pragma once
// JSON reading on top of nlohmann::json that never throws: bad input is logged and gives
// nullopt; the lookups give a fallback when a key is missing or holds another kind of value.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavix::platform {

class Json {
public:
    static constexpr int kMaxDepth = 64;  // arrays and objects nested deeper are bad input
    static constexpr std::size_t kMaxFileBytes = 16u << 20;  // readFile: a longer file is unreadable

    static std::optional<nlohmann::json> parse(std::string_view text);            // nullopt (logged) on bad input
    static std::string stringAt(const nlohmann::json& object, std::string_view key,
                                std::string_view fallback = {});                  // a number reads as its text
    static std::int64_t intAt(const nlohmann::json& object, std::string_view key,
                              std::int64_t fallback = 0);                          // a numeric text reads as its number
    static std::string dump(const nlohmann::json& value);                         // compact; bad UTF-8 replaced

    // The rest of this class's interface, which the game does not use.
    static std::optional<nlohmann::json> readFile(const std::filesystem::path& path);
};

}  // namespace tavix::platform
