#pragma once
// The cost lines the spell lists show beside a spell: "Strength 30", "Stone 100" (the text of
// the key and the cost), or nothing for a cost of -1, a spell without that cost.

#include "core/GameResources.h"

#include <cstdint>
#include <string>

namespace tavix::battle {

inline std::string spellCostLine(const char* key, std::int32_t cost) {
    return cost == -1 ? std::string() : GameResources::textOf(key) + " " + std::to_string(cost);
}

}  // namespace tavix::battle
