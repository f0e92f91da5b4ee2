#pragma once
// A receiver of the messages whose command byte the command table does not know. None is
// installed in the client.

namespace tavix {

class Message;

class IGameMessageHandler {
public:
    virtual ~IGameMessageHandler() = default;
    virtual void onMessage(Message& message) = 0;  // reader thread
};

}  // namespace tavix
