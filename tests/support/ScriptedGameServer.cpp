/*
 * Plays the game server for one client at a time, on its own thread over a loopback socket. A
 * connection opens with a 9-byte handshake that yields the TEA cipher; after that each frame read
 * is deciphered, recorded, then checked against the script or passed to the request handler, and
 * the script's following send and close steps run. mutex_ guards the shared state and writeMutex_
 * keeps whole writes apart; where both are held, writeMutex_ is taken first. Only serveClient()
 * closes a client's socket; other code shuts it down, which ends the reading there.
 */
#include "support/ScriptedGameServer.h"

#ifdef TAVIX_RECORD_SEEDS
#include "support/SeedRecorder.h"
#endif

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tavix::testing {
namespace {

// Each byte is widened before its shift, so a top byte of 0x80 or more doesn't overflow an int. 00
// 00 01 02 gives 258.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

std::string describe(const Message& message) {
    return "command " + std::to_string(message.commandId()) + " with " + std::to_string(message.data().size()) +
           " body bytes";
}

}  // namespace

ScriptedGameServer::ScriptedGameServer() : ScriptedGameServer(0) {}

ScriptedGameServer::ScriptedGameServer(std::uint16_t port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (listener_ < 0 || wake_ < 0) throw std::runtime_error("scripted server: no socket");
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    bool bound = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (!bound && port != 0) {  // taken: any free port
        address.sin_port = 0;
        bound = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    if (!bound || ::listen(listener_, 8) != 0)
        throw std::runtime_error("scripted server: cannot listen");
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

ScriptedGameServer::~ScriptedGameServer() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
        // One of three wake-ups, as the thread may sit in recv (ended by this shutdown), in the
        // wait of a paused reader (the notify) or in poll (the eventfd write). client_ is valid
        // here because serveClient() sets it to -1 under this mutex before closing the socket.
        if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    }
    changed_.notify_all();
    const std::uint64_t one = 1;
    const ssize_t written = ::write(wake_, &one, sizeof one);
    (void)written;
    thread_.join();
    ::close(listener_);
    ::close(wake_);
}

ScriptedGameServer& ScriptedGameServer::expect(const Message& request) {
    std::lock_guard guard(mutex_);
    script_.push_back({Step::expectRequest, request});
    return *this;
}

ScriptedGameServer& ScriptedGameServer::send(const Message& message) {
    std::lock_guard guard(mutex_);
    script_.push_back({Step::sendMessage, message});
    return *this;
}

ScriptedGameServer& ScriptedGameServer::closeClient() {
    std::lock_guard guard(mutex_);
    script_.push_back({Step::close, Message()});
    return *this;
}

std::vector<Message> ScriptedGameServer::requests() const {
    std::lock_guard guard(mutex_);
    return requests_;
}

std::vector<std::string> ScriptedGameServer::mismatches() const {
    std::lock_guard guard(mutex_);
    return mismatches_;
}

std::optional<std::array<std::uint8_t, 9>> ScriptedGameServer::handshake() const {
    std::lock_guard guard(mutex_);
    return handshake_;
}

int ScriptedGameServer::connections() const {
    std::lock_guard guard(mutex_);
    return connections_;
}

int ScriptedGameServer::undecipherableFrames() const {
    std::lock_guard guard(mutex_);
    return undecipherable_;
}

bool ScriptedGameServer::clientClosed() const {
    std::lock_guard guard(mutex_);
    return clientClosed_;
}

std::optional<TEA> ScriptedGameServer::cipher() const {
    std::lock_guard guard(mutex_);
    return tea_;
}

bool ScriptedGameServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock guard(mutex_);
    return changed_.wait_for(guard, timeout, [&] { return requests_.size() >= count; });
}

bool ScriptedGameServer::waitForClientClosed(std::chrono::milliseconds timeout) const {
    std::unique_lock guard(mutex_);
    return changed_.wait_for(guard, timeout, [&] { return clientClosed_; });
}

ScriptedGameServer::Bytes ScriptedGameServer::frameFor(const TEA& cipher, std::span<const std::uint8_t> plaintext) {
    // Any plaintext, also one that is no message at all (empty), framed as the client frames.
    const auto cipherText = cipher.encrypt(plaintext);
    Bytes frame(5 + cipherText.size());
    // The length counts the single byte after it as well as the cipher text: 16 cipher bytes give
    // 17, written 00 00 00 11, then 01, and a frame of 21 bytes.
    const auto length = static_cast<std::uint32_t>(cipherText.size() + 1);
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    frame[4] = 1;
    std::copy(cipherText.begin(), cipherText.end(), frame.begin() + 5);
    return frame;
}

ScriptedGameServer& ScriptedGameServer::onRequest(RequestHandler handler) {
    std::lock_guard guard(mutex_);
    requestHandler_ = std::move(handler);
    return *this;
}

ScriptedGameServer& ScriptedGameServer::onClosed(ClosedHandler handler) {
    std::lock_guard guard(mutex_);
    closedHandler_ = std::move(handler);
    return *this;
}

void ScriptedGameServer::Connection::send(const Message& message) {
#ifdef TAVIX_RECORD_SEEDS
    recordSeed(message.plaintext());
#endif
    // Copies the cipher and frees mutex_ before the write, which takes it again. Without a
    // handshake the message is dropped silently, where sendNow() throws.
    const auto tea = server_.cipher();
    if (tea) server_.writeLocked(socket_, frameFor(*tea, message.plaintext()));
}

void ScriptedGameServer::Connection::close() { ::shutdown(socket_, SHUT_RDWR); }

void ScriptedGameServer::sendNow(const Message& message) { sendFrame(message.plaintext()); }

void ScriptedGameServer::sendFrame(std::span<const std::uint8_t> plaintext) {
    int client;
    std::optional<TEA> tea;
    {
        // Both are read under one lock so that the cipher belongs to this very connection; if it
        // ends before the write, writeLocked() notices.
        std::lock_guard guard(mutex_);
        client = client_;
        tea = tea_;
    }
    if (client < 0 || !tea) throw std::logic_error("scripted server: no client has shaken hands");
#ifdef TAVIX_RECORD_SEEDS
    recordSeed(plaintext);
#endif
    writeLocked(client, frameFor(*tea, plaintext));
}

void ScriptedGameServer::sendRaw(std::span<const std::uint8_t> bytes, std::size_t pieceSize,
                                 std::chrono::microseconds pause) {
    int client;
    {
        std::lock_guard guard(mutex_);
        client = client_;
    }
    if (client < 0) throw std::logic_error("scripted server: no client");
    // Zero means one piece; 10 bytes in pieces of 4 go out as 4, 4 and 2. This needs a client but
    // no handshake, and nothing is enciphered or framed.
    if (pieceSize == 0) pieceSize = bytes.size();
    for (std::size_t done = 0; done < bytes.size(); done += pieceSize) {
        writeLocked(client, bytes.subspan(done, std::min(pieceSize, bytes.size() - done)));
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
}

void ScriptedGameServer::closeNow() {
    std::lock_guard guard(mutex_);
    if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
}

// Checked between frames only: a reader already waiting for a header still takes the next frame
// before it pauses.
void ScriptedGameServer::pauseReading(bool paused) {
    {
        std::lock_guard guard(mutex_);
        readingPaused_ = paused;
    }
    changed_.notify_all();
}

// Takes writeMutex_ and then mutex_ itself, so call it with neither held. Holding writeMutex_ to
// the end keeps two frames from mixing and keeps serveClient() from closing the socket mid-write,
// since a closed descriptor's number may be given to another socket.
void ScriptedGameServer::writeLocked(int client, std::span<const std::uint8_t> bytes) {
    std::lock_guard guard(writeMutex_);
    {
        std::lock_guard current(mutex_);
        if (client != client_) return;  // that connection has ended and its socket is gone
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a gone client into an error instead of a SIGPIPE, which by
        // default would end the test process. A short send goes on from done.
        const ssize_t n = ::send(client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the client went away; its side reports that
        done += static_cast<std::size_t>(n);
    }
}

bool ScriptedGameServer::readExactly(int client, std::uint8_t* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::recv(client, into + done, count - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void ScriptedGameServer::serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Sends small frames and sendRaw()'s pieces at once instead of letting the kernel gather
        // them.
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        serveClient(client);
        std::lock_guard guard(mutex_);
        if (stopping_) return;
    }
}

void ScriptedGameServer::runSendSteps(int client, std::size_t& step) {
    for (;;) {
        std::optional<Step> next;
        {
            std::lock_guard guard(mutex_);
            // Copied out, as sendFrame() takes mutex_ itself and the test may grow script_
            // meanwhile. Steps added while the reader waits for a frame run only after the next
            // recorded request.
            if (step < script_.size() && script_[step].kind != Step::expectRequest) next = script_[step];
        }
        if (!next) return;
        ++step;
        if (next->kind == Step::sendMessage)
            sendFrame(next->message.plaintext());
        else
            ::shutdown(client, SHUT_RDWR);
    }
}

void ScriptedGameServer::serveClient(int client) {
    int number = 0;
    {
        std::lock_guard guard(mutex_);
        // The destructor may have begun between the accept and here, when client_ didn't yet name
        // this socket and its shutdown passed it by.
        if (stopping_) {
            ::close(client);
            return;
        }
        client_ = client;
        number = ++connections_;
        clientClosed_ = false;
        handshake_.reset();
        tea_.reset();
    }
    Connection connection(*this, client, number);
    std::array<std::uint8_t, 9> handshake{};
    const bool shookHands = readExactly(client, handshake.data(), handshake.size());
    if (shookHands) {
        std::uint64_t time = 0;
        // Bytes 1 to 8, highest first, make the number the cipher is built from; byte 0 isn't
        // used. A tail of 01 02 after zeros gives 258.
        for (int i = 1; i < 9; ++i) time = (time << 8) | handshake[i];
        {
            std::lock_guard guard(mutex_);
            handshake_ = handshake;
            tea_.emplace(static_cast<std::int64_t>(time));
        }
        changed_.notify_all();
        // Each connection plays the script from its first step.
        std::size_t step = 0;
        runSendSteps(client, step);
        std::uint8_t header[5];
        const auto mayRead = [&] {
            std::unique_lock guard(mutex_);
            changed_.wait(guard, [&] { return !readingPaused_ || stopping_; });
            return !stopping_;
        };
        while (mayRead() && readExactly(client, header, 5)) {
            const std::int64_t length = static_cast<std::int32_t>(bigEndian32(header));
            // The length includes the header's fifth byte, so 17 leaves 16 to read and 1 leaves
            // none. Read as signed, FF FF FF FF is -1 and ends the connection.
            if (length < 1 || length > 2'000'001) break;
            Bytes body(static_cast<std::size_t>(length - 1));
            if (!readExactly(client, body.data(), body.size())) break;
            std::optional<Bytes> plain;
            std::optional<Message> forHandler;
            RequestHandler handler;
            {
                std::lock_guard guard(mutex_);
                plain = tea_->decrypt(body);
                if (!plain || plain->empty()) {
                    ++undecipherable_;
                    continue;
                }
                Message request = Message::initWithRawData(std::span<const std::uint8_t>(*plain));
                requests_.push_back(request);
                // An expect step has first claim on the request; the handler gets it only when
                // none is next.
                if (step < script_.size() && script_[step].kind == Step::expectRequest) {
                    const Message& wanted = script_[step].message;
                    const auto& got = request.data();
                    const auto& prefix = wanted.data();
                    // The wanted body need only be a prefix: 01 02 accepts 01 02 03 but not 01
                    // alone.
                    const bool matches = wanted.commandId() == request.commandId() && got.size() >= prefix.size() &&
                                         std::equal(prefix.begin(), prefix.end(), got.begin());
                    if (!matches)
                        mismatches_.push_back("step " + std::to_string(step) + ": wanted " + describe(wanted) +
                                              ", got " + describe(request));
                    // Moves on after a mismatch too, so one wrong request doesn't hold up the
                    // steps behind it.
                    ++step;
                } else if (requestHandler_) {
                    forHandler = std::move(request);
                    handler = requestHandler_;
                }
            }
            changed_.notify_all();
            // Run with mutex_ released, since the handler may call connection.send(), which takes
            // it.
            if (forHandler) {
                try {
                    handler(connection, *forHandler);
                } catch (const std::exception& failure) {  // a request cut short, say: noted, and the next is read
                    std::lock_guard guard(mutex_);
                    mismatches_.push_back("handler of " + describe(*forHandler) + ": " + failure.what());
                }
            }
            runSendSteps(client, step);
        }
    }
    ClosedHandler closed;
    {
        std::lock_guard guard(mutex_);
        // A client that left before its handshake was whole isn't reported to the handler.
        if (shookHands) closed = closedHandler_;
    }
    if (closed) closed(connection);
    {
        std::lock_guard guard(mutex_);
        client_ = -1;
        clientClosed_ = true;
    }
    {
        // client_ is cleared first: a writer already past its check finishes before this lock is
        // had, and a later one sees that the socket is no longer current.
        std::lock_guard guard(writeMutex_);
        ::close(client);
    }
    changed_.notify_all();
}

}  // namespace tavix::testing
