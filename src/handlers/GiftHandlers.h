#pragma once
// Handlers of the event gift messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class GiftHandlers {
public:
    // ---- network halves (the command table routes here)
    void onChoseGifts(Message& message);
    void onGiftExchangeInfo(Message& message);
    void onExchangeGift(Message& message);
};

}  // namespace tavix
