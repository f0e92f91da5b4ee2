#pragma once
// The session and system requests: client information, login, registration, character, configuration. A base of GlobalService:
// callers write GlobalService::getInstance().operation(...). Each operation names itself in the
// client log, builds its Message (command, sub-command, fields in wire order) and queues it
// with sendRequest; the answer arrives later through the dispatcher.

#include "net/requests/RequestSender.h"

namespace tavix {

class SessionRequests {
public:
    void sendClientInformation();  // -36 "CS_SET_CLIENT_INFO": sent as soon as the handshake is out
};

}  // namespace tavix
