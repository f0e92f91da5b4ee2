#pragma once
// A page of a catalogue category: the category, the gender it is for, the number of pages, and
// the avatar items listed (`itemList`, empty when made). `itemsList` is a second list the
// record keeps without a getter or setter.
// This record completes the data model; the game does not use it.

#include "core/model/AvatarDetail.h"
#include "core/model/RecordField.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavix::model {

class ItemsOfCategory {
public:
    using Items = std::vector<std::shared_ptr<AvatarDetail>>;

    TAVIX_VALUE_FIELD(std::int32_t, categoryId, setCategoryId, 0)
    TAVIX_VALUE_FIELD(std::int8_t, gender, setGender, 0)
    TAVIX_VALUE_FIELD(std::int32_t, totalPage, setTotalPage, 0)

private:
    Items itemsList_;

public:
    TAVIX_OBJECT_FIELD(Items, itemList, setItemList)
};

}  // namespace tavix::model
