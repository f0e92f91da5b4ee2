#pragma once
// The game server's answers to the shop and the bag, built field by field in wire order: the
// catalogue, the own character with the items it owns, purchases, sales, equipping and taking
// off, and the currency exchange. Shared by the shop's tests, its end-to-end test and the
// stand-in's world.

#include "support/ScriptedGameServer.h"
#include "support/TownMessages.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavix::testing::shop {

// The six stats in the order items carry them: attack, defend, accuracy, strength, hp, evade.
using ItemStats = std::array<std::int32_t, 6>;
// The player's six totals in the order the character and gear answers carry them: attack,
// defend, hp, strength, accuracy, evade.
using PlayerStats = std::array<std::int32_t, 6>;

struct Item {
    std::int32_t id = 0;
    std::int32_t type = 0;       // 0 staff, 1 clothes, 2 hat, 3 hair, 4 magic stone
    std::string name;
    std::int8_t gender = -1;     // 1 male, 0 female, -1 both
    std::int32_t level = 0;      // required
    std::int32_t gold = 0;       // prices
    std::int32_t stone = 0;
    ItemStats stats{};
    std::string description;
};

struct Owned {
    std::int32_t inventoryId = 0;
    Item item;                   // as the player's copy shows it (a transferred look's id and name)
    bool worn = false;
    std::int32_t count = 1;      // a magic stone's stack (a purchase: how many were added)
    // What the workshop made of it.
    std::int32_t originalId = 0;                  // its own catalogue id under another look; 0 none
    std::int32_t strengthen = 0;                  // the strengthen level
    std::array<std::int32_t, 4> magic{};          // a staff's inlaid element, magic level, basic and extra points
    // The price its answers show (the stone a sale of one brings); the catalogue item's stone
    // price when none is set.
    std::optional<std::int32_t> price{};
    std::int32_t shownPrice() const { return price.value_or(item.stone); }
};

PlayerStats totals(const ItemStats& base, const std::vector<Owned>& owned);  // base plus the worn items' stats

Msg catalogue(std::int8_t type, const std::vector<Item>& items);  // 46/1
// 104/27: the sheet with the player's totals, then every owned item.
Msg ownCharacter(const town::Character& character, const PlayerStats& stats, const std::vector<Owned>& owned);
Msg bought(std::int32_t stoneSpent, std::int32_t goldSpent, const std::vector<Owned>& items);  // 46/2
Msg buyRefused(const std::string& reason);
Msg sold(std::int32_t inventoryId, std::int32_t price, std::int32_t amount);  // 46/3
Msg sellRefused(const std::string& reason);
Msg equipped(std::int32_t inventoryId, const PlayerStats& stats);  // 46/5
Msg equipRefused(std::int32_t inventoryId, const std::string& reason);
Msg unequipped(std::int32_t inventoryId, const PlayerStats& stats);  // 46/6
Msg unequipRefused(std::int32_t inventoryId);
Msg exchanged(std::int64_t gold, std::int64_t stone);  // 79: the new balances

}  // namespace tavix::testing::shop
