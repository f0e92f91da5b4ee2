#pragma once
// What the connection tells its listener (the receive dispatcher).

namespace tavix {

class Message;

class IMessageListener {
public:
    virtual ~IMessageListener() = default;
    virtual void onConnectionOK() = 0;           // handshake out; on the connection's start-up thread
    virtual void onConnectionFail() = 0;         // the attempt failed; main thread
    virtual void onDisconnected() = 0;           // an established connection ended; main thread
    virtual void onMessage(Message& message) = 0;  // one received message; reader thread, in arrival order
    virtual void didWriteDataWithTag() {}        // the connection never tells it
};

}  // namespace tavix
