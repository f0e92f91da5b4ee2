#pragma once
// Handlers of the flea market and trade messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class MarketHandlers {
public:
    // ---- network halves (the command table routes here)
    void onSubmitMarketItem(Message& message);
    void onCancelMarketItem(Message& message);
    void onBuyMarketItem(Message& message);
    void onGetMarketItemList(Message& message);
    void onItemSoldNotification(Message& message);
    void onRequireTransaction(Message& message);
    void onAcceptTransaction(Message& message);
    void onConfirmItemTransaction(Message& message);
    void onConfirmTransaction(Message& message);
    void onLeaveTransaction(Message& message);
    void onInviteTransaction(Message& message);
    void onFinishTransaction(Message& message);
    void onChatTransaction(Message& message);
};

}  // namespace tavix
