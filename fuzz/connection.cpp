// The real connection fed the fuzz bytes as the server's stream: an in-memory transport hands
// them to MobileClient in pieces of the sizes the input chooses. The reader, the dispatcher and
// every handler run behind it as in the game, the fuzz thread draining the companions as the
// main thread, with one screen that answers every callback (also in the social, workshop and
// trade slots) and takes the notices, so that companions run to their end.
//
// One connection serves input after input: the transport holds the reader when an input's
// bytes are used up, and the next input goes on from there. An input ends its connection only
// when it says so: its last record is raw bytes under the tag 0xF7 and its stream stops inside
// a frame or at a length the cutter refuses, as a server closing would; the next input opens
// another. Other raw bytes that break the stream's framing are left out, so that the input's
// messages still arrive (a reconnect starts and joins five threads, about 8 ms under the
// sanitizer, and a record read from shifted bytes is raw one time in sixteen; 0xFF, which the
// mutations' filler bytes often are, would end one input in twenty). Several messages per input:
// state carries from one to the next. Records are reset per input, and the current room and
// table are those the input's first message naming a table names, so that the companions that
// check them run.
//
// An input ends only once nothing is in flight between the threads: the reader waits for more
// (or the connection's threads are gone), the connection's start-up has told the listener, and
// the writer has written every request queued since the connect.
#include "AnsweringState.h"
#include "FuzzRoot.h"
#include "handlers/GlobalLogicHandler.h"
#include "net/GlobalMessageHandler.h"
#include "net/GlobalService.h"
#include "net/IMessageListener.h"
#include "net/MobileClient.h"
#include "platform/foundation/MainQueue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sched.h>

using namespace tavix;
using platform::MainQueue;

namespace {

// The server's side of one connection: the bytes of the current input, handed over in order.
// A read past them waits for the next input (and says so), or ends the stream when the input
// says the connection ends with it. Every write is taken and counted.
class Feed {
public:
    void give(std::vector<fuzz::StreamPiece> pieces, bool endsWithThem) {
        {
            std::lock_guard guard(mutex_);
            pieces_ = std::move(pieces);
            piece_ = 0;
            at_ = 0;
            ends_ = endsWithThem;
            waiting_ = false;
        }
        changed_.notify_all();
    }
    // Main thread, once the reader has used up the input's bytes (or the connection ended):
    // the input's pieces go with it, so that what an input allocates it also frees.
    void release() {
        std::lock_guard guard(mutex_);
        std::vector<fuzz::StreamPiece>().swap(pieces_);
        piece_ = 0;
        at_ = 0;
    }
    // The reader has used up the input's bytes and waits for more.
    bool waiting() {
        std::lock_guard guard(mutex_);
        return waiting_;
    }
    std::ptrdiff_t read(std::span<std::uint8_t> into) {
        std::unique_lock guard(mutex_);
        for (;;) {
            if (interrupted_) return -1;
            while (piece_ < pieces_.size() && at_ >= pieces_[piece_].bytes.size()) ++piece_, at_ = 0;
            if (piece_ < pieces_.size()) break;
            if (ends_) return 0;
            if (!waiting_) {
                waiting_ = true;
                guard.unlock();
                MainQueue::wake();  // the fuzz thread's drainUntil asks again
                guard.lock();
                continue;
            }
            changed_.wait(guard);
        }
        const auto& piece = pieces_[piece_];
        const std::size_t count = std::min(std::min(into.size(), piece.chunk), piece.bytes.size() - at_);
        std::memcpy(into.data(), piece.bytes.data() + at_, count);
        at_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }
    // The writer's side: the handshake first, then one whole frame a call.
    void wrote(std::size_t bytes) {
        if (!handshakeWritten_.exchange(true)) return;
        framesWritten_.fetch_add(1);
        frameBytesWritten_.fetch_add(static_cast<std::int64_t>(bytes));
        MainQueue::wake();  // the fuzz thread may wait for this write
    }
    std::uint64_t framesWritten() const { return framesWritten_.load(); }
    std::int64_t frameBytesWritten() const { return frameBytesWritten_.load(); }
    void interrupt() {
        {
            std::lock_guard guard(mutex_);
            interrupted_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<fuzz::StreamPiece> pieces_;
    std::size_t piece_ = 0;
    std::size_t at_ = 0;
    bool ends_ = false;
    bool waiting_ = false;
    bool interrupted_ = false;
    std::atomic<bool> handshakeWritten_{false};
    std::atomic<std::uint64_t> framesWritten_{0};
    std::atomic<std::int64_t> frameBytesWritten_{0};
};

class FeedTransport final : public Transport {
public:
    explicit FeedTransport(std::shared_ptr<Feed> feed) : feed_(std::move(feed)) {}
    bool open(const std::string&, std::uint16_t) override { return true; }
    std::ptrdiff_t read(std::span<std::uint8_t> into) override { return feed_->read(into); }
    bool write(std::span<const std::uint8_t> bytes) override {
        feed_->wrote(bytes.size());
        return true;
    }
    void interrupt() noexcept override { feed_->interrupt(); }

private:
    std::shared_ptr<Feed> feed_;
};

// The listener the client tells, passing everything on to the game's own; it notes when the
// connection's start-up has told it (the client information request is queued by then).
class StartUpListener final : public IMessageListener {
public:
    void onConnectionOK() override {
        GlobalMessageHandler::getInstance().onConnectionOK();
        toldStartUp_ = true;
        MainQueue::wake();
    }
    void onConnectionFail() override { GlobalMessageHandler::getInstance().onConnectionFail(); }
    void onDisconnected() override { GlobalMessageHandler::getInstance().onDisconnected(); }
    void onMessage(Message& message) override { GlobalMessageHandler::getInstance().onMessage(message); }

    void connecting() { toldStartUp_ = false; }
    bool toldStartUp() const { return toldStartUp_; }

private:
    std::atomic<bool> toldStartUp_{false};
};

// The session the game's requests go through: the client, counting what is queued for its writer.
class CountingSession final : public IMobileClient {
public:
    explicit CountingSession(MobileClient& client) : client_(client) {}
    bool isConnected() const override { return client_.isConnected(); }
    void setHandler(IMessageListener* listener) override { client_.setHandler(listener); }
    bool connectToHost(const std::string& host, std::uint16_t port) override { return client_.connectToHost(host, port); }
    void sendMessage(Message message) override {
        queued_.fetch_add(1);
        client_.sendMessage(std::move(message));
    }
    void close() override { client_.close(); }
    void manualDisconnect() override { client_.manualDisconnect(); }
    void awaitAnswer() override { client_.awaitAnswer(); }
    std::uint64_t answerAwaited() const override { return client_.answerAwaited(); }
    void answerArrived(std::uint64_t wait) override { client_.answerArrived(wait); }
    void loginAccepted() override { client_.loginAccepted(); }
    std::uint64_t beginPlayerWait(PlayerWait kind) override { return client_.beginPlayerWait(kind); }
    void endPlayerWait(std::uint64_t wait) override { client_.endPlayerWait(wait); }
    void messageHandled() override { client_.messageHandled(); }

    // Requests queued since the last connect (a connect drops what an earlier connection left).
    void connecting() { queued_ = 0; }
    std::uint64_t queued() const { return queued_.load(); }

private:
    MobileClient& client_;
    std::atomic<std::uint64_t> queued_{0};
};

fuzz::AnsweringScreen* screen = nullptr;
std::shared_ptr<Feed> feed;  // the current connection's
MobileClient* client = nullptr;
StartUpListener* listener = nullptr;
CountingSession* session = nullptr;

constexpr std::uint8_t endsConnectionTag = 0xF7;  // raw bytes that may end the connection, when last
constexpr auto kSafety = std::chrono::minutes(1);  // a stuck connection is a finding, not a wait

// Nothing is in flight: the connection's threads are gone, or its start-up has told the
// listener, the reader waits for the next input and the writer has written (and counted) every
// request queued since the connect.
bool settled() {
    if (client->isDisconnected()) return true;
    return listener->toldStartUp() && feed->waiting() && feed->framesWritten() == session->queued() &&
           feed->frameBytesWritten() == client->countOfSentSize();
}

// Drains the companions until nothing is in flight; a companion run meanwhile may have sent a
// request, so it asks again until a drain runs none. A connection that ended is joined. The
// writer counts a frame as sent just after the transport took it, with nobody woken, so the
// question is asked again each millisecond besides each wake-up.
void playOut() {
    const auto until = std::chrono::steady_clock::now() + kSafety;
    do {
        while (!MainQueue::drainUntil([] { return settled(); },
                                      std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(1))))
            if (std::chrono::steady_clock::now() >= until) std::abort();
    } while (MainQueue::drain() > 0);
    if (client->isDisconnected() && !client->waitForThreads(kSafety)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A batch job: a thread woken (the fuzz thread by a handed-over companion) waits until the
    // running one (the reader) blocks instead of taking over the core at once, so that on a
    // shared core the companions of an input run together rather than one switch each. Order
    // is unchanged (the main queue's); the connection's threads inherit it.
    const sched_param batch{};
    sched_setscheduler(0, SCHED_BATCH, &batch);
    static fuzz::FuzzRoot fuzzRoot("connection");
    MainQueue::bindToCurrentThread();
    GlobalLogicHandler::install();
    screen = &fuzz::installAnsweringScreen();
    // All live to the end.
    client = new MobileClient([] { return std::make_unique<FeedTransport>(feed); });
    listener = new StartUpListener;
    session = new CountingSession(*client);
    client->setHandshakeClock([] { return fuzz::handshakeTime; });
    client->setAnswerTimeout(std::chrono::hours(24 * 365));  // no wait runs out during a run
    client->setHandler(listener);
    GlobalService::getInstance().setSession(session);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TEA cipher(fuzz::handshakeTime);
    auto pieces = fuzz::connectionStream(std::span<const std::uint8_t>(data, size), cipher);
    if (pieces.empty()) return 0;

    // Whether the stream ends with the input: when it breaks the framing and says so; when it
    // breaks it without saying so, its raw pieces are left out (the messages are whole frames).
    bool ends = !fuzz::endsBetweenFrames(pieces);
    if (ends && pieces.back().tag != endsConnectionTag) {
        std::erase_if(pieces, [](const fuzz::StreamPiece& piece) { return !piece.message; });
        ends = false;
    }
    fuzz::answerAt(*screen, fuzz::tableOfStream(pieces));
    if (client->isDisconnected()) {
        feed = std::make_shared<Feed>();
        feed->give(std::move(pieces), ends);
        listener->connecting();
        session->connecting();
        client->connectToHost("fuzz", 1);
    } else {
        feed->give(std::move(pieces), ends);
    }
    playOut();
    feed->release();
    fuzz::resetRecords();
    return 0;
}
