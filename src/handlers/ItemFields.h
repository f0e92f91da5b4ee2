#pragma once
// Readers for the item fields that several answers carry in the same order (the shop, the
// workshop, the flea market, the trade and the battle rewards).

#include "core/model/ItemInfo.h"

#include <memory>

namespace tavix {

class Message;

namespace item_fields {

// attack, defend, accuracy, strength, hp, evade: the item stats in the order every item entry carries them.
void readItemStats(Message& m, ItemInfo& item);

// The four magic fields a staff carries.
void readMagic(Message& m, ItemInfo& item);

// An owned item as the own character, a granted gift and a battle reward carry it (the character
// adds the original id after the count).
std::shared_ptr<ItemInfo> readOwnedItem(Message& m, bool withOriginalId);

}  // namespace item_fields
}  // namespace tavix
