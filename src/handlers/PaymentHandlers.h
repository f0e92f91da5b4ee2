#pragma once
// Handlers of the payment answers (the top-up screens) messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class PaymentHandlers {
public:
    // ---- network halves (the command table routes here)
    void onCardPayment(Message& message);
    void onSysPayment(Message& message);
    void onInAppPayment(Message& message);
};

}  // namespace tavix
