/*
 * Holds the one set of game configuration values and answers from it which features a level opens
 * and what a currency exchange yields. Construction fills the unlock table with images and names
 * and leaves the levels at 0; the level setters then write into entries by their fixed place, so
 * the table has to keep kGateCount entries. The exchange methods read the two ratios at each call,
 * so a new ratio takes effect at once.
 */
#include "core/ConfigController.h"

#include "core/GameResources.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "platform/foundation/MainQueue.h"

#include <cassert>
#include <limits>
#include <memory>

namespace tavix {
namespace {

// Both members point at string literals, so the table can be constexpr and nothing has to be
// freed.
struct GateKeys {
    const char* imageKey;  // layout key of the feature's image
    const char* textKey;   // text key of the feature's name
};

// In ConfigController::Gate order.
constexpr GateKeys kGateKeys[ConfigController::kGateCount] = {
    {"MAIN_SOCIAL_BUTTON", "MAINSCREEN_SOCIAL"},
    {"MAIN_FLYMARKET_BUTTON", "MAINSCREEN_FLEA_MARKET"},
    {"TRANSFORM_ICON", "MAINSCREEN_TRANSFORM"},
    {"MAIN_ARENA", "POPUP_BET_TITLE"},
    {"UPGRADE_INCREASTAT_ICON", "UPGRADE_CUONGHOA_TITLE"},
    {"UPGRADE_ADDMAGIC_ICON", "UPGRADE_KHAMNAM_TITLE"},
    {"MAIN_GATE", "MAINSCREEN_BOSS"},
};

// The feature's image and name from the layout and text tables; empty when absent.
std::string lookUpImageName(const char* layoutKey) {
    return GameResources::getImageNameOf(layoutKey).value_or(std::string{});
}

std::string lookUpText(const char* textKey) {
    return GameResources::getText(textKey).value_or(std::string{});
}

// A pointer rather than a plain static object, so that reset() can drop the instance and
// getInstance() can build a new one. References handed out before a reset() dangle afterwards.
std::unique_ptr<ConfigController>& heldConfigController() {
    static std::unique_ptr<ConfigController> holder;
    return holder;
}

}  // namespace

ConfigController& ConfigController::getInstance() {
    assert(platform::MainQueue::isMainThread());
    auto& holder = heldConfigController();
    if (!holder) holder = std::make_unique<ConfigController>();
    return *holder;
}

ConfigController::ConfigController() {
    resetArray();
}

void ConfigController::resetArray() {
    // Built aside and moved in last, so an exception during a lookup leaves the old table whole.
    // Levels set earlier are lost and have to be set again.
    std::vector<LvlHandle> table(kGateCount);
    for (int gate = 0; gate < kGateCount; ++gate) {
        table[gate].setImg(lookUpImageName(kGateKeys[gate].imageKey));
        table[gate].setText(lookUpText(kGateKeys[gate].textKey));
    }
    lvlArray_ = std::move(table);
}

void ConfigController::getUnlockItemsToList(std::vector<LvlHandle>& list) const {
    const auto player = UIController::myInfo();
    const std::int32_t level = player ? player->level().lv() : 0;
    for (const auto& entry : lvlArray_) {
        // Equal, not at least: with gates at 3, 5 and 5, a player at level 5 gets the two entries
        // at 5 and not the one at 3. The caller's list is not cleared first.
        if (entry.lv() == level) list.push_back(entry);
    }
}

std::int64_t ConfigController::exchangeStonesToGold(std::int64_t stones) const {
    if (stone_to_gold_ratio_ <= 0) return 0;
    // Integer division drops the remainder: at a ratio of 100, 250 stones give 2 gold and 99 give
    // 0.
    return stones / stone_to_gold_ratio_;
}

std::int64_t ConfigController::exchangeGoldToStones(std::int64_t gold) const {
    if (gold_to_stone_ratio_ <= 0) return 0;
    std::int64_t stones = 0;
    // The ratio is above 0 here, so an overflowing product has the sign of gold, which picks the
    // limit to return. At a ratio of 100, 5 gold give 500 stones.
    if (__builtin_mul_overflow(gold, std::int64_t{gold_to_stone_ratio_}, &stones)) {
        return gold < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return stones;
}

// The part of this class's interface that only the tests use.

void ConfigController::reset() {
    heldConfigController().reset();
}

bool ConfigController::setLvlArray(std::vector<LvlHandle> table) {
    if (table.size() != kGateCount) return false;
    lvlArray_ = std::move(table);
    return true;
}

}  // namespace tavix
