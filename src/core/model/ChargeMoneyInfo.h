#pragma once
// One top-up option for the card top-up request: its kind (`type`) and sub-kind (`subId`),
// with the option's texts.
// Only sendChargeMoney reads it, a request the game does not send: the game does not use this
// record.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>

namespace tavix::model {

class ChargeMoneyInfo {
public:
    explicit ChargeMoneyInfo(std::int8_t type = 0) : type_(type) {}  // subId -1, texts empty

    TAVIX_OBJECT_FIELD(std::string, info, setInfo)
    TAVIX_OBJECT_FIELD(std::string, smsContent, setSmsContent)
    TAVIX_OBJECT_FIELD(std::string, smsTo, setSmsTo)
    TAVIX_VALUE_FIELD(std::int8_t, subId, setSubId, -1)
    TAVIX_VALUE_FIELD(std::int8_t, type, setType, 0)
};

}  // namespace tavix::model
