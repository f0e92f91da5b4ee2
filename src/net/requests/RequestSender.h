#pragma once
// The common shape of every request: its name to the client log (an empty name writes no
// line), then the built message queued on the connection, from whatever thread asks.

#include "net/Message.h"

#include <string_view>

namespace tavix {

void sendRequest(std::string_view logName, Message message);

}  // namespace tavix
