#include "net/requests/GiftRequests.h"

#include "net/requests/RequestBodies.h"
#include "platform/foundation/Log.h"

namespace tavix {

using namespace request_bodies;

namespace {

constexpr std::int8_t kGift = 111;  // the gift and configuration command

}  // namespace

void GiftRequests::choseGiftType(std::int32_t giftType, std::int32_t giftItemType, std::int32_t value) {
    Message message = subRequest(kGift, 3);
    message.writeByte(static_cast<std::int8_t>(giftType));
    message.writeByte(static_cast<std::int8_t>(giftItemType));
    message.writeInt(value);
    sendRequest("CS_CHOOSE_GIFT", std::move(message));
}

void GiftRequests::getGiftExchangeInfo() {
    platform::consoleDebug("CS_EVENT_GIFT_EXCHANGE_INFO");
    sendRequest("CS_EVENT_GIFT_EXCHANGE_INFO", subRequest(kGift, 4));
}

void GiftRequests::exchageGiftId(std::int32_t giftId, std::int32_t count) {
    platform::consoleDebug("CS_EXCHANGE_EVENT_GIFT");
    Message message = subRequest(kGift, 5);
    message.writeInt(giftId);
    message.writeInt(count);
    sendRequest("CS_EXCHANGE_EVENT_GIFT", std::move(message));
}

}  // namespace tavix
