#pragma once
// A shot: its effect type, its direction, where it starts and where it explodes.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>

namespace tavix::model {

class FireItem {
public:
    TAVIX_VALUE_FIELD(std::int8_t, effectType, setEffectType, 0)
    TAVIX_VALUE_FIELD(float, directionX, setDirectionX, 0)
    TAVIX_VALUE_FIELD(float, directionY, setDirectionY, 0)
    TAVIX_VALUE_FIELD(float, posX, setPosX, 0)
    TAVIX_VALUE_FIELD(float, posY, setPosY, 0)
    TAVIX_VALUE_FIELD(float, posExploseX, setPosExploseX, 0)
    TAVIX_VALUE_FIELD(float, posExploseY, setPosExploseY, 0)
};

}  // namespace tavix::model
