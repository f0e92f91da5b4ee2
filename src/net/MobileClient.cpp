#include "net/MobileClient.h"

#include "net/ExceptionName.h"
#include "net/Frames.h"
#include "net/IMessageListener.h"
#include "net/Message.h"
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
#include <thread>
#include <variant>

namespace tavix {

using platform::consoleDebug;
using platform::consoleWarning;
using platform::MainQueue;

// Named rather than unnamed: the client's shared state holds connections, and a unity build puts
// this file beside others.
namespace mobile_client {

// One connection: its transport, its cipher and its flags. The threads of the connection keep
// it alive; the client forgets it when it closes.
struct Connection {
    std::unique_ptr<Transport> transport;
    std::atomic<bool> stopped{false};       // told to stop: the threads leave their loops
    std::atomic<bool> opened{false};        // both directions open
    std::atomic<bool> refusedLength{false}; // a received length was refused: read nothing more
    bool openingStarted = false;            // guarded by the client lock; a close reports only if set
    std::shared_ptr<TimeOutWatch::Connection> waits;  // its time-outs; set before it becomes current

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
        return tea;
    }
    void setCipher(std::shared_ptr<const TEA> cipher) {
        std::lock_guard guard(teaLock);
        tea = std::move(cipher);
    }

private:
    mutable std::mutex teaLock;
    std::shared_ptr<const TEA> tea;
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

    mutable std::mutex lock;                 // the connection lock: connect and close, one at a time
    std::shared_ptr<Connection> current;     // absent while no streams exist
    std::atomic<std::int32_t> status{neverConnected};
    std::atomic<IMessageListener*> _messageHandler{nullptr};  // the listener; not owned

    std::mutex queueLock;                    // held only while one message is appended or taken
    std::condition_variable queueChanged;
    std::deque<QueuedWrite> theWriteQueue;   // waiting to be written, oldest first

    std::atomic<std::int64_t> sent{0};
    std::atomic<std::int64_t> got{0};

    TimeOutWatch timeOuts;                   // its lock is taken after the connection lock, never before

    std::mutex threadsLock;
    std::condition_variable threadsChanged;
    int liveThreads = 0;

    // Starts a detached thread that keeps this state alive and is counted until it ends.
    template <class Body>
    void spawn(Body body) {
        {
            std::lock_guard guard(threadsLock);
            ++liveThreads;
        }
        std::thread([self = shared_from_this(), body = std::move(body)]() mutable {
            body();
            {
                std::lock_guard guard(self->threadsLock);
                --self->liveThreads;
            }
            self->threadsChanged.notify_all();
            MainQueue::wake();  // a main thread in waitForThreads asks again
        }).detach();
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
            connection->transport->interrupt();
            current.reset();
            {
                std::lock_guard queueGuard(queueLock);
                theWriteQueue.clear();
            }
            tell = connection->openingStarted;
            connection->openingStarted = false;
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
        timeOuts.setConnectTimeout(*connection->waits, std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds)));
    }

    void endConnectTimeout(const std::shared_ptr<Connection>& connection) {
        timeOuts.setConnectTimeout(*connection->waits, std::nullopt);
    }

    // The streams did not open in time: the attempt ends as a failed connection.
    void doConnectTimeout(const std::shared_ptr<Connection>& connection) {
        consoleWarning("The game server could not be reached in time: the connection attempt is closed");
        closeConnection(connection, std::nullopt, true);
    }

    void closeOnRunOut(const std::shared_ptr<Connection>& connection, TimeOutWatch::RunOut runOut) {
        if (runOut == TimeOutWatch::RunOut::none) return;
        consoleWarning("The game server did not answer in time: the connection is closed");
        closeConnection(connection, std::nullopt, runOut == TimeOutWatch::RunOut::connectionFailed);
    }

    // Main thread: the outcome of the opener thread.
    void doStreamOpen(const std::shared_ptr<Connection>& connection) {
        {
            std::lock_guard guard(lock);
            if (connection != current) return;  // an event for a connection already gone
            connection->opened = true;
        }
        endConnectTimeout(connection);
        spawn([self = shared_from_this(), connection] { self->sendConnect(connection); });
    }

    void streamFailed(const std::shared_ptr<Connection>& connection) {
        {
            std::lock_guard guard(lock);
            if (connection != current) return;  // an event for a connection already gone
        }
        consoleDebug("doCFReadStreamCallback kCFStreamEventEndEncountered");
        closeConnection(connection);
    }

    // Start-up thread: the handshake, then the start-up step.
    void sendConnect(const std::shared_ptr<Connection>& connection) {
        Clock now;
        {
            std::lock_guard guard(lock);
            now = clock;
        }
        const std::int64_t time = now();
        std::uint8_t handshake[9] = {0x09};
        for (int i = 0; i < 8; ++i) handshake[1 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(time) >> (56 - 8 * i));
        connection->setCipher(std::make_shared<const TEA>(TEA::initWithLongkey(time)));
        if (!connection->transport->write(handshake)) {
            closeConnection(connection);
            return;
        }
        readConnect(connection);
    }

    // Status 1, the reader and the writer, then onConnectionOK.
    void readConnect(const std::shared_ptr<Connection>& connection) {
        {
            std::lock_guard guard(lock);
            if (connection != current || status != connecting) return;
            status = connected;
        }
        auto readingThread = [self = shared_from_this(), connection] { self->readMessage(connection); };
        auto writingThread = [self = shared_from_this(), connection] { self->scheduleDequeueWriteLoop(connection); };
        spawn(std::move(readingThread));
        spawn(std::move(writingThread));
        if (auto* l = _messageHandler.load()) l->onConnectionOK();
    }

    // Reads exactly `count` bytes; false when the connection ended first.
    bool readIntoBuffer(Connection& connection, std::uint8_t* into, std::size_t count) {
        std::size_t done = 0;
        while (done < count) {
            if (connection.stopped) return false;
            const auto n = connection.transport->read(std::span(into + done, count - done));
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    void readMessage(const std::shared_ptr<Connection>& connection) {
        while (!connection->stopped && !connection->refusedLength) {
            if (!onReadMessage(connection)) return;
        }
    }

    // Reads and hands on one frame; false when the connection ended.
    bool onReadMessage(const std::shared_ptr<Connection>& connection) {
        const auto frame = tavix::readFrame(
            [&](std::uint8_t* into, std::size_t count) { return readIntoBuffer(*connection, into, count); },
            [&] { return connection->cipher(); });
        got += frame.bodyBytes;
        switch (frame.outcome) {
            case ReceivedFrame::refusedLength:
                connection->refusedLength = true;  // read nothing more
                closeConnection(connection);
                return false;
            case ReceivedFrame::ended:
                closeConnection(connection);
                return false;
            case ReceivedFrame::dropped:
                return true;
            case ReceivedFrame::message:
                break;
        }
        timeOuts.handling(*connection->waits, true);
        try {
            Message message = *frame.received;
            if (auto* l = _messageHandler.load()) l->onMessage(message);
        } catch (const std::exception& failure) {
            consoleWarning("onReadMessage Exception " + exceptionName(failure));
        } catch (...) {
            consoleWarning("onReadMessage Exception unknown");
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

    // Writes the current item's bytes, whole; a failed write closes the connection (false).
    bool doSendBytes(const std::shared_ptr<Connection>& connection) {
        auto& write = *connection->theCurrentWrite;
        auto* packet = std::get_if<WritePacket>(&write.item);
        if (!connection->transport->write(packet ? std::span<const std::uint8_t>(packet->buffer) : std::span<const std::uint8_t>(write.frame))) {
            closeConnection(connection);
            return false;
        }
        if (packet) packet->bytesDone = static_cast<std::uint16_t>(packet->buffer.size());
        completeCurrentWrite(*connection);
        return true;
    }

    // The current item is written: a whole frame counts in countOfSentSize (raw bytes do not).
    void completeCurrentWrite(Connection& connection) {
        sent += static_cast<std::int64_t>(connection.theCurrentWrite->frame.size());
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
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard guard(shared_->lock);
        connection = shared_->current;
    }
    shared_->closeConnection(connection);
}

MobileClient& MobileClient::getInstance() {
    static MobileClient* instance = new MobileClient();  // lives until the program ends
    return *instance;
}

bool MobileClient::isConnected() const { return areStreamsConnected(); }

bool MobileClient::areStreamsConnected() const {
    std::lock_guard guard(shared_->lock);
    return shared_->current && shared_->current->opened;
}

bool MobileClient::isDisconnected() const {
    std::lock_guard guard(shared_->lock);
    return !shared_->current;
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
    {
        std::lock_guard guard(s.lock);
        if (s.current) return true;  // one exists or is being made
        s.sent = 0;
        s.got = 0;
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
        connection->transport = s.factory ? s.factory() : nullptr;
        if (!connection->transport) {
            connection.reset();
        } else {
            connection->openingStarted = true;
            connection->waits = s.timeOuts.connectionOpened();  // connecting, up to the server's first answer
            s.current = connection;
        }
    }
    if (!connection) {
        if (error) *error = "The connection's streams could not be made";
        s.report(&IMessageListener::onConnectionFail);
        return false;
    }
    if (timeout >= 0) s.startConnectTimeout(connection, timeout);
    s.spawn([self = shared_, connection] { self->watch(connection); });
    s.spawn([weak = std::weak_ptr<Shared>(shared_), connection, host, port] {
        const bool opened = connection->transport->open(host, port);
        MainQueue::post([weak, connection, opened] {
            if (auto self = weak.lock()) opened ? self->doStreamOpen(connection) : self->streamFailed(connection);
        });
    });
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

void MobileClient::scheduleDequeueWrite() { shared_->queueChanged.notify_all(); }

void MobileClient::close() { closeCurrent(std::nullopt); }

void MobileClient::cleanNetwork() { close(); }

void MobileClient::setKey(std::int64_t value) {
    if (auto connection = shared_->currentConnection()) connection->setCipher(std::make_shared<const TEA>(TEA::initWithLongkey(value)));
}

void MobileClient::closeCurrent(std::optional<std::int32_t> newStatus) {
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard guard(shared_->lock);
        connection = shared_->current;
    }
    shared_->closeConnection(connection, newStatus);
}

void MobileClient::closeWithError() { close(); }

void MobileClient::disconnect() {
    consoleDebug("Disconnects immediately. Any pending reads or writes are dropped.");
    closeCurrent(closingOnRequest);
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
std::size_t MobileClient::playerWaits() const { return shared_->timeOuts.playerWaits(); }

void MobileClient::messageHandled() {
    if (auto connection = shared_->currentConnection()) shared_->timeOuts.messageHandled(*connection->waits);
}

void MobileClient::setAnswerTimeout(std::chrono::milliseconds timeout) { shared_->timeOuts.setTimeout(timeout); }
void MobileClient::setWatchClock(std::shared_ptr<const WatchClock> clock) { shared_->timeOuts.setClock(std::move(clock)); }

std::int32_t MobileClient::connectStatus() const { return shared_->status; }
std::int64_t MobileClient::countOfSentSize() const { return shared_->sent; }
std::int64_t MobileClient::countOfGetSize() const { return shared_->got; }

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

}  // namespace tavix
