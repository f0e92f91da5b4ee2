#pragma once
// Texts of the text tables that are formats ("Reach level %d first", "Feedback from %@"). Each
// placeholder takes the next value: "%d" (also "%i", "%ld", "%lld") a whole number, "%@" or "%s"
// a text; "%%" is a percent sign. Nothing else in the text is read as a directive, and a value is
// only ever put in, never read as a format itself, so a name or text from the server cannot
// steer the formatting. A placeholder without a value left stays as it reads; values beyond
// the placeholders are dropped.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace tavix::views {

using FormatValue = std::variant<std::int64_t, std::string>;

std::string formatText(std::string_view format, std::initializer_list<FormatValue> values);
// The text of `key` in the language in force (the key itself without one), filled.
std::string formatKey(std::string_view key, std::initializer_list<FormatValue> values);

}  // namespace tavix::views
