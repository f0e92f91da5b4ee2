/*
 * Carries the connection's bytes over a non-blocking TCP socket that callers use as if it blocked.
 * open resolves the host and tries its addresses in turn; read and write try the call first and
 * sleep in waitFor only when the system has nothing for them. waitFor polls the socket together
 * with an eventfd, so interrupt, called from another thread, can end a sleep at once. An interrupt
 * is final: the flag is never cleared and the eventfd is never read, so it stays readable for
 * later polls.
 */
#include "net/Transport.h"

#include <atomic>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavix {
namespace {

class TcpTransport final : public Transport {
public:
    TcpTransport() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~TcpTransport() override {
        if (socket_ >= 0) ::close(socket_);
        if (wake_ >= 0) ::close(wake_);
    }

    bool open(const std::string& host, std::uint16_t port) override {
        if (wake_ < 0 || interrupted_) return false;
        addrinfo hints{};
        // Both IPv4 and IPv6 addresses are asked for, and the loop below keeps the first that
        // connects.
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
        int connected = -1;
        for (addrinfo* a = found; a != nullptr && connected < 0 && !interrupted_; a = a->ai_next) {
            const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0) continue;
            if (connectWaiting(fd, a->ai_addr, a->ai_addrlen))
                connected = fd;
            else
                ::close(fd);
        }
        ::freeaddrinfo(found);
        if (connected < 0) return false;
        const int on = 1;
        ::setsockopt(connected, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // socket_ is stored before interrupted_ is read, while interrupt sets the flag before it
        // reads socket_. Whichever thread comes second sees the other's store, so the shutdown is
        // not missed.
        socket_ = connected;
        if (interrupted_) ::shutdown(connected, SHUT_RDWR);  // interrupted while connecting
        return true;
    }

    std::ptrdiff_t read(std::span<std::uint8_t> into) override {
        // A return of 0 is the peer's end of stream, while an interrupt seen here gives -1.
        while (!interrupted_ && socket_ >= 0) {
            const ssize_t n = ::recv(socket_, into.data(), into.size(), MSG_DONTWAIT);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
            if (!waitFor(socket_, POLLIN)) return -1;
        }
        return -1;
    }

    bool write(std::span<const std::uint8_t> bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            if (interrupted_ || socket_ < 0) return false;
            // send may take only part of the bytes: if 300 of 1000 go, done is 300 and the next
            // pass offers the other 700. MSG_NOSIGNAL turns a write to a closed peer into an error
            // instead of a SIGPIPE that would end the process.
            const ssize_t n = ::send(socket_, bytes.data() + done, bytes.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
            if (!waitFor(socket_, POLLOUT)) return false;
        }
        return true;
    }

    std::optional<double> secondsSinceLastArrival() const override {
        tcp_info info{};
        socklen_t size = sizeof info;
        if (socket_ < 0 || ::getsockopt(socket_, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return std::nullopt;
        return info.tcpi_last_data_recv / 1000.0;  // milliseconds
    }

    void interrupt() noexcept override {
        interrupted_ = true;
        if (const int socket = socket_; socket >= 0) ::shutdown(socket, SHUT_RDWR);  // the peer sees the end now
        const std::uint64_t one = 1;
        if (wake_ >= 0) {
            const ssize_t written = ::write(wake_, &one, sizeof one);
            (void)written;
        }
    }

private:
    // Waits until fd is ready for events or the transport is interrupted; false when interrupted or broken.
    bool waitFor(int fd, short events) {
        pollfd fds[2] = {{fd, events, 0}, {wake_, POLLIN, 0}};
        for (;;) {
            const int ready = ::poll(fds, 2, -1);
            if (ready < 0 && errno == EINTR) continue;
            // The wake descriptor is checked first, so an interrupt wins even when fd is ready
            // too.
            if (ready < 0 || fds[1].revents != 0 || interrupted_) return false;
            return true;  // ready, or an error the next call will report
        }
    }

    bool connectWaiting(int fd, const sockaddr* address, socklen_t length) {
        if (::connect(fd, address, length) == 0) return true;
        if (errno != EINPROGRESS) return false;
        if (!waitFor(fd, POLLOUT)) return false;
        // Writability only says that the connect has finished; SO_ERROR tells whether it
        // succeeded, with 0 for success.
        int error = 0;
        socklen_t size = sizeof error;
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }

    std::atomic<int> socket_{-1};  // closed by the destructor only, so that no other thread uses a reused number
    const int wake_;
    std::atomic<bool> interrupted_{false};
};

}  // namespace

std::unique_ptr<Transport> makeTcpTransport() { return std::make_unique<TcpTransport>(); }

}  // namespace tavix
