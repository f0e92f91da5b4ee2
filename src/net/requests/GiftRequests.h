#pragma once
// The event gift requests (command 111). A base of GlobalService:
// callers write GlobalService::getInstance().operation(...). Each operation names itself in the
// client log, builds its Message (command, sub-command, fields in wire order) and queues it
// with sendRequest; the answer arrives later through the dispatcher.

#include "net/requests/RequestSender.h"
#include "net/requests/Sent.h"

#include <cstdint>

namespace tavix {

class GiftRequests {
public:
    // 111/3 "CS_CHOOSE_GIFT": the offer's occasion sent back, the chosen gift's kind (0 gold,
    // 1 stone, 2 experience, 3 item) and value (the amount, or an item's image id). The two
    // bytes carry the low 8 bits of their arguments.
    Sent choseGiftType(std::int32_t giftType, std::int32_t giftItemType, std::int32_t value);
    void getGiftExchangeInfo();                                   // 111/4 "CS_EVENT_GIFT_EXCHANGE_INFO"
    // 111/5 "CS_EXCHANGE_EVENT_GIFT": refused, nothing sent, for a count below 1.
    Sent exchageGiftId(std::int32_t giftId, std::int32_t count);
};

}  // namespace tavix
