#include "physics/units/ItemCutFile.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <limits>

namespace tavix {

std::int32_t ItemCutFile::readLeadingNumber(std::string_view field) {
    std::size_t at = 0;
    while (at < field.size() && std::isspace(static_cast<unsigned char>(field[at]))) ++at;
    bool negative = false;
    if (at < field.size() && (field[at] == '-' || field[at] == '+')) negative = field[at++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
        value = std::min(value * 10 + (field[at] - '0'), kLimit);
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

std::vector<CutPiece> ItemCutFile::parse(std::string_view text) {
    std::vector<CutPiece> pieces;
    std::array<std::int32_t, 8> record{};
    std::size_t filled = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t cut = text.find(' ', start);
        if (cut == std::string_view::npos) cut = text.size();
        record[filled++] = readLeadingNumber(text.substr(start, cut - start));
        if (filled == record.size()) {
            filled = 0;
            if (record[0] != record[2]) {
                pieces.push_back({{record[0], record[1], record[2], record[3]}, {record[4], record[5], record[6], record[7]}});
            }
        }
        start = cut + 1;
    }
    return pieces;
}

}  // namespace tavix
