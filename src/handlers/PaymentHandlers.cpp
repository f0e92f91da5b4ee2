/*
 * Applies the server's answers about payments. Each network half reads its fields in the lambda's
 * capture, so on the reader thread and before the hand-over, and the companion works from copies
 * without touching the message. A companion ends in a toast or in a screen's callback; payment
 * options that no screen answers are dropped.
 */
#include "handlers/PaymentHandlers.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "handlers/HandlerFrame.h"
#include "handlers/InAppPurchaseHelper.h"
#include "handlers/ItemMessages.h"
#include "handlers/MarketCallbacks.h"
#include "handlers/MoneyWaits.h"

namespace tavix {

void PaymentHandlers::onCardPayment(Message& message) {
    HandlerFrame::handOver([text = message.readUTF()] { onCardPaymentController(text); });
}

void PaymentHandlers::onCardPaymentController(const std::string& text) {
    // Ended before the text is looked at, so a refused card frees the control just as an accepted
    // one does.
    MoneyWaits::end(MoneyAction::phoneCard);
    if (HandlerFrame::string(text, "The khong hop le")) {
        HandlerFrame::toastKey("INVALID_CARD");
        return;
    }
    HandlerFrame::toast(text);
}

void PaymentHandlers::onSysPayment(Message& message) {
    HandlerFrame::handOver(
        [options = item_messages::readPaymentOptions(message)] { onSysPaymentController(options); });
}

void PaymentHandlers::onSysPaymentController(const PaymentOptions& options) {
    // An open upgrade screen takes the place of the current one: if it does not answer the
    // callback, the current screen is not tried.
    Screen* target = GameController::getUpgradeScreen();
    if (target == nullptr) target = GameController::getScreen();
    if (auto* screen = HandlerFrame::answering<OnSysPaymentData>(target))
        screen->onSysPaymentData(options.kind, options.thumpUrl, options.data);
}

void PaymentHandlers::onInAppPayment(Message& message) {
    const std::int8_t result = static_cast<std::int8_t>(message.readBool());  // a byte; throws past the end
    HandlerFrame::handOver([result] { onInAppPaymentController(result); });
}

void PaymentHandlers::onInAppPaymentController(std::int8_t result) {
    // The answer belongs to the oldest receipt on the way: its transaction is finished now, and
    // a success credits the gold of that receipt's product (not of the row chosen last).
    const std::int32_t gold = InAppPurchaseHelper::sharedHelper().onReceiptAnswered(result == 1);
    // The gold is added before the screen is called, so the screen finds the new amount.
    if (result == 1) {
        if (const auto me = UIController::myInfo()) me->addGold(gold);
    }
    const std::string text = GameResources::textOf(result == 1 ? "INAPP_SUCCESS" : "INAPP_FAIL");
    if (auto* screen = HandlerFrame::screenAnswering<ResponseInAppPayment>()) {
        screen->responseInAppPayment(result, text);
        return;
    }
    HandlerFrame::toast(text);
}

}  // namespace tavix
