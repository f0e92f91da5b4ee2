#pragma once
// Length limits of texts the player types (chat lines, greetings, search names), and names cut to
// their place with a mark. The limits count UTF-16 code units, as the text fields do; a text held
// as UTF-8 is cut only between whole characters, so no cut ever leaves half a UTF-8 sequence or
// half a surrogate pair.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavix {

// UTF-16 code units of a UTF-8 text: 2 for a character beyond U+FFFF, 1 for any other
// character and for each byte that does not start a well-formed sequence.
std::size_t utf16Length(std::string_view text);

// The longest prefix of text that is at most maxUnits UTF-16 code units long and ends
// between whole characters.
std::string_view cutTypedText(std::string_view text, std::size_t maxUnits);

// A text shown in a place of maxUnits UTF-16 code units: the whole text when it fits, else its
// cut (cutTypedText) followed by kEllipsis, so that a cut name shows that it goes on.
inline constexpr std::string_view kEllipsis = "...";
std::string shortenedText(std::string_view text, std::size_t maxUnits);

}  // namespace tavix
