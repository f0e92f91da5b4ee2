#pragma once
// Handlers of the character, shop, inventory and bag messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class ShopHandlers {
public:
    // ---- network halves (the command table routes here)
    void onExchange(Message& message);
    void onLoadShop(Message& message);
    void onBuyItem(Message& message);
    void onSellItem(Message& message);
    void onLoadInventory(Message& message);
    void onEquipGear(Message& message);
    void onUnEquipGear(Message& message);
    void onCheckPassport(Message& message);
    void onGetCharacter(Message& message);
};

}  // namespace tavix
