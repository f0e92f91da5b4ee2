#pragma once
// Handlers of the workshop messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class WorkshopHandlers {
public:
    // ---- network halves (the command table routes here)
    void onTransformItem(Message& message);
    void onIncreaseStats(Message& message);
    void onAddMagic(Message& message);
    void onTransformClothesCost(Message& message);
    void onTransformLevelCost(Message& message);
    void onIncreaseItemStatCost(Message& message);
    void onAddMagicCost(Message& message);
    void onResetItem(Message& message);
    void onResetItemPreview(Message& message);
};

}  // namespace tavix
