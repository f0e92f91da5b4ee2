#pragma once
// UTF-8 text counted in characters (code points): the unit of text-field ranges and carets.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavix::platform::ui::utf8 {

std::size_t length(std::string_view text);                      // characters
std::size_t byteOffset(std::string_view text, std::size_t index);  // of the character at index (clamped)
std::string_view substring(std::string_view text, std::size_t index, std::size_t count);
// `text` with `count` characters from `index` replaced by `replacement`.
std::string replaced(std::string_view text, std::size_t index, std::size_t count, std::string_view replacement);
// Only the ASCII digits of `text`.
std::string digitsOnly(std::string_view text);
// `count` copies of a character.
std::string repeat(std::string_view character, std::size_t count);

}  // namespace tavix::platform::ui::utf8
