#pragma once
// Amounts the player types (flea-market prices, trade offers, exchange and stack amounts):
// read from the field's text as a whole number and checked before a request carries them.
// The wire keeps its 32-bit (or sign-extended 64-bit) fields; a typed amount that is not
// positive or lies past the price rule's ceiling (core/model/Money.h: 2,147,483,647) is refused
// instead of being cut or wrapped.

#include "core/model/Money.h"
#include "net/requests/Sent.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace tavix {

inline constexpr std::int64_t kMaxTypedAmount = kMostOfferedPrice;

// The whole number at the start of a field's text: leading blanks, an optional sign, digits;
// anything after the digits is ignored; no digits reads as 0. Saturates at the 64-bit limits.
std::int64_t typedWholeNumber(std::string_view text);

// True for 1 .. kMaxTypedAmount: a positive amount the price rule offers.
constexpr bool isSendableAmount(std::int64_t amount) { return amount > 0 && isOfferedPrice(amount); }

// The typed amount when it is sendable; nullopt for an empty, zero, negative or too large one.
std::optional<std::int32_t> typedAmount(std::string_view text);

// Whether a request may carry `amount` (a count or a sum to pay): out for a sendable amount,
// else the refusal that tells the player why.
Sent amountToSend(std::int64_t amount);
// The same for a price, which may also be 0 (nothing in that currency).
Sent priceToSend(std::int64_t price);

}  // namespace tavix
