#pragma once
// An avatar item the player owns: the owned copy's id and the catalogue item's, its name and
// expiry date, how it came (`is_buy_give`), whether it is worn and for how long, and its place
// on the avatar.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>

namespace tavix::model {

class UserAvatarDetail {
public:
    TAVIX_VALUE_FIELD(std::int32_t, userItemId, setUserItemId, 0)
    TAVIX_VALUE_FIELD(std::int32_t, itemId, setItemId, 0)
    TAVIX_OBJECT_FIELD(std::string, name, setName)
    TAVIX_OBJECT_FIELD(std::string, expire_date, setExpire_date)
    TAVIX_VALUE_FIELD(std::int8_t, is_buy_give, setIs_buy_give, 0)
    TAVIX_VALUE_FIELD(bool, is_using, setIs_using, false)
    TAVIX_VALUE_FIELD(std::int16_t, time_used, setTime_used, 0)
    TAVIX_VALUE_FIELD(std::int16_t, avatar_x, setAvatar_x, 0)
    TAVIX_VALUE_FIELD(std::int16_t, avatar_y, setAvatar_y, 0)
    TAVIX_VALUE_FIELD(std::int32_t, category_id, setCategory_id, 0)
    TAVIX_VALUE_FIELD(std::int16_t, z_index, setZ_index, 0)
};

}  // namespace tavix::model
