/*
 * Joins a blocking transport to clients that are told of events on a run loop. Two half streams
 * share one core, which owns the transport, connects it once for both and interrupts it when
 * either half closes. Each half keeps an atomic status that a call leaves and re-enters by
 * compare-and-swap, so a close during a blocked call wins. Results are queued as events under the
 * half's mutex, and signalling its source brings them to the client on the loop's thread. The
 * source must exist before a half is opened, since any report signals it.
 */
#include "net/StreamPair.h"

#include "net/ExceptionName.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace tavix {

// The transport and its one connect, shared by the two halves and the connecting thread.
struct StreamCore : std::enable_shared_from_this<StreamCore> {
    std::unique_ptr<Transport> transport;
    std::string host;
    std::uint16_t port = 0;
    SocketStream::ThreadStarter startThread;

    enum class Connect { notStarted, connecting, opened, failed };
    std::mutex mutex;  // guards the three below
    Connect connect = Connect::notStarted;
    // Weak, because each half owns the core: strong pointers back would form a cycle and none of
    // the three would be freed.
    std::weak_ptr<SocketStream> readHalf, writeHalf;
    std::atomic<bool> closed{false};

    // A half asks to open: the first starts the connect; a later one learns how it went.
    void open(SocketStream& half) {
        Connect state;
        {
            std::lock_guard guard(mutex);
            state = connect;
            // Read and changed under one lock, so two halves opening together cannot both see
            // notStarted and connect twice.
            if (state == Connect::notStarted) connect = Connect::connecting;
        }
        // Acts on the copy after the lock is released: a starter that runs its body at once would
        // enter connectNow, which takes the same mutex.
        if (state == Connect::notStarted) {
            // The thread's own reference keeps core and transport alive even if both halves are
            // dropped while the connect blocks.
            startThread([self = shared_from_this()] { self->connectNow(); });
        } else if (state != Connect::connecting) {
            half.connected(state == Connect::opened);
        }
    }

    void connectNow() {
        bool opened = false;
        try {
            // A pair closed before the thread got here never touches the network and counts as a
            // failed connect.
            opened = !closed && transport->open(host, port);
        } catch (...) {  // the connect failed
            platform::consoleWarning("openStreamsAndReturnError Exception " + currentExceptionName());
        }
        std::shared_ptr<SocketStream> halves[2];
        {
            std::lock_guard guard(mutex);
            connect = opened ? Connect::opened : Connect::failed;
            halves[0] = readHalf.lock();
            halves[1] = writeHalf.lock();
        }
        // A half that was never opened ignores this, as its status is not opening; its later
        // open() finds the stored result instead. A half told by both routes reports only once,
        // for the same reason.
        for (const auto& half : halves)
            if (half) half->connected(opened);
    }

    void close() {
        if (!closed.exchange(true)) transport->interrupt();  // every blocked and later call fails
    }
};

SocketStream::SocketStream(std::shared_ptr<StreamCore> core, bool isRead) : core_(std::move(core)), isRead_(isRead) {}

// Separate from the constructor because weak_from_this() is empty until a shared_ptr owns the
// object. The weak capture keeps the half from owning itself through its source.
void SocketStream::makeSource() {
    source_ = std::make_shared<platform::RunLoop::Source>([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->deliver();
    });
}

Transport& SocketStream::transport() const { return *core_->transport; }

bool SocketStream::moveStatus(StreamStatus from, StreamStatus to) { return status_.compare_exchange_strong(from, to); }

void SocketStream::setClient(std::uint8_t events, Client client) {
    std::lock_guard guard(mutex_);
    // A zero mask makes report() queue nothing while there is no client. Swapping one client for
    // another keeps the pending events, which then go to the new one.
    events_ = client ? events : 0;
    client_ = std::move(client);
    if (!client_) pending_.clear();
}

void SocketStream::scheduleInRunLoop(platform::RunLoop& loop, const std::string& mode) { loop.addSource(source_, mode); }

void SocketStream::unscheduleFromRunLoop(platform::RunLoop& loop, const std::string& mode) { loop.removeSource(source_, mode); }

bool SocketStream::open() {
    // The status must be opening before the core is asked, because the core may answer within the
    // call and connected() accepts no other status.
    if (!moveStatus(StreamStatus::notOpen, StreamStatus::opening)) return false;
    core_->open(*this);
    return true;
}

void SocketStream::connected(bool opened) {
    if (!moveStatus(StreamStatus::opening, opened ? StreamStatus::open : StreamStatus::error)) return;  // closed meanwhile
    report(opened ? StreamEvent::opened : StreamEvent::error);
    if (opened && !isRead_) report(StreamEvent::spaceAvailable);  // a new connection takes bytes at once
}

void SocketStream::close() {
    // The status changes before the queue is cleared: a report that takes the mutex later sees
    // closed, and one that took it earlier has its event cleared.
    if (status_.exchange(StreamStatus::closed) == StreamStatus::closed) return;
    {
        std::lock_guard guard(mutex_);
        pending_.clear();
    }
    core_->close();
}

void SocketStream::report(StreamEvent event) {
    {
        std::lock_guard guard(mutex_);
        if (status_ == StreamStatus::closed || (events_ & static_cast<std::uint8_t>(event)) == 0) return;
        const bool repeats = event == StreamEvent::bytesAvailable || event == StreamEvent::spaceAvailable;
        if (repeats && std::find(pending_.begin(), pending_.end(), event) != pending_.end()) return;  // told once
        pending_.push_back(event);
    }
    source_->signal();
}

// Empties the queue, as one signal may stand for several events. The client is copied and called
// without the lock, so it may itself call setClient() or close(); after a close the loop stops.
void SocketStream::deliver() {
    for (;;) {
        StreamEvent event;
        Client client;
        {
            std::lock_guard guard(mutex_);
            if (pending_.empty() || status_ == StreamStatus::closed) return;
            event = pending_.front();
            pending_.pop_front();
            client = client_;
        }
        if (client) client(event);
    }
}

std::ptrdiff_t ReadStream::receive(std::span<std::uint8_t> into) {
    if (!moveStatus(StreamStatus::open, StreamStatus::reading)) return status() == StreamStatus::atEnd ? 0 : -1;
    const std::ptrdiff_t count = transport().read(into);
    if (count > 0) {
        const auto ago = transport().secondsSinceLastArrival();
        // Forgets the earlier read's time first, so a transport that cannot tell leaves none. An
        // answer of 0.25 gives a moment 250 ms before now.
        lastArrival_.reset();
        if (ago && *ago >= 0)
            lastArrival_ = std::chrono::steady_clock::now() -
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(*ago));
    }
    const StreamStatus after = count > 0 ? StreamStatus::open : count == 0 ? StreamStatus::atEnd : StreamStatus::error;
    if (!moveStatus(StreamStatus::reading, after)) return -1;  // closed meanwhile
    // Set only after the status change succeeded, so a read broken off by our own close does not
    // count as a connection error.
    if (after == StreamStatus::error) error_ = true;
    report(count > 0 ? StreamEvent::bytesAvailable : count == 0 ? StreamEvent::end : StreamEvent::error);
    return count;
}

bool ReadStream::waitForBytes() {
    if (buffered_ > 0) return true;
    buffer_.resize(bufferBytes);
    const std::ptrdiff_t count = receive(buffer_);
    if (count <= 0) return false;
    taken_ = 0;
    buffered_ = static_cast<std::size_t>(count);
    return true;
}

std::ptrdiff_t ReadStream::read(std::span<std::uint8_t> into) {
    if (into.empty()) return 0;
    if (buffered_ == 0) {
        // Reached only with an empty buffer, so bytes received earlier are never overtaken.
        if (into.size() >= bufferBytes) return receive(into);  // a big read needs no copy
        if (!waitForBytes()) return status() == StreamStatus::atEnd ? 0 : -1;
    }
    // May return less than asked: with 100 bytes buffered, a read of 40 leaves 60, and a following
    // read of 200 returns those 60 without waiting for more.
    const std::size_t count = std::min(into.size(), buffered_.load());
    std::memcpy(into.data(), buffer_.data() + taken_, count);
    taken_ += count;
    buffered_ -= count;
    return static_cast<std::ptrdiff_t>(count);
}

std::ptrdiff_t WriteStream::write(std::span<const std::uint8_t> bytes) {
    // Also refuses a second write while one is under way, since the status is then writing.
    if (!moveStatus(StreamStatus::open, StreamStatus::writing)) return -1;
    const bool written = transport().write(bytes);
    if (!moveStatus(StreamStatus::writing, written ? StreamStatus::open : StreamStatus::error)) return -1;  // closed meanwhile
    report(written ? StreamEvent::spaceAvailable : StreamEvent::error);
    return written ? static_cast<std::ptrdiff_t>(bytes.size()) : -1;
}

StreamPair createStreamPairToHost(std::unique_ptr<Transport> transport, std::string host, std::uint16_t port,
                                  SocketStream::ThreadStarter startThread) {
    if (!transport) return {};
    auto core = std::make_shared<StreamCore>();
    core->transport = std::move(transport);
    core->host = std::move(host);
    core->port = port;
    core->startThread = startThread ? std::move(startThread)
                                    : SocketStream::ThreadStarter([](std::function<void()> body) { std::thread(std::move(body)).detach(); });
    StreamPair pair{std::make_shared<ReadStream>(core), std::make_shared<WriteStream>(core)};
    pair.readStream->makeSource();
    pair.writeStream->makeSource();
    core->readHalf = pair.readStream;
    core->writeHalf = pair.writeStream;
    return pair;
}

}  // namespace tavix
