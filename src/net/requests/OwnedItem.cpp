/*
 * Walks the player's item list to decide whether a request may name an item, refusing when there
 * is no player record.
 */
#include "net/requests/OwnedItem.h"

#include "core/UIController.h"
#include "core/model/Player.h"

namespace tavix {

Sent ownedToSend(std::int32_t inventoryId, std::int32_t count) {
    const auto player = UIController::myInfo();
    if (!player) return Sent::refused(refusal::kNotOwned);
    for (const auto& item : player->itemList()) {
        if (!item || item->inventoryItemId() != inventoryId) continue;
        // Only magic stones are compared with count; other items pass once the id matches.
        if (item->itemType() == ItemInfo::kMagicStone && count > item->count()) return Sent::refused(refusal::kTooFew);
        return Sent::out();
    }
    return Sent::refused(refusal::kNotOwned);
}

}  // namespace tavix
