#pragma once
// One message: the sender's id and name, the text, and whether it was read and answered.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>

namespace tavix::model {

class TavixMessage {
public:
    TAVIX_VALUE_FIELD(std::int32_t, fromID, setFromID, 0)
    TAVIX_OBJECT_FIELD(std::string, fromName, setFromName)
    TAVIX_OBJECT_FIELD(std::string, message, setMessage)
    TAVIX_VALUE_FIELD(std::int8_t, isRead, setIsRead, 0)
    TAVIX_VALUE_FIELD(std::int8_t, isReply, setIsReply, 0)
};

}  // namespace tavix::model
