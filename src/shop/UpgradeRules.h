#pragma once
// The workshop's rules, apart from its views: which owned items each mode works on and in what
// order, the prices from the server's cost tables (in 64 bits; a level transfer has no gold
// price while the exchange ratio is 0 or below; a price with an amount outside the price rule of
// core/model/Money.h is not offered: shown as "-", never confirmed nor asked for), the looks a clothes transfer offers, which
// item stays selected when the grid is built again, and what a refusal tells the player when
// the balances shown before the answer fall short. Main thread.

#include "core/model/ItemInfo.h"
#include "handlers/ItemCallbacks.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix::shop::upgrade {

// The five modes, numbered as the workshop menu opens them.
enum UpgradeMode : int {
    kTransferClothes = 0,
    kTransferLevel = 1,
    kIncreaseStats = 2,
    kAddMagic = 3,
    kResetItem = 4,
};
constexpr int kModeCount = 5;
constexpr bool isMode(int mode) { return mode >= kTransferClothes && mode <= kResetItem; }

constexpr std::int64_t kStonePerLevel = 200;  // a level transfer's stone price grows by this per level
constexpr std::int64_t kGoldForExchange = 100;  // short of stone with more gold than this: the exchange helps
constexpr int kFirstElement = 101;            // fire, water, poison, earth, wind
constexpr int kLastElement = 105;

// A price in both currencies; a level transfer without an exchange ratio has no gold price.
struct Price {
    std::int64_t stone = 0;
    std::optional<std::int64_t> gold = 0;
    bool offered = true;  // false: an amount is outside the price rule; the work is not offered
    bool operator==(const Price&) const = default;
};

// A price from the server's amounts, offered only when each of them keeps the price rule.
Price offeredPrice(std::int64_t stone, std::optional<std::int64_t> gold);
// What a price board shows: the amount, or "-" for a price not offered (and for no gold price).
std::string stoneText(const Price& price);
std::string goldText(const Price& price);

// The owned items a mode works on: gear of types 0 to 3 (the add-magic mode staffs only),
// grouped by type in type order, each group by the level it requires (equal levels keep the
// list's order). Magic stones never.
// (UpgradeScreen::sortItemWithLevel_fix sorts each group.)
ItemVector eligibleItems(const ItemVector& owned, int mode);

// The level transfer's price for level `level` with the type's base amount: the stone is
// base + 200 x level, the gold that stone divided by the ratio (whole numbers); no gold price
// while the ratio is 0 or below.
Price levelTransferPrice(std::int32_t base, int level, std::int32_t goldToStoneRatio);
// The strengthen table's entry for the level, 0 and 0 when it has none.
Price increaseStatsPrice(const std::map<int, LevelCost>* table, int statsLevel);
// The inlay list's entry at the magic level, 0 and 0 below 0 or from the highest level on.
Price addMagicPrice(const std::vector<MagicCost>& list, int maxLevel, int magicLevel);

// The looks a clothes transfer offers the selected item: the catalogue items of its gender
// requirement wearing another look, then its own first look (when it wears another one, is
// made for the player's gender and the catalogue does not list that look already) as a record
// of this listing alone.
ItemVector transferTargets(const ItemInfo& selected, const ItemVector& catalogue, std::int32_t playerGender);

// The cell to select after the grid is built again: the item that was selected (by inventory
// id) wherever it now stands; when none was remembered, the cell at `index`, or the first one
// when that index is not in the grid. nullopt when the remembered item is gone, or the grid is
// empty.
std::optional<std::size_t> selectionAfterRebuild(const ItemVector& grid, std::optional<std::int32_t> rememberedId,
                                                 int index);

// What a refused request tells the player when the balances shown before its answer fall short.
struct ShortfallNotice {
    std::string textKey;  // the text, a key of the text tables
    int topUpTab = 0;     // the tab the notice's OK opens the top-up view on (PurchaseScreen)
    bool operator==(const ShortfallNotice&) const = default;
};
// Stone first, then gold (a price without gold is never short of gold); nullopt: neither is
// short and the server's reason is shown. `paidWithStone` says, for a level transfer, which
// currency its request chose: only that one is weighed.
std::optional<ShortfallNotice> shortfall(int mode, std::int64_t stoneShown, std::int64_t goldShown, const Price& price,
                                         std::optional<bool> paidWithStone = std::nullopt);

}  // namespace tavix::shop::upgrade
