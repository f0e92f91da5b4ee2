#include "handlers/PaymentHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void PaymentHandlers::onCardPayment(Message& message) { HandlerFrame::notYetHandled("onCardPayment"); }
void PaymentHandlers::onSysPayment(Message& message) { HandlerFrame::notYetHandled("onSysPayment"); }
void PaymentHandlers::onInAppPayment(Message& message) { HandlerFrame::notYetHandled("onInAppPayment"); }

}  // namespace tavix
