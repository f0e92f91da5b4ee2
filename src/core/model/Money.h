#pragma once
// Money arithmetic on the 64-bit balances (stone `gameMoney`, `gold`). Costs, prices and
// rewards travel as 32-bit amounts; they are sign-extended before they touch a balance,
// and a balance is never narrowed.

#include <cstdint>
#include <limits>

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

}  // namespace tavix
