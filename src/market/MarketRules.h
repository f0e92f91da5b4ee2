#pragma once
// The flea market's and the trade view's rules that need no view: the six listing orders and
// the sort buttons that cycle through them, the grid's whole pages, the own items by kind, who
// may wear an item, the length rule of the typed amounts and the text of a stat. Pure functions; the item records are
// shared, not copied.

#include "core/model/ItemInfo.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::market {

using Items = std::vector<std::shared_ptr<ItemInfo>>;

// ListingSort: the order of the grid.
enum ListingSort : std::int32_t {
    kNewest = 0,       // larger itemSortNew first (the server's order)
    kOldest = 1,
    kDearest = 2,      // gold price x gold-to-stone ratio + stone price
    kCheapest = 3,
    kMostStars = 4,    // magicLevel + increaseStatsLevel
    kFewestStars = 5,
};

// A sort button's tag holds the order it applied last; a press applies the other of its pair.
ListingSort pressSortNew(std::int32_t tag);    // not 0: newest, else oldest
ListingSort pressSortPrize(std::int32_t tag);  // 2: cheapest, else dearest
ListingSort pressSortStar(std::int32_t tag);   // 4: fewest, else most
// The tag to give a button before pressing it so that the press applies `sort`, or nullopt for
// a code that is no order.
std::optional<std::int32_t> tagBeforePress(std::int32_t sort);
// The arrow points down (turned 180°) for the "most first" orders 0, 2 and 4.
inline bool arrowTurned(std::int32_t sort) { return sort % 2 == 0; }

// A new list in the order (listings that compare the same keep their order).
Items sortedListings(const Items& listings, std::int32_t sort);
// Each listing's itemSortNew := its place in the list as the server sent it.

// The grid: four cells a row, twelve a page; a list fills whole pages with empty cells.
inline constexpr int kColumns = 4;
inline constexpr int kCellsPerPage = 12;
inline constexpr float kCellSize = 70;
inline int paddedCellCount(int listed) { return listed + (kCellsPerPage - listed % kCellsPerPage) % kCellsPerPage; }
inline float gridContentHeight(int cells) { return cells == 0 ? 0 : kCellSize * float((cells - 1) / kColumns + 1); }

// The own items split by kind (staff, clothes, hat, hair, magic stones); other kinds are left out.
struct OwnItems {
    Items staff, clothes, hat, hair, other;
    Items* ofType(std::int32_t itemType);
};
OwnItems splitOwnItems(const Items& items);

// The gender an item asks for (itemGenderRequire): 1 male, -1 anyone, any other value female.
inline constexpr std::int32_t kAnyGender = -1;
inline bool wearableBy(std::int32_t genderRequire, std::int32_t gender) {
    return genderRequire == kAnyGender || genderRequire == gender;
}
// The small mark of that gender on an item's panel; empty for an item anyone wears.
inline std::string_view genderMark(std::int32_t genderRequire) {
    if (genderRequire == kAnyGender) return {};
    return genderRequire == 1 ? "i_icon_gioi_tinh2_nho.png" : "i_icon_gioi_tinh1_nho.png";
}

// The length rule of a typed field with a limit: nullopt when the change keeps the field within
// `limit` UTF-16 units (it is applied as typed); otherwise the text the field takes instead: the
// text before the range, as much of the replacement as still fits (never half a character), and
// the text after it.
std::optional<std::string> fitTypedChange(std::string_view text, platform::ui::TextRange range,
                                          std::string_view replacement, std::size_t limit);

// 64-bit balances as plain decimal text.
std::string decimal(std::int64_t value);
// A stat as the item panels show it: the base and the extra percentage ("12 + 5%").
std::string statText(std::int32_t base, std::int32_t extra);

}  // namespace tavix::market
