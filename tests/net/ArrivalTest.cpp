// When received bytes reached the machine: the TCP transport asks the system, whose account of
// the connection runs while the program does not read (or is stopped); the read stream stamps
// each read with it.

#include "net/StreamPair.h"
#include "net/Transport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tavix {
namespace {

using namespace std::chrono_literals;

// A listening socket on the loopback, and the one connection it takes.
struct LocalServer {
    LocalServer() {
        listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listening, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listening, 1) != 0) return;
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~LocalServer() {
        if (peer >= 0) ::close(peer);
        if (listening >= 0) ::close(listening);
    }
    bool accept() {
        peer = ::accept(listening, nullptr, nullptr);
        return peer >= 0;
    }
    bool send(const std::vector<std::uint8_t>& bytes) const {
        return ::send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    int listening = -1;
    int peer = -1;
    std::uint16_t port = 0;
};

TEST(Arrival, TheTcpTransportTellsHowLongAgoTheBytesItReadReachedTheMachine) {
    LocalServer server;
    ASSERT_NE(server.port, 0);
    auto transport = makeTcpTransport();
    ASSERT_TRUE(transport->open("127.0.0.1", server.port));
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(server.send({1, 2, 3}));
    // Nobody reads for a while, as in a stopped program: the bytes wait in the connection.
    std::this_thread::sleep_for(400ms);
    std::vector<std::uint8_t> got(3);
    ASSERT_EQ(transport->read(got), 3);
    const auto ago = transport->secondsSinceLastArrival();
    ASSERT_TRUE(ago.has_value());
    EXPECT_GE(*ago, 0.3) << "the time they came, not the time they were read";
    EXPECT_LT(*ago, 60);
}

// A transport that has three bytes, received a given time ago.
class ReceivedEarlier final : public Transport {
public:
    explicit ReceivedEarlier(std::optional<double> ago) : ago_(ago) {}
    bool open(const std::string&, std::uint16_t) override { return true; }
    std::ptrdiff_t read(std::span<std::uint8_t> into) override {
        if (sent_) return 0;
        sent_ = true;
        into[0] = 1, into[1] = 2, into[2] = 3;
        return 3;
    }
    bool write(std::span<const std::uint8_t>) override { return true; }
    void interrupt() noexcept override {}
    std::optional<double> secondsSinceLastArrival() const override { return ago_; }

private:
    std::optional<double> ago_;
    bool sent_ = false;
};

TEST(Arrival, TheReadStreamStampsEachReadWithItsBytesArrival) {
    for (const std::optional<double> ago : {std::optional<double>(12.5), std::optional<double>()}) {
        auto pair = createStreamPairToHost(std::make_unique<ReceivedEarlier>(ago), "peer", 1,
                                           [](std::function<void()> body) { body(); });
        ASSERT_TRUE(pair.readStream->open());
        EXPECT_FALSE(pair.readStream->lastArrival().has_value()) << "nothing read yet";
        std::vector<std::uint8_t> got(1);
        ASSERT_EQ(pair.readStream->read(got), 1);
        if (!ago) {
            EXPECT_FALSE(pair.readStream->lastArrival().has_value()) << "a transport that cannot tell";
            continue;
        }
        ASSERT_TRUE(pair.readStream->lastArrival().has_value());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - *pair.readStream->lastArrival()).count();
        EXPECT_NEAR(seconds, 12.5, 1.0);
        const auto stamp = pair.readStream->lastArrival();
        ASSERT_EQ(pair.readStream->read(got), 1);
        EXPECT_EQ(pair.readStream->lastArrival(), stamp) << "bytes taken from the buffer keep their read's stamp";
    }
}

}  // namespace
}  // namespace tavix
