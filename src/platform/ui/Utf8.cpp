/*
 * Counts and cuts UTF-8 text by character, where std::string_view counts bytes. A character is
 * recognised by its first byte; byteOffset turns a character index into a byte offset, and the
 * slicing functions cut at two such offsets, so a multi-byte character stays whole. Nothing here
 * checks that the input is well-formed UTF-8.
 */
#include "platform/ui/Utf8.h"

#include <algorithm>

namespace tavix::platform::ui::utf8 {

namespace {
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::size_t length(std::string_view text) {
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return !continuation(c); }));
}

std::size_t byteOffset(std::string_view text, std::size_t index) {
    std::size_t seen = 0;
    // With a two-byte character followed by "a", index 1 skips byte 1 and returns 2; index 2 or
    // more runs off the end and gives the size, 3.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuation(text[i])) continue;
        if (seen == index) return i;
        ++seen;
    }
    return text.size();
}

std::string_view substring(std::string_view text, std::size_t index, std::size_t count) {
    std::size_t from = byteOffset(text, index);
    std::size_t to = byteOffset(text, index + count);
    return text.substr(from, to - from);
}

std::string replaced(std::string_view text, std::size_t index, std::size_t count, std::string_view replacement) {
    std::size_t from = byteOffset(text, index);
    std::size_t to = byteOffset(text, index + count);
    std::string out;
    out.reserve(text.size() - (to - from) + replacement.size());
    out.append(text.substr(0, from));
    out.append(replacement);
    out.append(text.substr(to));
    return out;
}

std::string digitsOnly(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out;
}

std::string repeat(std::string_view character, std::size_t count) {
    std::string out;
    out.reserve(character.size() * count);
    for (std::size_t i = 0; i < count; ++i) out.append(character);
    return out;
}

}  // namespace tavix::platform::ui::utf8
