/*
 * Builds the gift requests as one command told apart by a sub-command byte and hands each finished
 * message to sendRequest.
 */
#include "net/requests/GiftRequests.h"

#include "net/requests/RequestBodies.h"
#include "net/requests/TypedAmount.h"
#include "platform/foundation/Log.h"

namespace tavix {

using namespace request_bodies;

namespace {

constexpr std::int8_t kGift = 111;  // the gift and configuration command

}  // namespace

Sent GiftRequests::choseGiftType(std::int32_t giftType, std::int32_t giftItemType, std::int32_t value) {
    Message message = subRequest(kGift, 3);
    // Both casts keep the low 8 bits: 3 goes out as 3, and 259 would go out as 3 too.
    message.writeByte(static_cast<std::int8_t>(giftType));
    message.writeByte(static_cast<std::int8_t>(giftItemType));
    message.writeInt(value);
    sendRequest("CS_CHOOSE_GIFT", std::move(message));
    return Sent::out();
}

void GiftRequests::getGiftExchangeInfo() {
    platform::consoleDebug("CS_EVENT_GIFT_EXCHANGE_INFO");
    sendRequest("CS_EVENT_GIFT_EXCHANGE_INFO", subRequest(kGift, 4));
}

Sent GiftRequests::exchageGiftId(std::int32_t giftId, std::int32_t count) {
    // The count is judged before a message is built; on refusal, refuse logs the reason and passes
    // the same Sent back to the caller.
    if (const Sent counted = amountToSend(count); !counted.wentOut()) return refuse("CS_EXCHANGE_EVENT_GIFT", counted);
    platform::consoleDebug("CS_EXCHANGE_EVENT_GIFT");
    Message message = subRequest(kGift, 5);
    message.writeInt(giftId);
    message.writeInt(count);
    sendRequest("CS_EXCHANGE_EVENT_GIFT", std::move(message));
    return Sent::out();
}

}  // namespace tavix
