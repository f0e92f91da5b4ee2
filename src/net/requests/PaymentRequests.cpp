/*
 * Builds the payment and exchange messages, each under its own command number with the body
 * starting directly at the first field. Operations that return Sent check their input first and
 * leave through refuse, so a refused payment never reaches sendRequest.
 */
#include "net/requests/PaymentRequests.h"

#include "core/model/ChargeMoneyInfo.h"
#include "net/requests/TypedAmount.h"

namespace tavix {

void PaymentRequests::requestSMSPayment(std::optional<std::string_view> phone, std::optional<std::string_view> text) {
    Message message(56);
    message.writeUTF(phone);
    message.writeUTF(text);
    sendRequest("CS_SMS_PAYMENT", std::move(message));
}

Sent PaymentRequests::requestCardPayment(std::string_view serial, std::string_view pin, std::string_view cardType) {
    // The card type is not part of this test; only the serial and the PIN are required.
    if (serial.empty() || pin.empty()) return refuse("CS_CARD_PAYMENT", Sent::refused(refusal::kNoCard));
    Message message(71);
    message.writeUTF(serial);
    message.writeUTF(pin);
    message.writeUTF(cardType);
    sendRequest("CS_CARD_PAYMENT", std::move(message));
    return Sent::out();
}

void PaymentRequests::getSysPayment(std::int8_t kind, std::int32_t /*providerId: not sent*/) {
    Message message(123);
    message.writeByte(kind);
    sendRequest("CS_SYS_PAYMENT", std::move(message));
}

Sent PaymentRequests::requestReceiptString(std::string_view receipt) {
    // The limit counts bytes, and a receipt of exactly maxUTFBytes still goes out.
    if (receipt.size() > Message::maxUTFBytes)  // a cut receipt would never check out
        return refuse("CS_IN_APP_PAYMENT", Sent::refused(refusal::kTooLong));
    Message message(125);
    message.writeUTF(receipt);
    sendRequest("CS_IN_APP_PAYMENT", std::move(message));
    return Sent::out();
}

Sent PaymentRequests::exchangeStoneGold(std::int64_t amount, std::int32_t type) {
    // The amount is checked at its full 64-bit width, so 3,000,000,000 is refused, not wrapped
    // into a smaller number.
    if (const Sent amountSent = amountToSend(amount); !amountSent.wentOut()) return refuse("CS_EXCHANGE", amountSent);
    Message message(79);
    message.writeByte(static_cast<std::int8_t>(type));
    message.writeLong(amount);
    sendRequest("CS_EXCHANGE", std::move(message));
    return Sent::out();
}

// The part of this class's interface that only the tests use.

void PaymentRequests::sendChargeMoney(const model::ChargeMoneyInfo& info, std::string_view serial,
                                      std::optional<std::string_view> pin) {
    // The same command as requestCardPayment with another layout: two option bytes lead, and no
    // card type text follows.
    Message message(71);
    message.writeByte(info.type());
    message.writeByte(info.subId());
    message.writeUTF(serial);
    // An absent and an empty PIN give the same body, ending after the serial. Writing the empty
    // one would add its length bytes.
    if (pin && !pin->empty()) message.writeUTF(*pin);
    sendRequest("CS_CHARGE_MONEY", std::move(message));
}

}  // namespace tavix
