#pragma once
// An item the player owns: the owned copy's id and the catalogue item's, its name, price and
// short description, whether it is in use (`is_using`), and its icon.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <string>

namespace tavix::model {

class UserItemInfo {
public:
    TAVIX_VALUE_FIELD(std::int32_t, userItemId, setUserItemId, 0)
    TAVIX_VALUE_FIELD(std::int32_t, itemId, setItemId, 0)
    TAVIX_OBJECT_FIELD(std::string, name, setName)
    TAVIX_VALUE_FIELD(std::int32_t, price, setPrice, 0)
    TAVIX_OBJECT_FIELD(std::string, short_desc, setShort_desc)
    TAVIX_VALUE_FIELD(std::int8_t, is_using, setIs_using, 0)
    TAVIX_OBJECT_FIELD(platform::ui::Image, imageIcon, setImageIcon)
};

}  // namespace tavix::model
