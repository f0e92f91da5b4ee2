#pragma once
// The one connection to the game server.
//
// Wire: a 9-byte clear handshake (0x09, then the milliseconds since 1970 as a big-endian 64-bit
// number, which also keys the cipher), then frames both ways: 4-byte big-endian L = N + 1,
// a flag byte (1 when sent, ignored when read), N bytes of cipher text of command + body.
// A received N outside 0..2,000,000 closes the connection.
//
// Streams: each connection is a stream pair over a transport (net/StreamPair.h), scheduled in
// the connecting thread's run loop (the main thread's, platform/foundation/RunLoop.h) in the
// default mode. Their events arrive there: both sides opened start the handshake; bytes and
// space available set flags (theFlags); the read side's error or end closes the connection.
//
// Threads: connect runs on the main thread, and the stream pair connects its transport on a
// thread of its own; a short-lived start-up thread writes the handshake, starts the reader and
// the writer and tells the listener onConnectionOK; the reader cuts, deciphers and hands on each
// frame; the writer sends queued requests in order. Both block in the streams; no thread spins
// and nothing joins them: close only signals, so it is safe from any thread, including from a
// handler on the reader thread or while the reader waits for the main thread. The end of a
// connection is reported exactly once, on the main thread.
//
// Failures: a read that meets the stream's end or an error ("error" on the console) closes the
// connection; a failure a handler raises drops only its message ("onReadMessage Exception
// <name>"); a failure the transport raises while reading ends the reader and the connection
// ("readMessage Exception <name>"), and one raised while writing counts as a write error.
//
// Time-outs (never for quiet alone: a connection nobody waits on stays open however long it is
// silent): connecting (resolving, opening, the handshake and the server's first answer) and
// each answer awaited with awaitAnswer must complete within the answer time-out (15 s), and so
// must the player's waits (IMobileClient: a `forAnswer` wait until its screen ends it; a
// `whileBusy` wait only while a request has had no message back). The rule is TimeOutWatch's;
// a watch thread per connection closes a connection whose wait runs out and reports it as a
// failed connection (onConnectionFail) until the server has accepted a login on it, as a lost
// one (onDisconnected) after.

#include "net/IMobileClient.h"
#include "net/Message.h"
#include "net/StreamPair.h"
#include "net/TimeOutWatch.h"
#include "net/Transport.h"
#include "platform/foundation/RunLoop.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

namespace mobile_client {
struct Connection;  // one connection: its streams, flags, cipher and waits
}

class MobileClient final : public IMobileClient {
public:
    using TransportFactory = std::function<std::unique_ptr<Transport>()>;
    using Clock = std::function<std::int64_t()>;  // milliseconds since 1970

    static constexpr std::int32_t maxBodyBytes = 2'000'000;
    static constexpr std::chrono::milliseconds defaultAnswerTimeout = TimeOutWatch::defaultTimeout;

    enum Status : std::int32_t {
        neverConnected = 0,
        connecting = -1,        // streams opening, handshake not yet done
        connected = 1,          // handshake sent, reader and writer running
        closingOnRequest = 2,   // disconnect()
        closedByUser = 3,       // manualDisconnect()
    };

    // theFlags: what the connection has seen of its streams, cleared by close.
    enum Flag : std::uint16_t {
        openingStarted = 1 << 0,   // the streams were made, attached and opened: a close reports
        readStreamOpen = 1 << 1,
        writeStreamOpen = 1 << 2,  // with the read side's, starts the handshake
        spaceAvailable = 1 << 3,   // the write side takes bytes; cleared after each frame written
        bytesAvailable = 1 << 4,   // the read side has bytes; cleared before each frame read
        closedWithError = 1 << 5,  // set by closeWithError for the close that follows
    };

    // Raw bytes queued for the writer (writeData): written as they are between whole frames,
    // neither framed nor enciphered, so they are the caller's part of the stream.
    struct WritePacket {
        std::vector<std::uint8_t> buffer;
        double timeout = -1;          // seconds; kept, not used
        std::int64_t tag = 0;         // kept, not used
        std::uint16_t bytesDone = 0;  // bytes written so far
    };
    static constexpr std::size_t maxWritePacketBytes = 65'535;  // what bytesDone can count

    // The time-outs run on `clock` (tests: a clock moved by hand).
    explicit MobileClient(TransportFactory factory = makeTcpTransport,
                          std::shared_ptr<const WatchClock> clock = WatchClock::steady());
    ~MobileClient() override;  // closes without a report; running threads finish on their own
    MobileClient(const MobileClient&) = delete;
    MobileClient& operator=(const MobileClient&) = delete;

    static MobileClient& getInstance();

    bool isConnected() const override;         // both streams are open (areStreamsConnected)
    void setHandler(IMessageListener* listener) override;
    bool connectToHost(const std::string& host, std::uint16_t port) override;  // no connect time-out
    // The general forms: on false `error`, when given, says why. A connect time-out in seconds
    // (negative: none) fails the attempt unless its streams open in time.
    bool connectToHost(const std::string& host, std::uint16_t port, std::string* error);
    bool connectToHost(const std::string& host, std::uint16_t port, double timeout, std::string* error);
    void sendMessage(Message message) override;
    void writeMessage(Message message, double timeout, std::int64_t tag);  // the queueing behind sendMessage; time-out and tag unused
    void scheduleDequeueWrite();               // wakes the writer to look at its queue
    void close() override;
    void manualDisconnect() override;          // status 3, then close: no report
    void awaitAnswer() override;
    std::uint64_t answerAwaited() const override;
    void answerArrived(std::uint64_t wait) override;
    void loginAccepted() override;
    std::uint64_t beginPlayerWait(PlayerWait kind) override;
    void endPlayerWait(std::uint64_t wait) override;
    void messageHandled() override;
    void setAnswerTimeout(std::chrono::milliseconds timeout);  // for connections opened later and waits begun later

    struct Shared;  // state the connection threads share with the object

private:
    bool areStreamsConnected() const;          // both sides of the current connection are open, or in error
    void closeCurrent(std::optional<std::int32_t> newStatus);

    // The steps of a connect, on the connecting thread, under the connection lock. Each answers
    // whether it succeeded and says why not in `error`.
    bool createStreamsToHost(mobile_client::Connection& connection, const std::string& host, std::uint16_t port,
                             std::string* error);
    bool attachStreamsToRunLoop(mobile_client::Connection& connection, platform::RunLoop& loop, std::string* error);
    bool configureSocketAndReturnError(std::string* error);
    bool configureStreamsAndReturnError(std::string* error);
    bool openStreamsAndReturnError(mobile_client::Connection& connection, std::string* error);

    std::shared_ptr<Shared> shared_;
    // Unused fields: nothing in the connection sets or reads them (see their accessors below).
    std::uint64_t theWriteTimer_ = 0;
    std::string _host;
    std::uint16_t _port = 0;
    bool _isEncrypt = false;
    Message _message;
    std::int64_t _lastTimeMessageSent = 0;
    std::int32_t _lastCommandId = 0;

public:
    // The part of this class's interface that only the tests use.
    bool isDisconnected() const;               // no streams exist
    // Any thread: queues the bytes as a WritePacket; empty or longer than maxWritePacketBytes: refused.
    void writeData(std::vector<std::uint8_t> data, double timeout, std::int64_t tag);
    // A new cipher from the value for the current connection, both ways from the next whole frame
    // (the server must change its key at the same frame). Without a connection nothing changes:
    // each connection keys itself from its handshake.
    void setKey(std::int64_t value);

    // The current connection's streams, flags and run loop (none while no streams exist), and the
    // modes its streams are scheduled in.
    std::shared_ptr<ReadStream> theReadStream() const;
    std::shared_ptr<WriteStream> theWriteStream() const;
    std::uint16_t theFlags() const;
    platform::RunLoop* theRunLoop() const;
    const std::vector<std::string>& theRunLoopModes() const;

    // Sources and timers in the current connection's run loop, in each of theRunLoopModes or in
    // the mode given; nothing while no streams exist.
    void runLoopAddSource(const std::shared_ptr<platform::RunLoop::Source>& source);
    void runLoopRemoveSource(const std::shared_ptr<platform::RunLoop::Source>& source);

    std::int32_t connectStatus() const;
    std::int64_t countOfSentSize() const;      // bytes of whole frames written since the connect
    std::size_t playerWaits() const;           // the player's open waits (tests)
    void setWatchClock(std::shared_ptr<const WatchClock> clock);  // tests: the time-outs' clock, set while none runs
    void setHandshakeClock(Clock clock);       // tests: a fixed handshake time value
    // Tests and shutdown: waits until every connection thread has ended, draining the main
    // queue meanwhile when called on the main thread. False on time-out.
    bool waitForThreads(std::chrono::milliseconds timeout);

    // The rest of this class's interface, which the game does not use.

    // A connection whose listener is given at once.
    explicit MobileClient(IMessageListener* delegate, TransportFactory factory = makeTcpTransport,
                          std::shared_ptr<const WatchClock> clock = WatchClock::steady());
    void setDelegate(IMessageListener* listener);  // the listener, as setHandler sets it
    IMessageListener* delegate() const;

    // Marks the current connection's close as caused by an error, then closes it. The connection
    // threads close the connection that met a read error this way themselves (not the current
    // one, which may be newer).
    void closeWithError();
    void cleanNetwork();                       // releases the connection: its streams, queue, cipher and time-outs (close)
    void disconnect();                         // status 2, then close

    void runLoopAddSource(const std::shared_ptr<platform::RunLoop::Source>& source, const std::string& mode);
    void runLoopRemoveSource(const std::shared_ptr<platform::RunLoop::Source>& source, const std::string& mode);
    void runLoopAddTimer(const std::shared_ptr<platform::RunLoop::Timer>& timer);
    void runLoopRemoveTimer(const std::shared_ptr<platform::RunLoop::Timer>& timer);
    void runLoopAddTimer(const std::shared_ptr<platform::RunLoop::Timer>& timer, const std::string& mode);
    void runLoopRemoveTimer(const std::shared_ptr<platform::RunLoop::Timer>& timer, const std::string& mode);

    std::int64_t countOfGetSize() const;       // frame body bytes read since the connect

    // Unused fields: plain values that keep what their setters were given. The connection
    // never sets them, so host() and port() are not the connected server's address, and
    // isEncrypt() does not say whether the stream is enciphered (every connection is). Main thread.
    std::uint64_t theWriteTimer() const { return theWriteTimer_; }  // a main-loop timer's id; 0: none
    void setTheWriteTimer(std::uint64_t timer) { theWriteTimer_ = timer; }
    const std::string& host() const { return _host; }
    void setHost(std::string host) { _host = std::move(host); }
    std::uint16_t port() const { return _port; }
    void setPort(std::uint16_t port) { _port = port; }
    bool isEncrypt() const { return _isEncrypt; }
    void setIsEncrypt(bool encrypt) { _isEncrypt = encrypt; }
    const Message& message() const { return _message; }
    void setMessage(Message message) { _message = std::move(message); }
    std::int64_t lastTimeMessageSent() const { return _lastTimeMessageSent; }
    void setLastTimeMessageSent(std::int64_t time) { _lastTimeMessageSent = time; }
    std::int32_t lastCommandId() const { return _lastCommandId; }
    void setLastCommandId(std::int32_t command) { _lastCommandId = command; }
};

}  // namespace tavix
