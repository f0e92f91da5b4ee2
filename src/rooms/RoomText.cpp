#include "rooms/RoomText.h"

#include "platform/ui/Utf8.h"

#include <limits>

namespace tavix::rooms {

std::int32_t leadingInteger(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r' ||
                                text[at] == '\v' || text[at] == '\f'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > kLimit) value = kLimit;  // stays at the limit whatever digits follow
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(value == kLimit ? kLimit - 1 : value);
}

bool acceptsChange(std::size_t length, std::size_t replaced, std::size_t limit) {
    return replaced > 0 || length < limit;
}

std::string firstCharacters(std::string_view text, std::size_t count) {
    return std::string(platform::ui::utf8::substring(text, 0, count));
}

}  // namespace tavix::rooms
