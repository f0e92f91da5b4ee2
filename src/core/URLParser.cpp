/*
 * Cuts the text after the first "?" at each "&" into stored pieces, which valueForVariable later
 * scans in order; nothing is percent-decoded.
 */
#include "core/URLParser.h"

namespace tavix {

URLParser::URLParser(std::string_view url) {
    const auto query = url.find('?');
    if (query == std::string_view::npos) return;
    std::string_view rest = url.substr(query + 1);
    while (!rest.empty()) {
        const auto end = rest.find('&');
        std::string_view piece = rest.substr(0, end);
        while (piece.starts_with('?')) piece.remove_prefix(1);  // as the scanner skips them
        if (!piece.empty()) variables_.emplace_back(piece);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

std::optional<std::string> URLParser::valueForVariable(std::string_view name) const {
    for (const auto& variable : variables_) {
        // The "=" right after the name keeps "id" from matching "idx=5", and the size test, which
        // rejects "id=", keeps that index in range.
        if (variable.size() > name.size() + 1 && variable.starts_with(name) && variable[name.size()] == '=')
            return variable.substr(name.size() + 1);
    }
    return std::nullopt;
}

}  // namespace tavix
