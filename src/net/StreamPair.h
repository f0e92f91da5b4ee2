#pragma once
// The socket stream pair under the game-server connection: a read stream and a write stream
// over one Transport, opened together. Each half tells one client of its events (opened, bytes
// available, space available, error, end) on the run loops it is scheduled in, in the order
// they happened. Reads and writes block as the transport's do; the transport connects on a
// thread that the pair's creator starts (a connect that raises a failure has failed, and says
// so on the console). Closing either half closes the socket.

#include "net/Transport.h"
#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavix {

// A stream's events, each a bit of an event mask.
enum class StreamEvent : std::uint8_t {
    opened = 1 << 0,
    bytesAvailable = 1 << 1,  // read side: received bytes wait to be read
    spaceAvailable = 1 << 2,  // write side: it takes bytes now
    error = 1 << 3,
    end = 1 << 4,             // read side: the peer closed the connection
};
constexpr std::uint8_t operator|(StreamEvent a, StreamEvent b) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr std::uint8_t operator|(std::uint8_t mask, StreamEvent b) { return static_cast<std::uint8_t>(mask | static_cast<std::uint8_t>(b)); }

enum class StreamStatus : std::uint8_t { notOpen, opening, open, reading, writing, atEnd, closed, error };

struct StreamCore;  // what the two halves share: the transport and its connect
struct StreamPair;

// What both halves have: status, open and close, the client and the run loops.
class SocketStream : public std::enable_shared_from_this<SocketStream> {
public:
    using Client = std::function<void(StreamEvent)>;
    using ThreadStarter = std::function<void(std::function<void()>)>;

    virtual ~SocketStream() = default;
    SocketStream(const SocketStream&) = delete;
    SocketStream& operator=(const SocketStream&) = delete;

    StreamStatus status() const { return status_; }
    // The events of `events` (a mask) reach `client`; no client removes it and drops the events
    // not yet delivered.
    void setClient(std::uint8_t events, Client client);
    void scheduleInRunLoop(platform::RunLoop& loop, const std::string& mode);
    void unscheduleFromRunLoop(platform::RunLoop& loop, const std::string& mode);
    // Starts opening: the pair's transport connects (once for both halves), after which the half
    // reports `opened`, or `error` when the connect failed. False unless the half was never opened.
    bool open();
    void close();  // any thread; closes the socket; nothing is reported after

protected:
    SocketStream(std::shared_ptr<StreamCore> core, bool isRead);
    void report(StreamEvent event);                       // any thread: queued for the client
    bool moveStatus(StreamStatus from, StreamStatus to);  // false when the status was not `from`
    Transport& transport() const;

private:
    friend struct StreamCore;
    friend StreamPair createStreamPairToHost(std::unique_ptr<Transport>, std::string, std::uint16_t, ThreadStarter);
    void makeSource();
    void connected(bool opened);  // the pair's connect ended
    void deliver();               // the run loop's thread: the queued events to the client

    std::shared_ptr<StreamCore> core_;
    const bool isRead_;
    std::shared_ptr<platform::RunLoop::Source> source_;
    std::atomic<StreamStatus> status_{StreamStatus::notOpen};
    std::mutex mutex_;            // guards the three below
    std::uint8_t events_ = 0;
    Client client_;
    std::deque<StreamEvent> pending_;
};

class ReadStream final : public SocketStream {
public:
    explicit ReadStream(std::shared_ptr<StreamCore> core) : SocketStream(std::move(core), true) {}

    // Blocks until at least one byte can be taken; 0 at the end, -1 on an error or once closed.
    // One thread reads at a time.
    std::ptrdiff_t read(std::span<std::uint8_t> into);
    // Blocks until received bytes wait to be read; false at the end, on an error or once closed.
    bool waitForBytes();
    bool hasBytesAvailable() const { return buffered_ > 0; }  // received bytes wait to be read
    // A read met an error of the connection (not its end, nor a close of ours); kept after a close.
    bool hasError() const { return error_; }
    // When the bytes of the last transport read had reached this machine, at the latest (the
    // transport's own account, which a stopped program does not delay); none when it cannot tell.
    // The reading thread's.
    std::optional<std::chrono::steady_clock::time_point> lastArrival() const { return lastArrival_; }

private:
    static constexpr std::size_t bufferBytes = 16 * 1024;
    std::ptrdiff_t receive(std::span<std::uint8_t> into);  // one transport read, reported

    std::vector<std::uint8_t> buffer_;     // the reading thread's
    std::size_t taken_ = 0;                // bytes of the buffer already read
    std::atomic<std::size_t> buffered_{0}; // bytes of the buffer not yet read
    std::atomic<bool> error_{false};
    std::optional<std::chrono::steady_clock::time_point> lastArrival_;
};

class WriteStream final : public SocketStream {
public:
    explicit WriteStream(std::shared_ptr<StreamCore> core) : SocketStream(std::move(core), false) {}

    // Blocks until every byte is written; their count, or -1 on an error or once closed.
    // One thread writes at a time.
    std::ptrdiff_t write(std::span<const std::uint8_t> bytes);
    bool canAcceptBytes() const { return status() == StreamStatus::open; }  // a write would not fail at once
};

struct StreamPair {
    std::shared_ptr<ReadStream> readStream;
    std::shared_ptr<WriteStream> writeStream;
};

// Both halves over `transport` to host and port; nothing connects before a half is opened.
// `startThread` runs the connect (it blocks) on a thread of the caller's. No transport: no pair.
StreamPair createStreamPairToHost(std::unique_ptr<Transport> transport, std::string host, std::uint16_t port,
                                  SocketStream::ThreadStarter startThread);

}  // namespace tavix
