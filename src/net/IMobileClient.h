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
};

}  // namespace tavix
