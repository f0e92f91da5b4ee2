#include "handlers/MarketHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void MarketHandlers::onSubmitMarketItem(Message& message) { HandlerFrame::notYetHandled("onSubmitMarketItem"); }
void MarketHandlers::onCancelMarketItem(Message& message) { HandlerFrame::notYetHandled("onCancelMarketItem"); }
void MarketHandlers::onBuyMarketItem(Message& message) { HandlerFrame::notYetHandled("onBuyMarketItem"); }
void MarketHandlers::onGetMarketItemList(Message& message) { HandlerFrame::notYetHandled("onGetMarketItemList"); }
void MarketHandlers::onItemSoldNotification(Message& message) { HandlerFrame::notYetHandled("onItemSoldNotification"); }
void MarketHandlers::onRequireTransaction(Message& message) { HandlerFrame::notYetHandled("onRequireTransaction"); }
void MarketHandlers::onAcceptTransaction(Message& message) { HandlerFrame::notYetHandled("onAcceptTransaction"); }
void MarketHandlers::onConfirmItemTransaction(Message& message) { HandlerFrame::notYetHandled("onConfirmItemTransaction"); }
void MarketHandlers::onConfirmTransaction(Message& message) { HandlerFrame::notYetHandled("onConfirmTransaction"); }
void MarketHandlers::onLeaveTransaction(Message& message) { HandlerFrame::notYetHandled("onLeaveTransaction"); }
void MarketHandlers::onInviteTransaction(Message& message) { HandlerFrame::notYetHandled("onInviteTransaction"); }
void MarketHandlers::onFinishTransaction(Message& message) { HandlerFrame::notYetHandled("onFinishTransaction"); }
void MarketHandlers::onChatTransaction(Message& message) { HandlerFrame::notYetHandled("onChatTransaction"); }

}  // namespace tavix
