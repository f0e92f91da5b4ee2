#pragma once
// An avatar on sale: its id, name, price and picture.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <string>

namespace tavix::model {

class Avatar {
public:
    TAVIX_VALUE_FIELD(std::int16_t, avatarId, setAvatarId, 0)
    TAVIX_OBJECT_FIELD(std::string, name, setName)
    TAVIX_VALUE_FIELD(std::int32_t, price, setPrice, 0)
    TAVIX_OBJECT_FIELD(platform::ui::Image, img, setImg)

public:
    std::string getPriceString() const;  // the price with grouping separators ("1,500")
};

}  // namespace tavix::model
