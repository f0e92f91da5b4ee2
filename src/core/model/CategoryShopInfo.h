#pragma once
// A shop category: its id and name, and its place in the tree of categories.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>

namespace tavix::model {

class CategoryShopInfo {
public:
    TAVIX_VALUE_FIELD(std::int32_t, categoryId, setCategoryId, 0)
    TAVIX_OBJECT_FIELD(std::string, name, setName)
    TAVIX_VALUE_FIELD(std::int32_t, parentId, setParentId, 0)
    TAVIX_VALUE_FIELD(std::int8_t, hasChildren, setHasChildren, 0)
    TAVIX_VALUE_FIELD(std::int8_t, hasParent, setHasParent, 0)
};

}  // namespace tavix::model
