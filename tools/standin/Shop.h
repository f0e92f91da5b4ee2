#pragma once
// The stand-in's shop and bag: the catalogue of the world file (tools/world/world.json), each
// account's bag (its items, which are worn, how many of a magic stone, and what the workshop
// made of them), buying with gold or stone, selling (a worn piece is taken off as it goes),
// wearing and taking off, and the exchange of gold and stone. A new character's bag starts with
// the boss passport, an oak staff on and a
// wizard hat. Kept in the account's "bag" area. Money moves once, on the server's side of each
// answer. Other areas ask through these functions (the server's thread only).

#include "standin/Accounts.h"
#include "support/ShopMessages.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavix::standin::shop {

namespace answers = testing::shop;

constexpr answers::ItemStats kBaseStats{10, 10, 10, 10, 10, 10};  // a character without gear
constexpr std::int32_t kGoldToStone = 100;   // stone one gold brings (the configuration's ratios)
constexpr std::int32_t kStoneToGold = 120;   // stone one gold costs

// Each account hands out the inventory ids of a range of its own, so an item keeps its id from
// one bag to another (sold on the flea market or traded) without meeting another item's. No
// account's item has an id above kLastAccountInventoryId: the stand-in players' own goods use
// ids beyond it.
constexpr std::int32_t kFirstInventoryId = 5000;
constexpr std::int32_t kInventoryIdsPerAccount = 100000;
constexpr std::int32_t kInventoryIdRanges = 20000;
constexpr std::int32_t kLastAccountInventoryId = kFirstInventoryId + kInventoryIdRanges * kInventoryIdsPerAccount - 1;

std::optional<answers::Item> catalogueItem(std::int32_t itemId);  // the world's item of that id
// What the shop pays for one of the catalogue item, in stone: half its price (a gold price
// counted at kGoldToStone), at least 1. Every answer that shows an owned copy shows it as the
// copy's price, which the bag's sell dialog shows, and a sale pays exactly that.
std::int32_t salePrice(const answers::Item& item);
std::vector<answers::Item> catalogueOfType(std::int32_t type);    // the world's items of a kind, in the file's order
std::vector<answers::Owned> bag(Account& account);                // what the account owns, in bag order
answers::PlayerStats totals(Account& account);                    // the base stats plus the worn gear
// The character as the avatar string shows it to everyone: its gender, then the gear type and
// picture id (a transferred look's) of each worn piece, in bag order.
std::string avatarOf(Account& account);
answers::PlayerStats totals(const std::vector<answers::Owned>& owned);  // the same, of a bag at hand
// Puts `count` of the catalogue item into the bag (onto the stack of a magic stone already
// owned); the owned entry as it is now, nullopt for an item the world does not have.
std::optional<answers::Owned> give(Account& account, std::int32_t itemId, std::int32_t count);
// Takes `count` of the owned item out of the bag (a piece of gear whole, taken off if worn; a
// magic stone from its stack, the entry gone with the last one): what was taken, with that
// count, or nullopt (and nothing changes) when the bag does not hold that many. The flea
// market lists what it takes and puts back what is withdrawn.
std::optional<answers::Owned> take(Account& account, std::int32_t inventoryId, std::int32_t count);
// Puts back what `take` took, under its own inventory id (a magic stone onto the stack of the
// same stone when the bag holds one), not worn, with what the workshop had made of it.
void putBack(Account& account, const answers::Owned& taken);
// Uses up `count` of the magic stone (by catalogue id: a card); false, and nothing used, when
// the bag holds fewer.
bool useUp(Account& account, std::int32_t itemId, std::int32_t count);

// What the workshop made of an owned item: the look it wears (a catalogue id; 0 its own), the
// level it requires (0 its own), its strengthen level and its magic (element, level, basic and
// extra points). Each strengthen level adds kStrengthenStep to each of its stats but 0.
struct Upgrade {
    std::int32_t look = 0;
    std::int32_t level = 0;
    std::int32_t strengthen = 0;
    std::array<std::int32_t, 4> magic{};
};
constexpr std::int32_t kStrengthenStep = 3;
// The owned item with that inventory id as the answers show it, and its own catalogue item.
std::optional<answers::Owned> ownedItem(Account& account, std::int32_t inventoryId);
std::optional<answers::Item> ownCatalogueItem(Account& account, std::int32_t inventoryId);
Upgrade upgradeOf(Account& account, std::int32_t inventoryId);
void storeUpgrade(Account& account, std::int32_t inventoryId, const Upgrade& upgrade);
// The owned item as the answers would show it with `upgrade`.
std::optional<answers::Owned> withUpgrade(Account& account, std::int32_t inventoryId, const Upgrade& upgrade);

}  // namespace tavix::standin::shop
