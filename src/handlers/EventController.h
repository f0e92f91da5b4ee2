#pragma once
// The store of the event gift exchange: the gift count of the last exchange-list answer and
// the exchangeable gifts the exchange view shows, one shared record per gift (a gift button of
// the view holds its record). Filled by the gift-exchange list handler; each answer replaces the
// list. Main thread only.

#include "core/model/RecordField.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavix {

// One exchangeable event gift.
class GiftItem {
public:
    TAVIX_VALUE_FIELD(std::int32_t, giftId, setGiftId, 0)
    TAVIX_VALUE_FIELD(std::int32_t, count, setCount, 0)
};

class EventController {
public:
    static EventController& getInstance();  // created on first use: count 0, no gifts

    TAVIX_VALUE_FIELD(std::int32_t, mGiftCount, setMGiftCount, 0)  // the main menu asks again while below 1
    TAVIX_OBJECT_FIELD(std::vector<std::shared_ptr<GiftItem>>, mGiftList, setMGiftList)

    // The part of this class's interface that only the tests use.
    static void reset();                    // tests: back to the state at launch
};

}  // namespace tavix
