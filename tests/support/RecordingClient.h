#pragma once
// A connection that keeps what it is asked to send, for tests that check requests without a server.

#include "net/IMobileClient.h"
#include "net/Message.h"

#include <cstdint>
#include <map>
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
    // The player's waits, as the screens begin and end them.
    std::uint64_t beginPlayerWait(PlayerWait kind) override {
        playerWaits[++lastWait] = kind;
        return lastWait;
    }
    void endPlayerWait(std::uint64_t wait) override { playerWaits.erase(wait); }
    std::size_t waitsFor(PlayerWait kind) const {
        std::size_t count = 0;
        for (const auto& [number, waitKind] : playerWaits) count += waitKind == kind ? 1 : 0;
        return count;
    }
    std::vector<Message> sent;
    std::map<std::uint64_t, PlayerWait> playerWaits;  // open ones
    std::uint64_t lastWait = 0;                        // the number of the last one begun
};

}  // namespace tavix::testing
