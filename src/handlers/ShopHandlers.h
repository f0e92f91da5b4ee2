#pragma once
// Handlers of the character, shop, inventory and bag messages and of the currency exchange:
// the network halves the command table routes to (reader thread) read a typed value
// (handlers/ItemMessages.h) and hand it to their companion, which changes the signed-in
// player's record on the main thread and then calls the screen through the callbacks of
// handlers/ItemCallbacks.h. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.
//
// A purchase changes the player's record even when the shop has gone before the answer: the
// companion books the money spent, and the bought records through the shop's class-level booking
// (ShopBooking, installed at start-up), once; the shop, when it answers onBuyItemSuccessWithCost,
// only shows it.

#include "core/model/ItemInfo.h"
#include "net/Message.h"

#include <cstdint>
#include <memory>

namespace tavix {

struct OwnCharacter;
struct ShopList;
struct BuyAnswer;
struct SellAnswer;
struct GearAnswer;
struct PassportAnswer;
struct InventoryList;
struct ExchangeAnswer;

class ShopHandlers {
public:
    // ---- network halves (the command table routes here)
    void onExchange(Message& message);       // 79: the new balances
    void onLoadShop(Message& message);       // 46/1: waits for its companion
    void onBuyItem(Message& message);        // 46/2
    void onSellItem(Message& message);       // 46/3
    void onLoadInventory(Message& message);  // 46/4: read and dropped
    void onEquipGear(Message& message);      // 46/5
    void onUnEquipGear(Message& message);    // 46/6
    void onCheckPassport(Message& message);  // 46/24
    void onGetCharacter(Message& message);   // 104/27: the own character sheet and items

    // ---- main-thread companions
    static void onGetCharacterController(const OwnCharacter& sheet);
    static void onLoadShopController(const ShopList& list);
    static void onBuyItemSuccessController(const BuyAnswer& answer);
    static void onBuyItemFailController(const std::string& reason);
    static void onSellItemSuccessController(const SellAnswer& answer);
    static void onSellItemFailController(const std::string& reason);
    static void onEquipGearSuccessController(const GearAnswer& answer);
    static void onEquipGearFailController(const std::string& reason);
    static void onUnEquipGearSuccessController(const GearAnswer& answer);
    static void onUnEquipGearFailController();
    static void onCheckPassportSuccess(const PassportAnswer& answer);  // the passport's count, then the screen
    static void onCheckPassportFail(const std::string& reason);
    static void onExchangeController(const ExchangeAnswer& answer);
    static void onLoadInventoryController(const InventoryList& list);  // does nothing: no screen asks for the inventory

    // ---- the owned items (main thread)
    // The first owned item with the same inventory id as the argument (not the catalogue id).
    static std::shared_ptr<ItemInfo> findItemInInventoryWithShopId(const ItemInfo& item);
    // Removes the first owned item with that inventory id, unless it is a magic stone whose
    // count is still above 0.
    static void removeItemUsedWithId(std::int32_t inventoryId);
};

}  // namespace tavix
