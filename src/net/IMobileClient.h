#pragma once
// The game-server connection as the request builder sees it.

#include <cstdint>
#include <string>

namespace tavix {

class IMessageListener;
class Message;

// How a wait of the player's runs out, once the connection's time-out has passed:
enum class PlayerWait {
    forAnswer,  // since it began (or since the connection opened, when later), whatever came meanwhile
    whileBusy,  // while a request sent has had no message back at all (the server fell silent)
};

class IMobileClient {
public:
    virtual ~IMobileClient() = default;
    virtual bool isConnected() const = 0;
    virtual void setHandler(IMessageListener* listener) = 0;                      // not owned
    virtual bool connectToHost(const std::string& host, std::uint16_t port) = 0;  // true while one exists or starts
    virtual void sendMessage(Message message) = 0;                                // any thread; returns at once
    virtual void close() = 0;                                                     // any thread; reports once
    virtual void manualDisconnect() = 0;                                          // closes and reports nothing

    // Awaited answers (a connection without a time-out ignores them all). A wait that runs out
    // closes the connection: reported as failed until the server has accepted a login on it,
    // as lost after.
    //
    // The login road's: connecting starts a wait of its own; awaitAnswer starts a new one in
    // its place; answerArrived ends the wait `answerAwaited` named, unless a later one has
    // begun since. It runs out when its answer has not been handled within the time-out.
    virtual void awaitAnswer() {}
    virtual std::uint64_t answerAwaited() const { return 0; }  // 0: none
    virtual void answerArrived(std::uint64_t wait) {}
    virtual void loginAccepted() {}  // the server accepted a login on this connection

    // The player's: a screen that keeps the player waiting for the server (the busy overlay, a
    // grid's spinner, a choice whose answer he must have) holds one from the request until it
    // stops waiting. Main thread. 0: none was begun.
    virtual std::uint64_t beginPlayerWait(PlayerWait kind) { return 0; }
    virtual void endPlayerWait(std::uint64_t wait) {}
    virtual void messageHandled() {}  // a received message was handled whole: nothing is owed now
};

}  // namespace tavix
