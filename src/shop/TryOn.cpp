#include "shop/TryOn.h"

#include "core/model/Player.h"
#include "handlers/ItemBooks.h"
#include "views/AvatarCharacter.h"

namespace tavix::shop::try_on {

std::shared_ptr<ItemInfo> wornItemOfType(const Player& player, std::int32_t type) {
    for (const auto& item : player.itemList())
        if (item && item->itemInUsed() && item->itemType() == type) return item;
    return nullptr;
}

void moveItem(Player& player, const ItemInfo& item, int sign, bool extras) {
    item_books::moveStats(player, item, sign);
    if (extras) item_books::moveExtras(player, item, sign);
}

Player bareRecord(const Player& player) {
    Player bare;
    bare.setAttack(player.attack());
    bare.setDefend(player.defend());
    bare.setAccurcy(player.accurcy());
    bare.setEvade(player.evade());
    bare.setHp(player.hp());
    bare.setStreng(player.streng());
    bare.setLevel(player.level());
    bare.setUsername(player.username());
    bare.setGameMoney(player.gameMoney());
    bare.setGold(player.gold());
    for (const auto& item : player.itemList())
        if (item && item->itemInUsed()) moveItem(bare, *item, -1, false);
    return bare;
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
