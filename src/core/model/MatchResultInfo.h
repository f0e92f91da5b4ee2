#pragma once
// One player's match result: the result, the player's id, the experience and money it
// changed by, the name, the avatar and the experience change in percent.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>

namespace tavix::model {

class MatchResultInfo {
public:
    TAVIX_VALUE_FIELD(std::int8_t, result, setResult, 0)
    TAVIX_VALUE_FIELD(std::int32_t, ID, setID, 0)
    TAVIX_VALUE_FIELD(std::int32_t, d_exp, setD_exp, 0)
    TAVIX_VALUE_FIELD(std::int32_t, d_money, setD_money, 0)
    TAVIX_OBJECT_FIELD(std::string, name, setName)
    TAVIX_VALUE_FIELD(std::int16_t, avatar, setAvatar, 0)
    TAVIX_VALUE_FIELD(std::int32_t, d_exp_percent, setD_exp_percent, 0)
};

}  // namespace tavix::model
