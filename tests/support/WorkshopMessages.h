#pragma once
// The game server's answers to the workshop, built field by field in wire order: the four cost
// tables, the changed item of a transfer, a strengthening, an inlay and a reset (and the reset's
// preview), and their refusals. Shared by the workshop's tests, its end-to-end test and the
// stand-in's world.

#include "support/ScriptedGameServer.h"
#include "support/ShopMessages.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavix::testing::workshop {

using Price = std::pair<std::int32_t, std::int32_t>;  // stone, gold

Msg clothesCost(std::int32_t stone, std::int32_t gold);                           // 46/18
Msg levelCost(const std::vector<Price>& byType, std::int8_t maxLevel);            // 46/19: four entries, types 0..3
Msg increaseStatsCost(std::int8_t maxLevel, const std::vector<Price>& byLevel);   // 46/20
Msg magicCost(const std::vector<Price>& byLevel);                                 // 46/21: the count is the highest level

// 46/14 transfer clothes, 46/15 transfer level, 46/16 increase stats: the stone and gold taken,
// then the item as it now is.
Msg upgraded(std::int8_t sub, std::int32_t stone, std::int32_t gold, const shop::Owned& item);
Msg upgradeRefused(std::int8_t sub, std::int32_t stone, std::int32_t gold, const std::string& reason);
// 46/17: the same with the item's magic, and the element asked for.
Msg magicAdded(std::int32_t stone, std::int32_t gold, const shop::Owned& item, std::int32_t element);
Msg magicRefused(std::int32_t stone, std::int32_t gold, const std::string& reason, std::int32_t element);
Msg reset(const shop::Owned& item);                      // 46/22: the item as the reset left it
Msg resetRefused(const std::string& reason);
Msg resetPreview(const shop::Owned& item);               // 46/23: the item as a reset would leave it
Msg resetPreviewRefused(const std::string& reason);

}  // namespace tavix::testing::workshop
