/*
 * Computes the figures and pictures used for trying on items. A record is filled with the player's
 * own figures and the stats of his worn items are taken out, after which moveItem can apply single
 * items to it. The player himself is only read there; the changes go to the record.
 */
#include "shop/TryOn.h"

#include "core/model/Player.h"
#include "handlers/ItemBooks.h"
#include "views/AvatarCharacter.h"

namespace tavix::shop::try_on {

// Null entries are skipped, and if several worn items share the type, the first in list order is
// returned.
std::shared_ptr<ItemInfo> wornItemOfType(const Player& player, std::int32_t type) {
    for (const auto& item : player.itemList())
        if (item && item->itemInUsed() && item->itemType() == type) return item;
    return nullptr;
}

void moveItem(Player& player, const ItemInfo& item, int sign, bool extras) {
    item_books::moveStats(player, item, sign);
    if (extras) item_books::moveExtras(player, item, sign);
}

// The order matters, since the first step overwrites the record's figures. An attack of 50 with
// one worn item counting 12 ends at 38.
void takeBareFigures(Player& record, const Player& player) {
    takeStartingFigures(record, player);
    takeOutWornStats(record, player);
}

void takeStartingFigures(Player& record, const Player& player) {
    record.setAttack(player.attack());
    record.setDefend(player.defend());
    record.setAccurcy(player.accurcy());
    record.setEvade(player.evade());
    record.setHp(player.hp());
    record.setStreng(player.streng());
    // The extras start at zero instead of being copied, which is why takeOutWornStats moves the
    // stats alone: taking extras out as well would count them below zero.
    record.setExtraAttack(0);
    record.setExtraDefend(0);
    record.setExtraAccuaracy(0);
    record.setExtraAvade(0);
    record.setExtraHp(0);
    record.setExtraSrength(0);
    record.setLevel(player.level());
    record.setUsername(player.username());
    record.setGameMoney(player.gameMoney());
    record.setGold(player.gold());
}

void takeOutWornStats(Player& record, const Player& player) {
    for (const auto& item : player.itemList())
        if (item && item->itemInUsed()) moveItem(record, *item, -1, false);
}

std::int32_t slotPicture(std::int32_t type, const ItemInfo* item, const ItemInfo* fallback, bool male) {
    if (item) return item->itemIdForImage();
    if (fallback) return fallback->itemIdForImage();
    switch (type) {
        case ItemInfo::kClothes: return defaultClothes(male);
        case ItemInfo::kHair: return defaultHair(male);
        default: return 0;  // no staff, no hat
    }
}

void dress(views::AvatarCharacter& avatar, std::int32_t type, std::int32_t picture) {
    if (isGear(type)) avatar.changeGear(picture, type);
}

}  // namespace tavix::shop::try_on
