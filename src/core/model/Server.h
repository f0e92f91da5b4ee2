#pragma once
// A game server entry: its name, address and port, all three as texts.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <string>

namespace tavix::model {

class Server {
public:
    TAVIX_OBJECT_FIELD(std::string, sNAME, setSNAME)
    TAVIX_OBJECT_FIELD(std::string, sIP, setSIP)
    TAVIX_OBJECT_FIELD(std::string, sPORT, setSPORT)
};

}  // namespace tavix::model
