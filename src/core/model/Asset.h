#pragma once
// An asset a player holds: its ids, name, icon, description and price, the dates it was
// bought and runs out, and the amount held.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <string>

namespace tavix::model {

class Asset {
public:
    TAVIX_VALUE_FIELD(std::int32_t, assetId, setAssetId, 0)
    TAVIX_VALUE_FIELD(std::int32_t, imgAssetId, setImgAssetId, 0)
    TAVIX_OBJECT_FIELD(std::string, name, setName)
    TAVIX_OBJECT_FIELD(platform::ui::Image, icon, setIcon)         // empty until set
    TAVIX_OBJECT_FIELD(std::string, description, setDescription)
    TAVIX_VALUE_FIELD(std::int32_t, price, setPrice, 0)
    TAVIX_OBJECT_FIELD(std::string, expDate, setExpDate)
    TAVIX_OBJECT_FIELD(std::string, buyDate, setBuyDate)
    TAVIX_VALUE_FIELD(std::int32_t, amount, setAmount, 0)
};

}  // namespace tavix::model
