#pragma once
// An avatar item of the catalogue: its id, name and price, its terms (hours it lasts, level,
// fame, gender, whether it can be bought or sold and given), and its place on the avatar.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>

namespace tavix::model {

class AvatarDetail {
public:
    TAVIX_VALUE_FIELD(std::int32_t, itemId, setItemId, 0)
    TAVIX_OBJECT_FIELD(std::string, name, setName)
    TAVIX_VALUE_FIELD(std::int32_t, price, setPrice, 0)
    TAVIX_VALUE_FIELD(std::int16_t, effected_hours, setEffected_hours, 0)  // hours it lasts
    TAVIX_VALUE_FIELD(std::int16_t, level_req, setLevel_req, 0)
    TAVIX_VALUE_FIELD(std::int32_t, score_of_fame, setScore_of_fame, 0)
    TAVIX_VALUE_FIELD(std::int8_t, item_gender, setItem_gender, 0)
    TAVIX_VALUE_FIELD(bool, is_buy_or_sell, setIs_buy_or_sell, false)
    TAVIX_VALUE_FIELD(bool, is_give, setIs_give, false)
    TAVIX_VALUE_FIELD(std::int16_t, avatar_x, setAvatar_x, 0)              // the picture's place on the avatar
    TAVIX_VALUE_FIELD(std::int16_t, avatar_y, setAvatar_y, 0)
    TAVIX_VALUE_FIELD(std::int32_t, category_id, setCategory_id, 0)
    TAVIX_VALUE_FIELD(std::int16_t, z_index, setZ_index, 0)                // its depth among the avatar's layers
};

}  // namespace tavix::model
