#pragma once
// The stand-in's spells (Spells.cpp): the catalogue of the world file (spells every player may
// use, and battle items a player chooses to carry), each account's chosen items (up to three,
// kept with the account), the choice request, and a spell used in battle, which the battle
// allows or refuses. What other areas and the tests need of it.

#include "support/TownMessages.h"

#include <cstdint>
#include <vector>

namespace tavix::standin::spells {

constexpr std::int8_t kSlots = 3;

const std::vector<testing::town::Spell>& catalogue();
const testing::town::Spell* find(std::int32_t id);  // nullptr for an id the catalogue does not hold

}  // namespace tavix::standin::spells
