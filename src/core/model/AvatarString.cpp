/*
 * Splits a look string at each underscore, then reads the first field as the gender and the rest
 * two by two as gears, with readNumber deciding what counts as a number. A bad field costs only
 * its own value or pair; the others are still kept.
 */
#include "core/model/AvatarString.h"

#include "core/model/ItemInfo.h"

#include <algorithm>
#include <charconv>

namespace tavix {

std::optional<std::int32_t> AvatarString::readNumber(std::string_view field) {
    // from_chars accepts a minus sign but no plus.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Rejects overflow and trailing characters, so "12a" is no number.
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

AvatarString AvatarString::parse(std::string_view text) {
    AvatarString result;
    if (text.empty()) return result;
    result.empty_ = false;
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t cut = text.find('_', start);
        fields.push_back(text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    result.gender_ = readNumber(fields.front());
    // With "1_2_30_3" this reads 2 and 30, then stops at the unpaired 3.
    for (std::size_t i = 1; i + 1 < fields.size(); i += 2) {
        const auto type = readNumber(fields[i]);
        const auto item = readNumber(fields[i + 1]);
        if (!type || !item || *type < ItemInfo::kStaff || *type > ItemInfo::kHair) continue;
        result.gears_.push_back({*type, *item});
    }
    return result;
}

bool AvatarString::wears(std::int32_t gearType) const {
    return std::any_of(gears_.begin(), gears_.end(), [gearType](const AvatarGear& gear) { return gear.gearType == gearType; });
}

}  // namespace tavix
