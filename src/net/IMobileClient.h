#pragma once
// The game-server connection as the request builder sees it.

#include <cstdint>
#include <string>

namespace tavix {

class IMessageListener;
class Message;

class IMobileClient {
public:
    virtual ~IMobileClient() = default;
    virtual bool isConnected() const = 0;
    virtual void setHandler(IMessageListener* listener) = 0;                      // not owned
    virtual bool connectToHost(const std::string& host, std::uint16_t port) = 0;  // true while one exists or starts
    virtual void sendMessage(Message message) = 0;                                // any thread; returns at once
    virtual void close() = 0;                                                     // any thread; reports once
    virtual void manualDisconnect() = 0;                                          // closes and reports nothing

    // The login road's time-out (a connection without one ignores them). Connecting starts a
    // wait of its own; awaitAnswer starts a new one; a wait that runs out closes the connection
    // and reports it as failed. answerArrived ends the wait `answerAwaited` named, unless a
    // later one has begun since.
    virtual void awaitAnswer() {}
    virtual std::uint64_t answerAwaited() const { return 0; }  // 0: none
    virtual void answerArrived(std::uint64_t wait) {}
};

}  // namespace tavix
