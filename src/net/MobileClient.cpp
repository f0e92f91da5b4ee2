#include "net/MobileClient.h"

#include "net/ExceptionName.h"
#include "net/Frames.h"
#include "net/IMessageListener.h"
#include "net/Message.h"
#include "net/MessageArrival.h"
#include "net/TEA.h"
#include "net/TimeOutWatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <variant>

namespace tavix {

using platform::consoleDebug;
using platform::consoleWarning;
using platform::MainQueue;
using platform::RunLoop;

// Named rather than unnamed: the client's shared state holds connections, and a unity build puts
// this file beside others.
namespace mobile_client {

// One connection: its stream pair, flags, cipher and waits. The threads of the connection
// keep it alive; the client forgets it when it closes.
struct Connection {
    // Made by the connect and never changed after, so the threads use them without a lock.
    std::shared_ptr<ReadStream> theReadStream;
    std::shared_ptr<WriteStream> theWriteStream;
    std::atomic<std::uint16_t> theFlags{0};  // MobileClient::Flag; cleared by close
    std::atomic<bool> stopped{false};        // told to stop: the threads leave their loops
    std::shared_ptr<TimeOutWatch::Connection> waits;  // its time-outs; set before it becomes current

    // Guarded by the client lock.
    platform::RunLoop* theRunLoop = nullptr;  // where the stream events arrive; forgotten by close
    std::optional<std::chrono::milliseconds> theConnectTimer;  // the connect time-out armed, run out by the watch
    std::thread::id readingThread, writingThread;  // started by the start-up step; told to stop through `stopped`

    // What the writer is on: a queued message with its whole frame, built once, or a raw packet.
    // The writer thread's alone; dropped when written and when the writer leaves.
    struct CurrentWrite {
        std::variant<Message, MobileClient::WritePacket> item;
        std::vector<std::uint8_t> frame;  // a message's frame; empty for a raw packet
    };
    std::optional<CurrentWrite> theCurrentWrite;

    // The cipher: made by the handshake before the reader and writer start; replaced only by
    // setKey, between whole frames.
    std::shared_ptr<const TEA> cipher() const {
        std::lock_guard guard(teaLock);
        return _tea;
    }
    void setCipher(std::shared_ptr<const TEA> cipher) {
        std::lock_guard guard(teaLock);
        _tea = std::move(cipher);
    }

private:
    mutable std::mutex teaLock;
    std::shared_ptr<const TEA> _tea;
};

using QueuedWrite = decltype(Connection::CurrentWrite::item);

std::int64_t systemMilliseconds() {
    const double seconds = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return static_cast<std::int64_t>(seconds * 1000.0);
}

}  // namespace mobile_client

using mobile_client::Connection;
using mobile_client::QueuedWrite;
using mobile_client::systemMilliseconds;

struct MobileClient::Shared : std::enable_shared_from_this<MobileClient::Shared> {
    TransportFactory factory;
    Clock clock = systemMilliseconds;
    const std::vector<std::string> theRunLoopModes{RunLoop::defaultMode};

    mutable std::mutex lock;                 // the connection lock: connect and close, one at a time
    std::shared_ptr<Connection> current;     // absent while no streams exist
    std::atomic<std::int32_t> status{neverConnected};
    std::atomic<IMessageListener*> _messageHandler{nullptr};  // the listener; not owned
    std::atomic<bool> _isDisconnected{false};  // a received length was refused: the reader reads nothing more

    std::mutex queueLock;                    // held only while one message is appended or taken
    std::condition_variable queueChanged;
    std::deque<QueuedWrite> theWriteQueue;   // waiting to be written, oldest first

    std::atomic<std::int64_t> countOfSentSize{0};
    std::atomic<std::int64_t> countOfGetSize{0};

    TimeOutWatch timeOuts;                   // its lock is taken after the connection lock, never before

    std::mutex threadsLock;
    std::condition_variable threadsChanged;
    int liveThreads = 0;

    // Starts a detached thread that keeps this state alive and is counted until it ends.
    template <class Body>
    std::thread::id spawn(Body body) {
        {
            std::lock_guard guard(threadsLock);
            ++liveThreads;
        }
        std::thread thread([self = shared_from_this(), body = std::move(body)]() mutable {
            body();
            {
                std::lock_guard guard(self->threadsLock);
                --self->liveThreads;
            }
            self->threadsChanged.notify_all();
            MainQueue::wake();  // a main thread in waitForThreads asks again
        });
        const auto id = thread.get_id();
        thread.detach();
        return id;
    }

    // Runs the report on the main thread: at once when already there, else through the queue.
    void report(void (IMessageListener::*call)()) {
        if (MainQueue::isMainThread()) {
            if (auto* l = _messageHandler.load()) (l->*call)();
            return;
        }
        MainQueue::post([weak = weak_from_this(), call] {
            if (auto self = weak.lock())
                if (auto* l = self->_messageHandler.load()) (l->*call)();
        });
    }

    std::string identity() const {
        std::ostringstream text;
        text << static_cast<const void*>(this);
        return text.str();
    }

    // Closes the connection if it is still the current one. newStatus, when given, is set first
    // under the same lock, so that no start-up step can slip in between.
    // `failed` reports the end as a failed connection whatever the status (a wait ran out).
    void closeConnection(const std::shared_ptr<Connection>& connection,
                         std::optional<std::int32_t> newStatus = std::nullopt, bool failed = false) {
        bool tell = false;
        std::int32_t statusAtClose = 0;
        {
            std::lock_guard guard(lock);
            if (newStatus) status = *newStatus;
            if (!connection || connection != current) return;  // already closed: nobody is told twice
            connection->stopped = true;
            if (connection->theReadStream) {
                runLoopUnscheduleReadStream(*connection);
                connection->theReadStream->setClient(0, nullptr);
                connection->theReadStream->close();  // the socket with it: blocked reads and writes end
            }
            if (connection->theWriteStream) {
                runLoopUnscheduleWriteStream(*connection);
                connection->theWriteStream->setClient(0, nullptr);
                connection->theWriteStream->close();
            }
            connection->theRunLoop = nullptr;
            current.reset();
            {
                std::lock_guard queueGuard(queueLock);
                theWriteQueue.clear();
            }
            tell = (connection->theFlags.exchange(0) & openingStarted) != 0;
            statusAtClose = status;
        }
        queueChanged.notify_all();
        timeOuts.connectionClosed(*connection->waits);
        if (!tell) return;
        if (failed || statusAtClose == neverConnected || statusAtClose == connecting)
            report(&IMessageListener::onConnectionFail);
        else if (statusAtClose == connected || statusAtClose == closingOnRequest)
            report(&IMessageListener::onDisconnected);
    }

    void closeWithError(const std::shared_ptr<Connection>& connection) {
        connection->theFlags |= closedWithError;
        closeConnection(connection);
    }

    // Under the connection lock: the streams leave their run loop.
    void runLoopUnscheduleReadStream(Connection& connection) {
        if (!connection.theRunLoop) return;
        for (const auto& mode : theRunLoopModes) connection.theReadStream->unscheduleFromRunLoop(*connection.theRunLoop, mode);
    }

    void runLoopUnscheduleWriteStream(Connection& connection) {
        if (!connection.theRunLoop) return;
        for (const auto& mode : theRunLoopModes) connection.theWriteStream->unscheduleFromRunLoop(*connection.theRunLoop, mode);
    }

    // The current connection, when `stream` is one of its streams: events of a stream already
    // gone are ignored.
    std::shared_ptr<Connection> connectionOf(const SocketStream& stream) const {
        std::lock_guard guard(lock);
        if (!current || (current->theReadStream.get() != &stream && current->theWriteStream.get() != &stream)) return nullptr;
        return current;
    }

    // The connecting thread's run loop: the read stream's events.
    void doCFReadStreamCallback(StreamEvent event, const ReadStream& stream) {
        const auto connection = connectionOf(stream);
        if (!connection) return;
        switch (event) {
            case StreamEvent::opened: {
                const auto before = connection->theFlags.fetch_or(readStreamOpen);
                if ((before & readStreamOpen) == 0 && (before & writeStreamOpen) != 0) doStreamOpen(connection);
                break;
            }
            case StreamEvent::bytesAvailable:
                connection->theFlags |= bytesAvailable;
                break;
            case StreamEvent::error:
            case StreamEvent::end:
                consoleDebug("doCFReadStreamCallback kCFStreamEventEndEncountered");
                closeWithError(connection);
                break;
            default:
                consoleDebug("MobileClient " + identity() + " read stream: unexpected event " +
                             std::to_string(static_cast<int>(event)));
        }
    }

    // The connecting thread's run loop: the write stream's events. Its error or end is left to
    // the read side, which sees the same loss.
    void doCFWriteStreamCallback(StreamEvent event, const WriteStream& stream) {
        const auto connection = connectionOf(stream);
        if (!connection) return;
        switch (event) {
            case StreamEvent::opened: {
                const auto before = connection->theFlags.fetch_or(writeStreamOpen);
                if ((before & writeStreamOpen) == 0 && (before & readStreamOpen) != 0) doStreamOpen(connection);
                break;
            }
            case StreamEvent::spaceAvailable:
                connection->theFlags |= spaceAvailable;
                break;
            case StreamEvent::error:
            case StreamEvent::end:
                break;
            default:
                consoleDebug("MobileClient " + identity() + " write stream: unexpected event " +
                             std::to_string(static_cast<int>(event)));
        }
    }

    // Watch thread: closes the connection when one of its waits runs out; ends with it.
    void watch(const std::shared_ptr<Connection>& connection) {
        const auto runOut = timeOuts.watch(*connection->waits, [this, connection] {
            MainQueue::post([weak = weak_from_this(), connection] {
                if (auto self = weak.lock()) self->closeOnRunOut(connection, self->timeOuts.confirmPlayerWait(*connection->waits));
            });
        });
        if (runOut == TimeOutWatch::RunOut::connectTimedOut)
            doConnectTimeout(connection);
        else
            closeOnRunOut(connection, runOut);
    }

    // The connect time-out a caller asked for: until the streams open (endConnectTimeout).
    void startConnectTimeout(const std::shared_ptr<Connection>& connection, double seconds) {
        consoleDebug("start connect timeout");
        const double milliseconds = std::min(seconds * 1000.0, 1e12);  // beyond 30 years is as good as never
        const std::chrono::milliseconds timeout(static_cast<std::int64_t>(milliseconds));
        {
            std::lock_guard guard(lock);
            connection->theConnectTimer = timeout;
        }
        timeOuts.setConnectTimeout(*connection->waits, timeout);
    }

    void endConnectTimeout(const std::shared_ptr<Connection>& connection) {
        {
            std::lock_guard guard(lock);
            connection->theConnectTimer.reset();
        }
        timeOuts.setConnectTimeout(*connection->waits, std::nullopt);
    }

    // The streams did not open in time: the attempt ends as a failed connection.
    void doConnectTimeout(const std::shared_ptr<Connection>& connection) {
        consoleWarning("The game server could not be reached in time: the connection attempt is closed");
        connection->theFlags |= closedWithError;
        closeConnection(connection, std::nullopt, true);
    }

    void closeOnRunOut(const std::shared_ptr<Connection>& connection, TimeOutWatch::RunOut runOut) {
        if (runOut == TimeOutWatch::RunOut::none) return;
        consoleWarning("The game server did not answer in time: the connection is closed");
        closeConnection(connection, std::nullopt, runOut == TimeOutWatch::RunOut::connectionFailed);
    }

    // Main thread, once both streams opened: the handshake on a thread of its own.
    void doStreamOpen(const std::shared_ptr<Connection>& connection) {
        endConnectTimeout(connection);
        spawn([self = shared_from_this(), connection] { self->sendConnect(connection); });
    }

    // Yes at once while the write side said it takes bytes, else as its stream says (a write
    // blocks until the socket takes its bytes, so an open stream always does).
    bool canAcceptBytes(const Connection& connection) const {
        if ((connection.theFlags & spaceAvailable) != 0) return true;
        if (!connection.theWriteStream) {
            consoleWarning("NSException: CFWriteStreamCanAcceptBytes");
            return false;
        }
        return connection.theWriteStream->canAcceptBytes();
    }

    // Yes at once while the read side said bytes arrived, else as its stream says.
    bool hasBytesAvailable(const Connection& connection) const {
        if ((connection.theFlags & bytesAvailable) != 0) return true;
        if (!connection.theReadStream) {
            consoleWarning("CFReadStreamHasBytesAvailable: NULL exception");
            return false;
        }
        return connection.theReadStream->hasBytesAvailable();
    }

    // Handshake thread: the handshake, then the start-up step.
    void sendConnect(const std::shared_ptr<Connection>& connection) {
        if (!canAcceptBytes(*connection)) return;  // closed meanwhile
        Clock now;
        {
            std::lock_guard guard(lock);
            now = clock;
        }
        const std::int64_t time = now();
        std::uint8_t handshake[9] = {0x09};
        for (int i = 0; i < 8; ++i) handshake[1 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(time) >> (56 - 8 * i));
        connection->setCipher(std::make_shared<const TEA>(TEA::initWithLongkey(time)));
        if (!writeWhole(*connection, handshake)) {
            closeWithError(connection);
            return;
        }
        readConnect(connection);
    }

    // Writes the bytes whole; false on a write error, a failure the transport raised included.
    static bool writeWhole(Connection& connection, std::span<const std::uint8_t> bytes) {
        try {
            return connection.theWriteStream->write(bytes) >= 0;
        } catch (...) {
            return false;
        }
    }

    // Status 1, the reader and the writer, then onConnectionOK.
    void readConnect(const std::shared_ptr<Connection>& connection) {
        {
            std::lock_guard guard(lock);
            if (connection != current || status != connecting) return;
            status = connected;
        }
        const auto reading = spawn([self = shared_from_this(), connection] { self->readMessage(connection); });
        const auto writing = spawn([self = shared_from_this(), connection] { self->scheduleDequeueWriteLoop(connection); });
        {
            std::lock_guard guard(lock);
            connection->readingThread = reading;
            connection->writingThread = writing;
        }
        if (auto* l = _messageHandler.load()) l->onConnectionOK();
    }

    // Reads exactly `count` bytes; false when the connection ended first.
    bool readIntoBuffer(Connection& connection, std::uint8_t* into, std::size_t count) {
        std::size_t done = 0;
        while (done < count) {
            if (connection.stopped) return false;
            const auto n = connection.theReadStream->read(std::span(into + done, count - done));
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Reader thread: waits in the read stream until bytes arrive, then reads a frame. A failure
    // raised while the stream is read (a transport that throws) ends the reader, and the
    // connection with it: nothing more could be received, and a frame may have been cut.
    void readMessage(const std::shared_ptr<Connection>& connection) {
        try {
            while (!connection->stopped && !_isDisconnected) {
                if (!hasBytesAvailable(*connection) && !connection->theReadStream->waitForBytes()) {
                    readFailed(connection);
                    return;
                }
                if (!onReadMessage(connection)) return;
            }
        } catch (...) {
            consoleWarning("readMessage Exception " + currentExceptionName());
            closeWithError(connection);
        }
    }

    // The read stream ended or failed (the stream's event says the same on the main thread):
    // an error is told on the console, and either way the connection closes.
    void readFailed(const std::shared_ptr<Connection>& connection) {
        if (connection->theReadStream->hasError()) consoleWarning("error");
        closeWithError(connection);
    }

    // Reads and hands on one frame; false when the connection ended. A failure the handler
    // raises drops that message only.
    bool onReadMessage(const std::shared_ptr<Connection>& connection) {
        connection->theFlags &= static_cast<std::uint16_t>(~bytesAvailable);
        const auto frame = tavix::readFrame(
            [&](std::uint8_t* into, std::size_t count) { return readIntoBuffer(*connection, into, count); },
            [&] { return connection->cipher(); });
        countOfGetSize += frame.bodyBytes;
        switch (frame.outcome) {
            case ReceivedFrame::refusedLength:
                _isDisconnected = true;  // read nothing more
                closeConnection(connection);
                return false;
            case ReceivedFrame::ended:
                readFailed(connection);
                return false;
            case ReceivedFrame::dropped:
                return true;
            case ReceivedFrame::message:
                break;
        }
        timeOuts.handling(*connection->waits, true);
        try {
            Message message = *frame.received;
            const MessageArrival::Scope arrival(connection->theReadStream->lastArrival());
            if (auto* l = _messageHandler.load()) l->onMessage(message);
        } catch (...) {
            consoleWarning("onReadMessage Exception " + currentExceptionName());
        }
        timeOuts.handling(*connection->waits, false);
        return true;
    }

    std::shared_ptr<Connection> currentConnection() const {
        std::lock_guard guard(lock);
        return current;
    }

    // The writer: whole frames, and raw bytes as they are, in queue order.
    void scheduleDequeueWriteLoop(const std::shared_ptr<Connection>& connection) {
        while (maybeDequeueWrite(*connection)) {
            if (!doSendBytes(connection)) break;
        }
        connection->theCurrentWrite.reset();
    }

    // Takes the oldest queued item when no write is under way, waiting while the queue is empty,
    // and builds a message's frame once. False when the connection was told to stop.
    bool maybeDequeueWrite(Connection& connection) {
        if (connection.theCurrentWrite) return !connection.stopped;
        std::optional<QueuedWrite> next;
        {
            std::unique_lock guard(queueLock);
            queueChanged.wait(guard, [&] { return connection.stopped || !theWriteQueue.empty(); });
            if (connection.stopped) return false;
            next.emplace(std::move(theWriteQueue.front()));
            theWriteQueue.pop_front();
        }
        auto& write = connection.theCurrentWrite.emplace(Connection::CurrentWrite{std::move(*next), {}});
        if (const auto* message = std::get_if<Message>(&write.item)) write.frame = buildFrame(*connection.cipher(), *message);
        return true;
    }

    // Writes the current item's bytes, whole, when the write side takes bytes; a failed write
    // closes the connection with error (false).
    bool doSendBytes(const std::shared_ptr<Connection>& connection) {
        auto& write = *connection->theCurrentWrite;
        auto* packet = std::get_if<WritePacket>(&write.item);
        const auto bytes = packet ? std::span<const std::uint8_t>(packet->buffer) : std::span<const std::uint8_t>(write.frame);
        if (!canAcceptBytes(*connection) || !writeWhole(*connection, bytes)) {
            closeWithError(connection);
            return false;
        }
        connection->theFlags &= static_cast<std::uint16_t>(~spaceAvailable);  // the stream says again when it takes more
        if (packet) packet->bytesDone = static_cast<std::uint16_t>(packet->buffer.size());
        completeCurrentWrite(*connection);
        return true;
    }

    // The current item is written: a whole frame counts in countOfSentSize (raw bytes do not).
    void completeCurrentWrite(Connection& connection) {
        countOfSentSize += static_cast<std::int64_t>(connection.theCurrentWrite->frame.size());
        endCurrentWrite(connection);
    }

    void endCurrentWrite(Connection& connection) {
        assert(connection.theCurrentWrite && "Trying to complete current write when there is no current write.");
        connection.theCurrentWrite.reset();
    }
};

MobileClient::MobileClient(TransportFactory factory, std::shared_ptr<const WatchClock> clock)
    : shared_(std::make_shared<Shared>()) {
    shared_->factory = std::move(factory);
    shared_->timeOuts.setClock(std::move(clock));
}

MobileClient::~MobileClient() {
    shared_->_messageHandler = nullptr;
    shared_->closeConnection(shared_->currentConnection());
}

MobileClient& MobileClient::getInstance() {
    static MobileClient* instance = new MobileClient();  // lives until the program ends
    return *instance;
}

bool MobileClient::isConnected() const { return areStreamsConnected(); }

bool MobileClient::areStreamsConnected() const {
    std::lock_guard guard(shared_->lock);
    const auto& connection = shared_->current;
    if (!connection) return false;
    const auto read = connection->theReadStream->status();
    const auto write = connection->theWriteStream->status();
    return (read == StreamStatus::open || read == StreamStatus::reading || read == StreamStatus::error) &&
           (write == StreamStatus::open || write == StreamStatus::writing || write == StreamStatus::error);
}

void MobileClient::setHandler(IMessageListener* listener) { shared_->_messageHandler = listener; }

bool MobileClient::connectToHost(const std::string& host, std::uint16_t port) {
    return connectToHost(host, port, nullptr);
}

bool MobileClient::connectToHost(const std::string& host, std::uint16_t port, std::string* error) {
    return connectToHost(host, port, -1.0, error);
}

bool MobileClient::connectToHost(const std::string& host, std::uint16_t port, double timeout, std::string* error) {
    auto& s = *shared_;
    std::shared_ptr<Connection> connection;
    bool opened = false;
    {
        std::lock_guard guard(s.lock);
        s._isDisconnected = false;
        s.countOfSentSize = 0;
        s.countOfGetSize = 0;
        if (s.current) return true;  // one exists or is being made
        {
            std::lock_guard queueGuard(s.queueLock);
            s.theWriteQueue.clear();  // a new connection never sends requests left from an earlier one
        }
        s.status = connecting;
        if (s._messageHandler.load() == nullptr) {
            consoleWarning("MobileClientException Attempting to connect without a delegate. Set a delegate first.");
            if (error) *error = "Attempting to connect without a delegate. Set a delegate first.";
            return false;
        }
        connection = std::make_shared<Connection>();
        connection->waits = s.timeOuts.connectionOpened();  // connecting, up to the server's first answer
        s.current = connection;
        // The stream events arrive on the connecting thread's run loop: the main thread's.
        opened = createStreamsToHost(*connection, host, port, error) &&
                 attachStreamsToRunLoop(*connection, RunLoop::main(), error) && configureSocketAndReturnError(error) &&
                 configureStreamsAndReturnError(error) && openStreamsAndReturnError(*connection, error);
        if (opened) connection->theFlags |= openingStarted;
    }
    if (!opened) {
        s.closeConnection(connection);
        s.report(&IMessageListener::onConnectionFail);
        return false;
    }
    if (timeout >= 0) s.startConnectTimeout(connection, timeout);
    s.spawn([self = shared_, connection] { self->watch(connection); });
    return true;
}

bool MobileClient::createStreamsToHost(Connection& connection, const std::string& host, std::uint16_t port,
                                       std::string* error) {
    // The pair's connect runs on a counted thread; the pair must not keep the client alive.
    auto startThread = [weak = std::weak_ptr<Shared>(shared_)](std::function<void()> body) {
        if (auto self = weak.lock()) self->spawn(std::move(body));
    };
    auto pair = createStreamPairToHost(shared_->factory ? shared_->factory() : nullptr, host, port, std::move(startThread));
    if (!pair.readStream) {
        if (error) *error = "The connection's streams could not be made";
        return false;
    }
    connection.theReadStream = std::move(pair.readStream);
    connection.theWriteStream = std::move(pair.writeStream);
    return true;
}

bool MobileClient::attachStreamsToRunLoop(Connection& connection, RunLoop& loop, std::string*) {
    const std::weak_ptr<Shared> weak = shared_;
    // The streams call their client only while they live, so the client holds them by address.
    connection.theReadStream->setClient(
        StreamEvent::opened | StreamEvent::bytesAvailable | StreamEvent::error | StreamEvent::end,
        [weak, stream = connection.theReadStream.get()](StreamEvent event) {
            if (auto self = weak.lock()) self->doCFReadStreamCallback(event, *stream);
        });
    connection.theWriteStream->setClient(
        StreamEvent::opened | StreamEvent::spaceAvailable | StreamEvent::error | StreamEvent::end,
        [weak, stream = connection.theWriteStream.get()](StreamEvent event) {
            if (auto self = weak.lock()) self->doCFWriteStreamCallback(event, *stream);
        });
    for (const auto& mode : shared_->theRunLoopModes) {
        connection.theReadStream->scheduleInRunLoop(loop, mode);
        connection.theWriteStream->scheduleInRunLoop(loop, mode);
    }
    connection.theRunLoop = &loop;
    return true;
}

bool MobileClient::configureSocketAndReturnError(std::string*) {
    return true;  // the transport sets its socket's options itself
}

bool MobileClient::configureStreamsAndReturnError(std::string*) {
    return true;  // the streams need nothing beyond their client and run loop
}

bool MobileClient::openStreamsAndReturnError(Connection& connection, std::string* error) {
    const std::string identity = shared_->identity();
    try {
        if (!connection.theReadStream->open()) {
            consoleWarning("MobileClient " + identity + " couldn't open read stream,");
            if (error) *error = "The read stream could not be opened";
            return false;
        }
        if (!connection.theWriteStream->open()) {
            consoleWarning("MobileClient " + identity + " couldn't open write stream,");
            if (error) *error = "The write stream could not be opened";
            return false;
        }
    } catch (const std::exception& failure) {  // a thread that could not be started
        consoleWarning("openStreamsAndReturnError Exception " + exceptionName(failure));
        if (error) *error = "The streams could not be opened";
        return false;
    }
    return true;
}

void MobileClient::sendMessage(Message message) { writeMessage(std::move(message), -1.0, 0); }

void MobileClient::writeMessage(Message message, double, std::int64_t) {
    {
        std::lock_guard guard(shared_->queueLock);
        shared_->theWriteQueue.emplace_back(std::move(message));
    }
    scheduleDequeueWrite();
    if (auto connection = shared_->currentConnection()) shared_->timeOuts.requestSent(*connection->waits);
}

void MobileClient::scheduleDequeueWrite() { shared_->queueChanged.notify_all(); }

void MobileClient::close() { closeCurrent(std::nullopt); }

void MobileClient::closeCurrent(std::optional<std::int32_t> newStatus) {
    shared_->closeConnection(shared_->currentConnection(), newStatus);
}

void MobileClient::manualDisconnect() {
    consoleDebug("manual Disconnects immediately. Any pending reads or writes are dropped.");
    closeCurrent(closedByUser);
}

void MobileClient::awaitAnswer() {
    if (auto connection = shared_->currentConnection()) shared_->timeOuts.awaitAnswer(*connection->waits);
}

std::uint64_t MobileClient::answerAwaited() const {
    const auto connection = shared_->currentConnection();
    return connection ? shared_->timeOuts.answerAwaited(*connection->waits) : 0;
}

void MobileClient::answerArrived(std::uint64_t wait) {
    if (auto connection = shared_->currentConnection()) shared_->timeOuts.answerArrived(*connection->waits, wait);
}

void MobileClient::loginAccepted() {
    if (auto connection = shared_->currentConnection()) shared_->timeOuts.loginAccepted(*connection->waits);
}

std::uint64_t MobileClient::beginPlayerWait(PlayerWait kind) { return shared_->timeOuts.beginPlayerWait(kind); }
void MobileClient::endPlayerWait(std::uint64_t wait) { shared_->timeOuts.endPlayerWait(wait); }

void MobileClient::messageHandled() {
    if (auto connection = shared_->currentConnection()) shared_->timeOuts.messageHandled(*connection->waits);
}

void MobileClient::setAnswerTimeout(std::chrono::milliseconds timeout) { shared_->timeOuts.setTimeout(timeout); }

// The part of this class's interface that only the tests use.

bool MobileClient::isDisconnected() const { return shared_->currentConnection() == nullptr; }

void MobileClient::writeData(std::vector<std::uint8_t> data, double timeout, std::int64_t tag) {
    if (data.empty()) return;
    if (data.size() > maxWritePacketBytes) {
        consoleWarning("writeData refused: more bytes than a write packet counts");
        return;
    }
    {
        std::lock_guard guard(shared_->queueLock);
        shared_->theWriteQueue.emplace_back(WritePacket{std::move(data), timeout, tag, 0});
    }
    scheduleDequeueWrite();
}

void MobileClient::setKey(std::int64_t value) {
    if (auto connection = shared_->currentConnection()) connection->setCipher(std::make_shared<const TEA>(TEA::initWithLongkey(value)));
}

std::shared_ptr<ReadStream> MobileClient::theReadStream() const {
    const auto connection = shared_->currentConnection();
    return connection ? connection->theReadStream : nullptr;
}

std::shared_ptr<WriteStream> MobileClient::theWriteStream() const {
    const auto connection = shared_->currentConnection();
    return connection ? connection->theWriteStream : nullptr;
}

std::uint16_t MobileClient::theFlags() const {
    const auto connection = shared_->currentConnection();
    return connection ? connection->theFlags.load() : 0;
}

RunLoop* MobileClient::theRunLoop() const {
    std::lock_guard guard(shared_->lock);
    return shared_->current ? shared_->current->theRunLoop : nullptr;
}

const std::vector<std::string>& MobileClient::theRunLoopModes() const { return shared_->theRunLoopModes; }

void MobileClient::runLoopAddSource(const std::shared_ptr<RunLoop::Source>& source) {
    std::lock_guard guard(shared_->lock);
    if (!shared_->current || !shared_->current->theRunLoop) return;
    for (const auto& mode : shared_->theRunLoopModes) shared_->current->theRunLoop->addSource(source, mode);
}

void MobileClient::runLoopRemoveSource(const std::shared_ptr<RunLoop::Source>& source) {
    std::lock_guard guard(shared_->lock);
    if (!shared_->current || !shared_->current->theRunLoop) return;
    for (const auto& mode : shared_->theRunLoopModes) shared_->current->theRunLoop->removeSource(source, mode);
}

std::int32_t MobileClient::connectStatus() const { return shared_->status; }
std::int64_t MobileClient::countOfSentSize() const { return shared_->countOfSentSize; }

std::size_t MobileClient::playerWaits() const { return shared_->timeOuts.playerWaits(); }
void MobileClient::setWatchClock(std::shared_ptr<const WatchClock> clock) { shared_->timeOuts.setClock(std::move(clock)); }

void MobileClient::setHandshakeClock(Clock clock) {
    std::lock_guard guard(shared_->lock);
    shared_->clock = clock ? std::move(clock) : Clock(systemMilliseconds);
}

bool MobileClient::waitForThreads(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto& s = *shared_;
    if (MainQueue::isMainThread()) {
        return MainQueue::drainUntil([&s] {
            std::lock_guard guard(s.threadsLock);
            return s.liveThreads == 0;
        }, deadline);
    }
    std::unique_lock guard(s.threadsLock);
    return s.threadsChanged.wait_until(guard, deadline, [&s] { return s.liveThreads == 0; });
}

// The rest of this class's interface, which the game does not use.

MobileClient::MobileClient(IMessageListener* delegate, TransportFactory factory, std::shared_ptr<const WatchClock> clock)
    : MobileClient(std::move(factory), std::move(clock)) {
    shared_->_messageHandler = delegate;
}

void MobileClient::setDelegate(IMessageListener* listener) { shared_->_messageHandler = listener; }
IMessageListener* MobileClient::delegate() const { return shared_->_messageHandler; }

void MobileClient::closeWithError() {
    if (auto connection = shared_->currentConnection()) shared_->closeWithError(connection);
}

void MobileClient::cleanNetwork() { close(); }

void MobileClient::disconnect() {
    consoleDebug("Disconnects immediately. Any pending reads or writes are dropped.");
    closeCurrent(closingOnRequest);
}

void MobileClient::runLoopAddSource(const std::shared_ptr<RunLoop::Source>& source, const std::string& mode) {
    std::lock_guard guard(shared_->lock);
    if (shared_->current && shared_->current->theRunLoop) shared_->current->theRunLoop->addSource(source, mode);
}

void MobileClient::runLoopRemoveSource(const std::shared_ptr<RunLoop::Source>& source, const std::string& mode) {
    std::lock_guard guard(shared_->lock);
    if (shared_->current && shared_->current->theRunLoop) shared_->current->theRunLoop->removeSource(source, mode);
}

void MobileClient::runLoopAddTimer(const std::shared_ptr<RunLoop::Timer>& timer) {
    std::lock_guard guard(shared_->lock);
    if (!shared_->current || !shared_->current->theRunLoop) return;
    for (const auto& mode : shared_->theRunLoopModes) shared_->current->theRunLoop->addTimer(timer, mode);
}

void MobileClient::runLoopRemoveTimer(const std::shared_ptr<RunLoop::Timer>& timer) {
    std::lock_guard guard(shared_->lock);
    if (!shared_->current || !shared_->current->theRunLoop) return;
    for (const auto& mode : shared_->theRunLoopModes) shared_->current->theRunLoop->removeTimer(timer, mode);
}

void MobileClient::runLoopAddTimer(const std::shared_ptr<RunLoop::Timer>& timer, const std::string& mode) {
    std::lock_guard guard(shared_->lock);
    if (shared_->current && shared_->current->theRunLoop) shared_->current->theRunLoop->addTimer(timer, mode);
}

void MobileClient::runLoopRemoveTimer(const std::shared_ptr<RunLoop::Timer>& timer, const std::string& mode) {
    std::lock_guard guard(shared_->lock);
    if (shared_->current && shared_->current->theRunLoop) shared_->current->theRunLoop->removeTimer(timer, mode);
}

std::int64_t MobileClient::countOfGetSize() const { return shared_->countOfGetSize; }

}  // namespace tavix
