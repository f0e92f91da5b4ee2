// The signed-in player's item cards and the level-up merge of GameController.

#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/model/ItemInfo.h"
#include "core/model/Player.h"

namespace tavix {
namespace {

constexpr int kResetCardItemId = 200;
constexpr int kPassportItemId = 223;

// The first item of the signed-in player with that id and a count above 0, or nullptr.
std::shared_ptr<ItemInfo> firstUsable(int itemId) {
    const auto player = GameController::myInfo();
    if (!player) return nullptr;
    for (const auto& item : player->itemList())
        if (item && item->itemId() == itemId && item->count() > 0) return item;
    return nullptr;
}

void useOne(int itemId) {
    if (auto item = firstUsable(itemId)) item->setCount(item->count() - 1);
}

}  // namespace

bool GameController::checkMagicCard(int element) { return firstUsable(magicCardItemId(element)) != nullptr; }
void GameController::useMagicCard(int element) { useOne(magicCardItemId(element)); }
void GameController::useResetCard() { useOne(kResetCardItemId); }
bool GameController::checkPassport() { return firstUsable(kPassportItemId) != nullptr; }

bool GameController::leveUp(const Player& player) {
    const int newLevel = player.level().lv();
    for (const auto& entry : ObjectRegistry::getInstance().playerList()) {
        if (!entry || entry->IDDB() != player.IDDB() || entry->level().lv() >= newLevel) continue;
        if (auto me = myInfo(); me && me->IDDB() == player.IDDB()) me->level().setLv(newLevel);
        entry->level().setLv(newLevel);
        return true;
    }
    return false;
}

// The part of this class's interface that only the tests use.

bool GameController::checkResetCard() { return firstUsable(kResetCardItemId) != nullptr; }

}  // namespace tavix
