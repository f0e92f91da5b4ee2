/*
 * Fills a text's placeholders in one pass from left to right, copying values straight to the
 * output, so a percent sign inside a value is not scanned again.
 */
#include "views/TextFormat.h"

#include "core/GameResources.h"

#include <vector>

namespace tavix::views {

std::string formatText(std::string_view format, std::initializer_list<FormatValue> values) {
    const std::vector<FormatValue> queue(values);
    std::size_t next = 0;
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        // Skips at most two "l", so "%lld" ends at its "d"; a third one leaves the placeholder
        // unread.
        std::size_t end = i + 1;
        while (end < format.size() && format[end] == 'l' && end - i <= 2) ++end;
        const char kind = end < format.size() ? format[end] : '\0';
        const bool number = kind == 'd' || kind == 'i';
        const bool text = (kind == '@' || kind == 's') && end == i + 1;
        if (kind == '%' && end == i + 1) {
            out += '%';
            i = end;
        } else if ((number || text) && next < queue.size()) {
            // The value's own type decides how it is written, not the placeholder's letter.
            const FormatValue& value = queue[next++];
            if (const auto* whole = std::get_if<std::int64_t>(&value))
                out += std::to_string(*whole);
            else
                out += std::get<std::string>(value);
            i = end;
        } else {
            // Only the percent sign is copied; the characters after it follow as plain text.
            out += format[i];
        }
    }
    return out;
}

std::string formatKey(std::string_view key, std::initializer_list<FormatValue> values) {
    return formatText(GameResources::textOf(key), values);
}

}  // namespace tavix::views
