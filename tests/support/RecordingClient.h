#pragma once
// A connection that keeps what it is asked to send, for tests that check requests without a server.

#include "net/IMobileClient.h"
#include "net/Message.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavix::testing {

class RecordingClient final : public IMobileClient {
public:
    bool isConnected() const override { return true; }
    void setHandler(IMessageListener*) override {}
    bool connectToHost(const std::string&, std::uint16_t) override { return true; }
    void sendMessage(Message message) override { sent.push_back(std::move(message)); }
    void close() override {}
    void manualDisconnect() override {}
    std::vector<Message> sent;
};

}  // namespace tavix::testing
