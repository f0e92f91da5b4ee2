#pragma once
// One chat line: the writer's name, the text, and `isMe` (1: the player wrote it; 0 when made).
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>

namespace tavix::model {

class Chat {
public:
    TAVIX_OBJECT_FIELD(std::string, name, setName)
    TAVIX_OBJECT_FIELD(std::string, content, setContent)
    TAVIX_VALUE_FIELD(std::int8_t, isMe, setIsMe, 0)
};

}  // namespace tavix::model
