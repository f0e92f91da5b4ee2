/*
 * Wraps nlohmann::json so that malformed text ends as an empty optional and a log line. Text
 * enters through `parse`, directly or from `readFile`, and the resulting value is then queried
 * with the typed lookups or written back by `dump`. No state is kept between calls.
 */
#include "platform/foundation/Json.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace tavix::platform {

using nlohmann::json;

std::optional<json> Json::parse(std::string_view text) {
    struct TooDeep : std::runtime_error {
        TooDeep() : std::runtime_error("nested deeper than " + std::to_string(kMaxDepth) + " levels") {}
    };
    // Deep nesting costs memory out of all proportion to the text: refused early.
    const json::parser_callback_t depthCheck = [](int depth, json::parse_event_t, json&) {
        // Throwing abandons the parse at once. The `false` passed to `json::parse` silences only
        // the library's own syntax errors, so this one still reaches the catch below.
        if (depth >= kMaxDepth) throw TooDeep();  // depth counts from 0
        return true;
    };
    try {
        json value = json::parse(text.begin(), text.end(), depthCheck, false);
        // A syntax error, empty text included, shows up as a discarded value. The text `null` is
        // valid and returns a JSON null, not nullopt.
        if (value.is_discarded()) {
            consoleWarning("Json: cannot parse " + std::to_string(text.size()) + " bytes of text");
            return std::nullopt;
        }
        return value;
    } catch (const std::exception& error) {  // e.g. running out of memory on huge input
        consoleWarning(std::string("Json: ") + error.what());
        return std::nullopt;
    }
}

std::string Json::stringAt(const json& object, std::string_view key, std::string_view fallback) {
    if (!object.is_object()) return std::string(fallback);
    auto found = object.find(key);
    if (found == object.end()) return std::string(fallback);
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number()) return found->dump();
    return std::string(fallback);
}

std::int64_t Json::intAt(const json& object, std::string_view key, std::int64_t fallback) {
    if (!object.is_object()) return fallback;
    auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (found->is_number_integer()) return found->get<std::int64_t>();
    if (found->is_number_float()) {
        const double number = found->get<double>();
        // Casting a double outside the int64 range is undefined, so the bound sits just under 2^63
        // (about 9.22e18). Within it the cast drops the fraction: 2.9 gives 2, -2.9 gives -2.
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return fallback;
        return static_cast<std::int64_t>(number);
    }
    if (found->is_boolean()) return found->get<bool>() ? 1 : 0;
    if (found->is_string()) {
        const auto& text = found->get_ref<const std::string&>();
        char* end = nullptr;
        const long long number = std::strtoll(text.c_str(), &end, 10);
        // Leading digits are enough: "12abc" gives 12, while "abc" consumes nothing and gives the
        // fallback.
        return end == text.c_str() ? fallback : number;
    }
    return fallback;
}

std::string Json::dump(const json& value) {
    // With the default error handler, invalid UTF-8 in a string would throw here.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The rest of this class's interface, which the game does not use.

std::optional<json> Json::readFile(const std::filesystem::path& path) {
    auto text = Files::read(path, kMaxFileBytes);
    if (!text) {
        consoleWarning("Json: cannot read " + path.string());
        return std::nullopt;
    }
    return parse(*text);
}

}  // namespace tavix::platform
