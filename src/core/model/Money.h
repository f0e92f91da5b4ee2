#pragma once
// Money arithmetic on the 64-bit balances (stone `gameMoney`, `gold`). Costs, prices and
// rewards travel as 32-bit amounts; they are sign-extended before they touch a balance,
// and a balance is never narrowed.
//
// A price, cost, stake or amount the server names, or the player types, is offered only within
// the price rule (isOfferedPrice): anything else (a negative amount, or one past what the wire's
// 32-bit fields carry) is shown as not for sale ("-"), and never confirmed nor asked for.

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

// The dearest price the client offers and the largest amount a player may type: 2,147,483,647,
// all a 32-bit field of the wire carries. Any price a server means or a player sets is shown
// whole; a negative one (a wrapped or garbled field among them) is never offered. Sums and
// products of such prices are taken in 64 bits.
inline constexpr std::int64_t kMostOfferedPrice = std::numeric_limits<std::int32_t>::max();

// The price rule: 0 (free, where the game gives things away) up to kMostOfferedPrice.
constexpr bool isOfferedPrice(std::int64_t price) { return price >= 0 && price <= kMostOfferedPrice; }

// A price as the player reads it: its digits when it is offered, else "-".
inline std::string offeredPriceText(std::int64_t price) { return isOfferedPrice(price) ? std::to_string(price) : "-"; }

}  // namespace tavix
