#include "handlers/ShopHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void ShopHandlers::onExchange(Message& message) { HandlerFrame::notYetHandled("onExchange"); }
void ShopHandlers::onLoadShop(Message& message) { HandlerFrame::notYetHandled("onLoadShop"); }
void ShopHandlers::onBuyItem(Message& message) { HandlerFrame::notYetHandled("onBuyItem"); }
void ShopHandlers::onSellItem(Message& message) { HandlerFrame::notYetHandled("onSellItem"); }
void ShopHandlers::onLoadInventory(Message& message) { HandlerFrame::notYetHandled("onLoadInventory"); }
void ShopHandlers::onEquipGear(Message& message) { HandlerFrame::notYetHandled("onEquipGear"); }
void ShopHandlers::onUnEquipGear(Message& message) { HandlerFrame::notYetHandled("onUnEquipGear"); }
void ShopHandlers::onCheckPassport(Message& message) { HandlerFrame::notYetHandled("onCheckPassport"); }
void ShopHandlers::onGetCharacter(Message& message) { HandlerFrame::notYetHandled("onGetCharacter"); }

}  // namespace tavix
