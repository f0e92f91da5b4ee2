/*
 * Reads numbers out of typed text and rules on edits to a field before they happen. Both integer
 * readers share one scan over an unsigned magnitude and differ in the limit they pass it. The edit
 * rules measure in UTF-16 units while ranges count code points, so the text is cut by code points
 * first and the pieces measured after.
 */
#include "rooms/RoomText.h"

#include "core/social/TypedText.h"
#include "platform/ui/Utf8.h"

#include <limits>

namespace tavix::rooms {

namespace {

// The lenient read up to `limit` (the largest magnitude kept; a negative number may reach it
// whole, a positive one stops one below).
std::int64_t leading(std::string_view text, std::uint64_t limit) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r' ||
                                text[at] == '\v' || text[at] == '\f'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::uint64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // With the 32-bit limit 2147483648 and value 214748364, a digit 8 gives exactly the limit;
        // a 9 fails the test, since (limit - 9) / 10 is 214748363, and jumps to the limit.
        const auto digit = std::uint64_t(text[at] - '0');
        // Stays at the limit whatever digits follow, and never overflows on the way.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    // The limit itself does not fit the signed type, so it is reached as -(limit - 1) - 1.
    if (negative) return value == limit ? -std::int64_t(limit - 1) - 1 : -std::int64_t(value);
    return std::int64_t(value == limit ? limit - 1 : value);
}

}  // namespace

std::int32_t leadingInteger(std::string_view text) {
    constexpr std::uint64_t kLimit = std::uint64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    return static_cast<std::int32_t>(leading(text, kLimit));
}

std::int64_t leadingInteger64(std::string_view text) {
    constexpr std::uint64_t kLimit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + 1;
    return leading(text, kLimit);
}

bool acceptsChange(std::string_view text, platform::ui::TextRange range, std::string_view replacement,
                   std::size_t limit) {
    namespace utf8 = platform::ui::utf8;
    // What stays is the text before the range and the text after it.
    const std::size_t kept = utf16Length(utf8::substring(text, 0, range.location)) +
                             utf16Length(utf8::substring(text, range.location + range.length, utf8::length(text)));
    const std::size_t after = kept + utf16Length(replacement);
    return after <= limit || after <= utf16Length(text);
}

bool acceptsChangeWhileBelowLimit(std::string_view text, platform::ui::TextRange range, std::size_t limit) {
    return range.length > 0 || utf16Length(text) < limit;
}

std::string firstCharacters(std::string_view text, std::size_t count) { return std::string(cutTypedText(text, count)); }

}  // namespace tavix::rooms
