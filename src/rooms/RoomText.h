#pragma once
// The room screens' small text rules: what a typed table number reads as, and how far a field
// may grow. Counts are in characters (code points), as the fields count them.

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

// Whether a field holding `length` characters takes a change that replaces `replaced` of them:
// always when it replaces some (deleting, overwriting a selection), else only below `limit`.
// A paste into a field below its limit is taken whole.
bool acceptsChange(std::size_t length, std::size_t replaced, std::size_t limit);

// The first `count` characters of `text`, never half a character.
std::string firstCharacters(std::string_view text, std::size_t count);

}  // namespace tavix::rooms
