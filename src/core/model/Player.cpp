/*
 * Keeps player records consistent as server data arrives: level progress, balances, worn equipment
 * and the item list. Balance changes go through the saturating addAmount. A full item list
 * replaces the old one and resets the worn image ids, while single items are appended only while
 * the bag has room.
 */
#include "core/model/Player.h"

#include "core/model/Money.h"
#include "core/model/ServerBounds.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tavix {

void LevelDetail::resetPercent() {
    const std::int64_t sum = std::int64_t{expRemain_} + expRequire_;
    if (sum == 0) {
        percent_ = 0.0f;
        return;
    }
    // The double factor keeps the product out of 32-bit arithmetic; 30 gained with 90 still needed
    // gives 3000 / 120 = 25.
    percent_ = static_cast<float>(expRemain_ * 100.0 / static_cast<double>(sum));
}

void LevelDetail::setFigures(std::int32_t lv, std::int32_t expRemain, std::int32_t expRequire) {
    setLv(lv);
    setExpRemain(expRemain);
    setExpRequire(expRequire);
    resetPercent();
}

Player::~Player() { platform::consoleDebug(" -= Dealloced: Player " + std::to_string(IDDB_) + " =-"); }

void Player::setPlayer(const Player& other) {
    IDDB_ = other.IDDB_;
    avatar_ = other.avatar_;
    isReady_ = other.isReady_;
    level_ = other.level_;
    gameMoney_ = other.gameMoney_;
    chargMoney_ = other.chargMoney_;
    username_ = other.username_;
    userProfile_ = other.userProfile_;
    team_ = other.team_;
}

void Player::resetPlayer() {
    IDDB_ = -1;
    level_ = LevelDetail{};
    userProfile_ = User{};
    itemList_.clear();
    username_.clear();
}

void Player::addGameMoney(std::int32_t amount) {
    gameMoney_ = addAmount(gameMoney_, amount);
}

void Player::addGold(std::int32_t amount) {
    gold_ = addAmount(gold_, amount);
}

void Player::takeOwnItems(std::vector<std::shared_ptr<ItemInfo>> items) {
    // Any non-zero gender counts as male, so the profile must be filled before this call for the
    // right defaults.
    const bool male = userProfile_.gender() != 0;
    hairId_ = male ? kDefaultHairMale : kDefaultHairFemale;
    clothesId_ = male ? kDefaultClothesMale : kDefaultClothesFemale;
    wardId_ = 0;
    hatId_ = 0;
    // When two worn items share a kind, the later one in the list wins.
    for (const auto& item : items) {
        if (!item || !item->itemInUsed()) continue;
        switch (item->itemType()) {
        case ItemInfo::kStaff: wardId_ = item->itemIdForImage(); break;
        case ItemInfo::kClothes: clothesId_ = item->itemIdForImage(); break;
        case ItemInfo::kHat: hatId_ = item->itemIdForImage(); break;
        case ItemInfo::kHair: hairId_ = item->itemIdForImage(); break;
        default: break;  // magic stones are not worn
        }
    }
    // Moved only after the loop, which still reads the list. Null entries stay in it, and the
    // bag's bound is not applied here.
    itemList_ = std::move(items);
    sortItemsByLevel();
}

bool Player::addOwnedItem(std::shared_ptr<ItemInfo> item) {
    if (!item || !hasRoomFor(1)) return false;
    // Appended at the end without sorting; sortItemsByLevel restores the level order.
    itemList_.push_back(std::move(item));
    return true;
}

bool Player::hasRoomFor(std::size_t newItems) const {
    const std::size_t most = bounds::kOwnedItems;
    // The size check comes first because the subtraction is unsigned: a list already over the
    // bound would wrap it to a huge number and seem to have room.
    return itemList_.size() <= most && newItems <= most - itemList_.size();
}

void Player::sortItemsByLevel() {
    std::stable_sort(itemList_.begin(), itemList_.end(), [](const auto& a, const auto& b) {
        // Null entries sort as level 0.
        const std::int32_t levelA = a ? a->itemLevelRequire() : 0;
        const std::int32_t levelB = b ? b->itemLevelRequire() : 0;
        return levelA < levelB;
    });
}

std::string winRateText(float winRate, std::string_view percent) {
    if (!std::isfinite(winRate)) return "-";
    // Large enough for the longest finite float, 39 digits before the point.
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", double(winRate));
    return number + std::string(percent);
}

}  // namespace tavix
