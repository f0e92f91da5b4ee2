/*
 * Reads typed text into a 64-bit number that saturates instead of wrapping, then either narrows it
 * to 32 bits or picks the refusal to show. An overlong entry therefore still counts as too large.
 */
#include "net/requests/TypedAmount.h"

#include <cctype>

namespace tavix {

std::int64_t typedWholeNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        const int digit = text[at] - '0';
        // Checked before multiplying, because signed overflow is undefined. With value at
        // 922337203685477580, a next digit of 7 just reaches the limit, while 8 returns the limit,
        // or the minimum after a minus.
        if (value > (limit - digit) / 10) return negative ? std::numeric_limits<std::int64_t>::min() : limit;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::optional<std::int32_t> typedAmount(std::string_view text) {
    const std::int64_t value = typedWholeNumber(text);
    if (!isSendableAmount(value)) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

Sent amountToSend(std::int64_t amount) {
    if (amount < 1) return Sent::refused(refusal::kNotPositive);
    if (amount > kMaxTypedAmount) return Sent::refused(refusal::kTooLarge, kMaxTypedAmount);
    return Sent::out();
}

Sent priceToSend(std::int64_t price) { return price == 0 ? Sent::out() : amountToSend(price); }

}  // namespace tavix
