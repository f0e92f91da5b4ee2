/*
 * Stateless rules for the market screen: the order a press on a sort button leads to, the sorting
 * itself, the split of own items by kind, and the cut of typed text to its limit. Sorting and
 * splitting return new lists that share their item objects with the input.
 */
#include "market/MarketRules.h"

#include "core/social/TypedText.h"
#include "platform/ui/Utf8.h"

#include <algorithm>

namespace tavix::market {

ListingSort pressSortNew(std::int32_t tag) { return tag != kNewest ? kNewest : kOldest; }
ListingSort pressSortPrize(std::int32_t tag) { return tag == kDearest ? kCheapest : kDearest; }
ListingSort pressSortStar(std::int32_t tag) { return tag == kMostStars ? kFewestStars : kMostStars; }

// An even code pairs with the one above it, an odd code with the one below: 2 gives 3, and 3 gives
// 2.
std::optional<std::int32_t> tagBeforePress(std::int32_t sort) {
    if (sort < kNewest || sort > kFewestStars) return std::nullopt;
    return sort % 2 == 0 ? sort + 1 : sort - 1;
}

Items sortedListings(const Items& listings, std::int32_t sort) {
    Items out = listings;
    auto order = [sort](const std::shared_ptr<ItemInfo>& a, const std::shared_ptr<ItemInfo>& b) {
        switch (sort) {
            case kNewest: return a->compareByNewest(*b) < 0;
            case kOldest: return a->compareByLastest(*b) < 0;
            case kDearest: return a->compareByPrizeHighToLow(*b) < 0;
            case kCheapest: return a->compareByPrizeLowToHigh(*b) < 0;
            case kMostStars: return a->compareByStarHighToLow(*b) < 0;
            case kFewestStars: return a->compareByStarLowToHigh(*b) < 0;
            default: return false;
        }
    };
    // The stable sort keeps listings that compare equal in their incoming order, and an unknown
    // sort changes nothing. Entries must not be null.
    std::stable_sort(out.begin(), out.end(), order);
    return out;
}

Items* OwnItems::ofType(std::int32_t itemType) {
    switch (itemType) {
        case ItemInfo::kStaff: return &staff;
        case ItemInfo::kClothes: return &clothes;
        case ItemInfo::kHat: return &hat;
        case ItemInfo::kHair: return &hair;
        case ItemInfo::kMagicStone: return &other;
        default: return nullptr;
    }
}

OwnItems splitOwnItems(const Items& items) {
    OwnItems own;
    // Null entries and kinds without a list are left out.
    for (const auto& item : items)
        if (Items* list = item ? own.ofType(item->itemType()) : nullptr) list->push_back(item);
    return own;
}

// Returns nullopt when the change fits, so the caller lets the field apply it. With limit 5,
// typing "567" after "1234" keeps 4 units and leaves room for 1.
std::optional<std::string> fitTypedChange(std::string_view text, platform::ui::TextRange range,
                                          std::string_view replacement, std::size_t limit) {
    namespace utf8 = platform::ui::utf8;
    const std::string_view before = utf8::substring(text, 0, range.location);
    const std::string_view after = utf8::substring(text, range.location + range.length, utf8::length(text));
    const std::size_t kept = utf16Length(before) + utf16Length(after);
    if (kept + utf16Length(replacement) <= limit) return std::nullopt;
    // Text already past the limit gets no room; the unsigned subtraction would otherwise wrap.
    const std::size_t room = limit > kept ? limit - kept : 0;
    std::string fitted(before);
    fitted += cutTypedText(replacement, room);
    fitted += after;
    return fitted;
}

std::string decimal(std::int64_t value) { return std::to_string(value); }

std::string statText(std::int32_t base, std::int32_t extra) {
    return std::to_string(base) + " + " + std::to_string(extra) + "%";
}

}  // namespace tavix::market
