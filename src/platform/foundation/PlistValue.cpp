/*
 * Reads a value held as one of several kinds: each reader tries the kinds it can convert and
 * otherwise gives a fallback or an empty result. A lookup that misses returns one shared none
 * value, so lookups can be chained, as in value["a"]["b"], with no check in between. References
 * and pointers to what is found point into the value itself, so they must not outlive it or a
 * change to it.
 */
#include "platform/foundation/PlistValue.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace tavix::platform {
namespace {

// Callers receive a reference, so the none value has to be a static: a local one would be gone by
// the time they used it.
const PlistValue& none() {
    static const PlistValue instance;
    return instance;
}

// Leading number of a text, as the platform's text-to-number conversions read it
// (leading spaces skipped, trailing garbage ignored); nullopt when it has no number.
template <typename Number, typename Convert>
std::optional<Number> leadingNumber(const std::string& text, Convert convert) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const auto number = convert(begin, &end);
    // The conversion leaves end at the start when it read no number, which is what tells "abc"
    // (nullopt) from "0" (zero). "12abc" stops after two characters and gives 12.
    if (end == begin) return std::nullopt;
    return static_cast<Number>(number);
}

// Base 10 stops at the first character that is not a digit, so "3.9" gives 3 and "1e3" gives 1,
// while textToReal gives 3.9 and 1000. A number too large for the type comes back as the nearest
// limit.
std::optional<std::int64_t> textToInt(const std::string& text) {
    return leadingNumber<std::int64_t>(text, [](const char* s, char** e) { return std::strtoll(s, e, 10); });
}

std::optional<double> textToReal(const std::string& text) {
    return leadingNumber<double>(text, [](const char* s, char** e) { return std::strtod(s, e); });
}

}  // namespace

const PlistValue& PlistValue::operator[](std::string_view key) const {
    const auto* found = find(key);
    return found ? *found : none();
}

const PlistValue* PlistValue::find(std::string_view key) const {
    const auto* entries = std::get_if<Dictionary>(&value_);
    if (!entries) return nullptr;
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto found = entries->find(key);
    return found == entries->end() ? nullptr : &found->second;
}

std::string PlistValue::asString(std::string_view fallback) const {
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value_)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value_)) {
        char buffer[32];
        // %g keeps six significant digits, so 0.5 becomes "0.5" but 1234567.0 becomes
        // "1.23457e+06"; a real turned into text may not read back as the same number.
        std::snprintf(buffer, sizeof buffer, "%g", *real);
        return buffer;
    }
    if (const auto* flag = std::get_if<bool>(&value_)) return *flag ? "1" : "0";
    return std::string(fallback);
}

std::int64_t PlistValue::asInt(std::int64_t fallback) const {
    if (const auto* integer = std::get_if<std::int64_t>(&value_)) return *integer;
    if (const auto* real = std::get_if<double>(&value_)) return static_cast<std::int64_t>(*real);
    if (const auto* flag = std::get_if<bool>(&value_)) return *flag ? 1 : 0;
    // The fallback also covers text with no leading number, not just kinds that cannot convert.
    if (const auto* text = std::get_if<std::string>(&value_)) return textToInt(*text).value_or(fallback);
    return fallback;
}

double PlistValue::asReal(double fallback) const {
    if (const auto* real = std::get_if<double>(&value_)) return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*integer);
    if (const auto* flag = std::get_if<bool>(&value_)) return *flag ? 1 : 0;
    if (const auto* text = std::get_if<std::string>(&value_)) return textToReal(*text).value_or(fallback);
    return fallback;
}

bool PlistValue::asBool(bool fallback) const {
    if (const auto* flag = std::get_if<bool>(&value_)) return *flag;
    if (const auto* integer = std::get_if<std::int64_t>(&value_)) return *integer != 0;
    if (const auto* real = std::get_if<double>(&value_)) return *real != 0;
    if (const auto* text = std::get_if<std::string>(&value_)) {
        // Empty text is false whatever the fallback. Otherwise the first letter decides, then the
        // leading integer: "yes" and "True" are true, "2" is true, and "no", "0" and "0.5" are
        // false. The fallback is left for none, dictionaries, arrays and data.
        if (text->empty()) return false;
        const char first = text->front();
        if (first == 'Y' || first == 'y' || first == 'T' || first == 't') return true;
        return textToInt(*text).value_or(0) != 0;
    }
    return fallback;
}

// The part of this class's interface that only the tests use.

const PlistValue& PlistValue::operator[](std::size_t index) const {
    const auto* items = std::get_if<Array>(&value_);
    return items && index < items->size() ? (*items)[index] : none();
}

std::size_t PlistValue::size() const {
    if (const auto* entries = std::get_if<Dictionary>(&value_)) return entries->size();
    if (const auto* items = std::get_if<Array>(&value_)) return items->size();
    return 0;
}

const PlistValue::Dictionary& PlistValue::dictionary() const {
    // A static gives the returned reference something lasting to point at when the value is of
    // another kind; data() and array() do the same.
    static const Dictionary empty;
    const auto* entries = std::get_if<Dictionary>(&value_);
    return entries ? *entries : empty;
}

const PlistValue::Data& PlistValue::data() const {
    static const Data empty;
    const auto* bytes = std::get_if<Data>(&value_);
    return bytes ? *bytes : empty;
}

// The rest of this class's interface, which the game does not use.

const PlistValue::Array& PlistValue::array() const {
    static const Array empty;
    const auto* items = std::get_if<Array>(&value_);
    return items ? *items : empty;
}

}  // namespace tavix::platform
