#pragma once
// An avatar item in use: the item and its category.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>

namespace tavix::model {

class UsingAvatar {
public:
    TAVIX_VALUE_FIELD(std::int32_t, itemId, setItemId, 0)
    TAVIX_VALUE_FIELD(std::int32_t, categoryId, setCategoryId, 0)
};

}  // namespace tavix::model
