/*
 * Reads a JSON text and takes from its "data" array the first entry of type "sms", as a message
 * content and a phone number in digits. firstActivationMessage finds the entry, phoneOf accepts
 * the number as a JSON number or a string, and leadingInteger reads the string form. Data that
 * does not fit gives nullopt, never a half-filled message.
 */
#include "entry/SmsActivation.h"

#include "platform/foundation/Json.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace tavix::entry {
namespace {

// A whole number as a phone's text field reads one: blanks, a sign, digits; nullopt when
// there are no digits or the number does not fit.
std::optional<std::int64_t> leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // The test comes before the multiplication, so the value cannot overflow:
        // 922337203685477580 still takes a final 7, which makes the largest 64-bit value, but not
        // an 8.
        if (value > (std::numeric_limits<std::int64_t>::max() - (text[i] - '0')) / 10) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        digits = true;
    }
    // Whatever follows the digits is ignored: " +849x" gives 849, while "x849" has no leading
    // digits and gives nullopt.
    if (!digits) return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::int64_t> phoneOf(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return std::int64_t(number);
    }
    if (value.is_string()) return leadingInteger(value.get<std::string>());
    return std::nullopt;
}

}  // namespace

std::optional<ActivationMessage> firstActivationMessage(std::string_view activationData) {
    const auto json = platform::Json::parse(activationData);
    if (!json || !json->is_object()) return std::nullopt;
    const auto list = json->find("data");
    if (list == json->end() || !list->is_array()) return std::nullopt;
    // Entries that are not objects, or whose type is not "sms", are passed over.
    for (const auto& entry : *list) {
        if (!entry.is_object()) continue;
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string() || type->get<std::string>() != "sms") continue;
        // The first text-message entry is the one: a malformed one ends the search.
        const auto content = entry.find("content");
        const auto phone = entry.find("phone");
        if (content == entry.end() || !content->is_string() || phone == entry.end()) return std::nullopt;
        const auto number = phoneOf(*phone);
        // Zero and negative numbers are refused. The number is then written out afresh, so "+849"
        // becomes "849".
        if (!number || *number <= 0) return std::nullopt;
        return ActivationMessage{content->get<std::string>(), std::to_string(*number)};
    }
    return std::nullopt;
}

}  // namespace tavix::entry
