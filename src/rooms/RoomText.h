#pragma once
// The room screens' small text rules: what a typed table number reads as, and how far a field
// may grow. A field's characters are counted in UTF-16 units, as every limit of typed text is
// (core/social/TypedText.h); ranges are the text field's (code points).

#include "platform/ui/TextField.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavix::rooms {

// A typed table number read the lenient way: leading blanks skipped, an optional sign, then
// the digits up to the first other character; no digits read as 0. Beyond the 32-bit range
// the number stops at its limit instead of wrapping.
std::int32_t leadingInteger(std::string_view text);
// The same read into 64 bits, stopping at the 64-bit limits; a typed amount that must not wrap
// is read this way and then checked against its own range.
std::int64_t leadingInteger64(std::string_view text);

// Whether a field holding `text` takes the change that puts `replacement` over `range`, judged on
// the text the change would leave: taken when that holds at most `limit` characters, or no more
// than the field holds now (deleting, and overwriting a selection with no more characters, go
// through also in a text that came longer than the limit); otherwise refused whole, so that a
// paste or an input method's word that would pass the limit puts nothing in.
bool acceptsChange(std::string_view text, platform::ui::TextRange range, std::string_view replacement,
                   std::size_t limit);

// The lenient rule of the forms that count before the change: a field holding `text` takes a
// change over `range` when it replaces some characters (deleting, overwriting a selection), else
// only while the field is below `limit`. A paste into a field below its limit is taken whole.
bool acceptsChangeWhileBelowLimit(std::string_view text, platform::ui::TextRange range, std::size_t limit);

// The first `count` characters of `text`, never half a character.
std::string firstCharacters(std::string_view text, std::size_t count);

}  // namespace tavix::rooms
