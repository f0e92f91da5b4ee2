#pragma once
// The payment and exchange requests (no sub-commands). A base of GlobalService:
// callers write GlobalService::getInstance().operation(...). Each operation names itself in the
// client log, builds its Message (command, fields in wire order) and queues it with
// sendRequest; the answer arrives later through the dispatcher.

#include "net/requests/RequestSender.h"
#include "net/requests/Sent.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavix {

namespace model {
class ChargeMoneyInfo;
}

class PaymentRequests {
public:
    // 56 "CS_SMS_PAYMENT": the number the top-up SMS went to and its text; an absent text
    // writes nothing (not even a length), an empty one two zero bytes.
    void requestSMSPayment(std::optional<std::string_view> phone, std::optional<std::string_view> message);
    // 71 "CS_CARD_PAYMENT": refused, nothing sent, without a serial or a PIN.
    Sent requestCardPayment(std::string_view serial, std::string_view pin, std::string_view cardType);
    // 123 "CS_SYS_PAYMENT": 0 SMS and card options, 1 in-app options; the provider is not sent.
    void getSysPayment(std::int8_t kind, std::int32_t providerId);
    // 125 "CS_IN_APP_PAYMENT": Base64 text; one longer than a text field carries is refused.
    Sent requestReceiptString(std::string_view receipt);
    // 79 "CS_EXCHANGE": the direction byte (0 gold to stone, 1 stone to gold) first, then the
    // amount as a long. A typed amount that is not positive or exceeds 2,147,483,647 is refused
    // and nothing is sent.
    Sent exchangeStoneGold(std::int64_t amount, std::int32_t type);

    // The part of this class's interface that only the tests use.
    // 71 "CS_CHARGE_MONEY": the option's type and sub-id, the serial, then the PIN only when one is given.
    void sendChargeMoney(const model::ChargeMoneyInfo& info, std::string_view serial, std::optional<std::string_view> pin);
};

}  // namespace tavix
