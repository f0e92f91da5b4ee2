#pragma once
// The gear arithmetic of trying items on, shared by the shop and the bag: the default hair and
// clothes of each gender, the worn item of a type, moving an item's stats into or out of a
// player record (in 64 bits, brought back to the record's 32-bit fields), the figures the other
// gender starts from, and which picture goes into an avatar's slot. Main thread.

#include "core/model/ItemInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavix {
class Player;
}
namespace tavix::views {
class AvatarCharacter;
}

namespace tavix::shop::try_on {

constexpr std::int32_t defaultHair(bool male) { return male ? 11 : 12; }
constexpr std::int32_t defaultClothes(bool male) { return male ? 31 : 32; }
constexpr bool isGear(std::int32_t type) { return type >= ItemInfo::kStaff && type <= ItemInfo::kHair; }

// The first item of the player's items that is worn and of that type; nullptr when none.
std::shared_ptr<ItemInfo> wornItemOfType(const Player& player, std::int32_t type);

// The item's six stats into (sign 1) or out of (sign -1) the record, with its six extras too
// when `extras` is set.
void moveItem(Player& player, const ItemInfo& item, int sign, bool extras);

// What the other gender's avatar starts from, into `record`: the player's six stats without
// any worn item, the extras 0, and his level, name and balances (takeStartingFigures, then
// takeOutWornStats).
void takeBareFigures(Player& record, const Player& player);
// Into `record`: the player's six stats (worn gear included), the extras 0, his level, name and
// balances.
void takeStartingFigures(Player& record, const Player& player);
// The six stats of every item the player wears taken out of `record`.
void takeOutWornStats(Player& record, const Player& player);

// The picture for the slot of `type`: the item's; without one, the fallback's (the worn item);
// without that, no staff or hat (0) and the gender's default hair and clothes.
std::int32_t slotPicture(std::int32_t type, const ItemInfo* item, const ItemInfo* fallback, bool male);

// Puts the picture into the avatar's slot of `type` (0 staff .. 3 hair; nothing for others).
void dress(views::AvatarCharacter& avatar, std::int32_t type, std::int32_t picture);

}  // namespace tavix::shop::try_on
