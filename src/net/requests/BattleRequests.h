#pragma once
// The battle requests. A base of GlobalService:
// callers write GlobalService::getInstance().operation(...). Each operation names itself in the
// client log, builds its Message (command, sub-command, fields in wire order) and queues it
// with sendRequest; the answer arrives later through the dispatcher.

#include "net/requests/RequestSender.h"

namespace tavix {

class BattleRequests {
public:
    // One operation per request; each builds its Message and hands it to sendRequest.
};

}  // namespace tavix
