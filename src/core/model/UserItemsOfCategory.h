#pragma once
// A page of the player's own items of one category: the category, the gender, the number of
// pages and the items (`userItemsList`, empty when made).
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"
#include "core/model/UserItemInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavix::model {

class UserItemsOfCategory {
public:
    using Items = std::vector<std::shared_ptr<UserItemInfo>>;

    TAVIX_VALUE_FIELD(std::int32_t, categoryId, setCategoryId, 0)
    TAVIX_VALUE_FIELD(std::int8_t, gender, setGender, 0)
    TAVIX_VALUE_FIELD(std::int32_t, totalPage, setTotalPage, 0)
    TAVIX_OBJECT_FIELD(Items, userItemsList, setUserItemsList)
};

}  // namespace tavix::model
