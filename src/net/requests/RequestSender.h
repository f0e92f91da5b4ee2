#pragma once
// The common shape of every request: its name to the client log (an empty name writes no
// line), then the built message queued on the connection, from whatever thread asks.

#include "net/Message.h"
#include "net/requests/Sent.h"

#include <string_view>

namespace tavix {

void sendRequest(std::string_view logName, Message message);

// A request refused before it went out: its name and the reason's key to the console, and the
// refusal handed back to the caller.
Sent refuse(std::string_view logName, Sent refusal);

}  // namespace tavix
