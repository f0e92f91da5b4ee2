#pragma once
// Handlers of the payment answers (71 scratch card, 123 payment options, 125 in-app
// purchase): the network halves the command table routes to (reader thread) read the fields
// and hand them to their companion (main thread), which calls the top-up screen through
// handlers/MarketCallbacks.h or shows a toast. The exchange answer (79) is in ShopHandlers.
// A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

#include <cstdint>
#include <string>

namespace tavix {

struct PaymentOptions;

class PaymentHandlers {
public:
    // ---- network halves (the command table routes here)
    void onCardPayment(Message& message);   // 71: the server's result text
    void onSysPayment(Message& message);    // 123: the payment options
    void onInAppPayment(Message& message);  // 125: the purchase's result byte

    // ---- main-thread companions
    static void onCardPaymentController(const std::string& text);
    static void onSysPaymentController(const PaymentOptions& options);
    static void onInAppPaymentController(std::int8_t result);
};

}  // namespace tavix
