/*
 * Measures and cuts UTF-8 text by its length in UTF-16 units. The count and the cut walk the text
 * with the same decoder, one sequence at a time, so they agree on every width. A malformed byte
 * counts as one unit and is stepped over alone, which keeps both walks moving.
 */
#include "core/social/TypedText.h"

#include <cstdint>

namespace tavix {
namespace {

// Bytes of the well-formed UTF-8 sequence at the start of text, or 0 when it is not one.
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    // Read without a bounds check, so the text must not be empty; both loops call this only while
    // bytes remain.
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2)) return 0;
        if (lead == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
        if (lead == 0xED && byte(1) >= 0xA0) return 0;  // a surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
        if (lead == 0xF0 && byte(1) < 0x90) return 0;  // overlong
        if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    while (!text.empty()) {
        const std::size_t bytes = sequenceLength(text);
        units += bytes == 4 ? 2 : 1;
        text.remove_prefix(bytes == 0 ? 1 : bytes);
    }
    return units;
}

std::string_view cutTypedText(std::string_view text, std::size_t maxUnits) {
    std::size_t used = 0;
    std::size_t units = 0;
    while (used < text.size()) {
        const std::size_t bytes = sequenceLength(text.substr(used));
        const std::size_t width = bytes == 4 ? 2 : 1;
        // With a limit of 2, "a" followed by a four-byte character gives 1 + 2 = 3, so only "a" is
        // kept.
        if (units + width > maxUnits) break;
        units += width;
        used += bytes == 0 ? 1 : bytes;
    }
    return text.substr(0, used);
}

std::string shortenedText(std::string_view text, std::size_t maxUnits) {
    const std::string_view kept = cutTypedText(text, maxUnits);
    // The mark comes on top of maxUnits: a cut to 10 units can return 13.
    if (kept.size() == text.size()) return std::string(text);
    return std::string(kept) + std::string(kEllipsis);
}

}  // namespace tavix
