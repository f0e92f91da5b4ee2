#pragma once
// A request that moves an owned item (sells, wears, takes off, lists, offers or upgrades it)
// goes out only while the player still owns it: his record (UIController::myInfo) holds a copy
// with that inventory id and, for a stack of magic stones, at least as many as the request
// names. Otherwise the request is refused before it goes out, and the player told why. Main
// thread: the player record is the main thread's.

#include "net/requests/Sent.h"

#include <cstdint>

namespace tavix {

Sent ownedToSend(std::int32_t inventoryId, std::int32_t count = 1);

}  // namespace tavix
