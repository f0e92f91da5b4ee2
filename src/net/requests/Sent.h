#pragma once
// What became of a request that spends, earns or moves money or items: it went out (queued on
// the connection), or the client refused it before sending and nothing was queued. A refusal
// names its reason as a key of the text tables, in words of the game, with the one number the
// text may name ("%d"); the caller's wait ends at once and the player is told (MoneyWaits).
//
// The reasons these requests give of their own: an amount or price that is not positive, or lies
// past the price rule (core/model/Money.h); a listing priced at nothing at all, or one to buy whose
// price is outside the rule; an item the player
// no longer owns (main thread: the player record is the main thread's), or fewer of it than the
// request names; a phone card without its numbers; a receipt longer than a text field carries.

#include <cstdint>

namespace tavix {

class Sent {
public:
    static constexpr Sent out() { return Sent(nullptr, 0); }
    static constexpr Sent refused(const char* reasonKey, std::int64_t number = 0) { return Sent(reasonKey, number); }

    constexpr bool wentOut() const { return reason_ == nullptr; }
    constexpr const char* reason() const { return reason_; }  // the text key; nullptr when it went out
    constexpr std::int64_t number() const { return number_; }  // what the text's "%d" says

private:
    constexpr Sent(const char* reason, std::int64_t number) : reason_(reason), number_(number) {}

    const char* reason_;
    std::int64_t number_;
};

// The refusal keys.
namespace refusal {
inline constexpr const char* kNotPositive = "AMOUNT_NOT_POSITIVE";  // an amount or price below 1 (below 0 for a price)
inline constexpr const char* kTooLarge = "AMOUNT_TOO_LARGE";        // past the price rule; names the most
inline constexpr const char* kNoPrice = "PRICE_REQUIRED";           // a listing at 0 gold and 0 stone
inline constexpr const char* kNotForSale = "NOT_FOR_SALE";          // a listing whose price is outside the rule
inline constexpr const char* kNotOwned = "ITEM_NOT_OWNED";          // the item is no longer the player's
inline constexpr const char* kTooFew = "SELL_NOT_ENOUGH_ITEM";      // more of a stack than the player has
inline constexpr const char* kNoCard = "CARD_REQUIRE";              // a phone card without serial or PIN
inline constexpr const char* kTooLong = "RECEIPT_TOO_LONG";         // a receipt no text field carries
}  // namespace refusal

}  // namespace tavix
