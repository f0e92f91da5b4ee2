#pragma once
// Money arithmetic on the 64-bit balances (stone `gameMoney`, `gold`). Costs, prices and
// rewards travel as 32-bit amounts; they are sign-extended before they touch a balance,
// and a balance is never narrowed.
//
// A price, cost, stake or amount the server names is offered to the player only within the
// price rule (isOfferedPrice): anything else (a negative amount, or one no game would ask, like a
// wrapped 32-bit value) is shown as not for sale ("-"), and never confirmed nor asked for.

#include <cstdint>
#include <limits>
#include <string>

namespace tavix {

// balance + amount, the amount sign-extended to 64 bits; saturates instead of wrapping.
constexpr std::int64_t addAmount(std::int64_t balance, std::int32_t amount) {
    const std::int64_t widened = amount;  // sign extension, never zero extension
    if (widened > 0 && balance > std::numeric_limits<std::int64_t>::max() - widened) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (widened < 0 && balance < std::numeric_limits<std::int64_t>::min() - widened) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return balance + widened;
}

// The dearest price the client offers: a billion of either currency, far above anything the
// game sells (hundreds to thousands) and still under half the 32-bit limit, so that a value read
// from a wrapped or garbled 32-bit field is never offered while any price a server means is.
inline constexpr std::int64_t kMostOfferedPrice = 1'000'000'000;

// The price rule: 0 (free, where the game gives things away) up to kMostOfferedPrice.
constexpr bool isOfferedPrice(std::int64_t price) { return price >= 0 && price <= kMostOfferedPrice; }

// A price as the player reads it: its digits when it is offered, else "-".
inline std::string offeredPriceText(std::int64_t price) { return isOfferedPrice(price) ? std::to_string(price) : "-"; }

}  // namespace tavix
