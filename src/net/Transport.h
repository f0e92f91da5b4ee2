#pragma once
// The byte stream under the game-server connection. The connection speaks its own framing and
// cipher over whatever transport it is given, so a secure transport can take this one's place.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace tavix {

class Transport {
public:
    virtual ~Transport() = default;

    virtual bool open(const std::string& host, std::uint16_t port) = 0;  // blocks: resolve and connect; false on failure
    virtual std::ptrdiff_t read(std::span<std::uint8_t> into) = 0;      // blocks for >= 1 byte; 0 at the end, -1 on error
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;        // blocks until all are written; false on error
    // Any thread: every blocked and later call fails at once; the peer sees the end. It cannot fail
    // itself, so closing a connection always completes.
    virtual void interrupt() noexcept = 0;
    // Seconds since the newest bytes received reached this machine, by the system's own clock of
    // the connection, which runs while the program is stopped; none when the transport cannot tell.
    // The reading thread asks it right after a read.
    virtual std::optional<double> secondsSinceLastArrival() const { return std::nullopt; }
};

// Plain TCP through the system resolver; waits in poll(), never spins.
std::unique_ptr<Transport> makeTcpTransport();

}  // namespace tavix
