#pragma once
// A floating text: the text or a picture (`imgId`, -1 none), its state, its place and its
// vertical speed.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>

namespace tavix::model {

class FlyTextInfo {
public:
    TAVIX_OBJECT_FIELD(std::string, text, setText)
    TAVIX_VALUE_FIELD(std::int32_t, imgId, setImgId, -1)
    TAVIX_VALUE_FIELD(std::int32_t, state, setState, 0)
    TAVIX_VALUE_FIELD(std::int32_t, x, setX, 0)
    TAVIX_VALUE_FIELD(std::int32_t, y, setY, 0)
    TAVIX_VALUE_FIELD(std::int32_t, speedY, setSpeedY, 0)
};

}  // namespace tavix::model
