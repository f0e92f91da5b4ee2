#pragma once
// An item: its id, type and amount, and `def` (0 when made).
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>

namespace tavix::model {

class Item {
public:
    TAVIX_VALUE_FIELD(std::int32_t, itemID, setItemID, 0)
    TAVIX_VALUE_FIELD(std::int8_t, type, setType, 0)
    TAVIX_VALUE_FIELD(std::int32_t, amount, setAmount, 0)
    TAVIX_VALUE_FIELD(std::int8_t, def, setDef, 0)
};

}  // namespace tavix::model
