// The real connection fed the fuzz bytes as the server's stream: an in-memory transport hands
// them to MobileClient in pieces of the sizes the input chooses. The reader, the dispatcher and
// every handler run behind it as in the game, the fuzz thread draining the companions as the
// main thread, with one screen that answers every callback (also in the social, workshop and
// trade slots) and takes the notices, so that companions run to their end.
//
// One connection serves input after input: the transport holds the reader when an input's
// bytes are used up, and the next input goes on from there. An input whose stream stops inside
// a frame (or at a length the cutter refuses) ends its connection, as a server closing would;
// the next input opens another. Several messages per input: state carries from one to the
// next. Records are reset per input, and the current room and table are those the input's
// first message naming a table names, so that the companions that check them run.
#include "AnsweringState.h"
#include "FuzzRoot.h"
#include "handlers/GlobalLogicHandler.h"
#include "net/GlobalMessageHandler.h"
#include "net/GlobalService.h"
#include "net/MobileClient.h"
#include "platform/foundation/MainQueue.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

using namespace tavix;
using platform::MainQueue;

namespace {

// The server's side of one connection: the bytes of the current input, handed over in order.
// A read past them waits for the next input (and says so), or ends the stream when the input
// says the connection ends with it. Every write is taken.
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
        const std::size_t count = std::min({into.size(), piece.chunk, piece.bytes.size() - at_});
        std::copy_n(piece.bytes.begin() + static_cast<std::ptrdiff_t>(at_), count, into.begin());
        at_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }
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
};

class FeedTransport final : public Transport {
public:
    explicit FeedTransport(std::shared_ptr<Feed> feed) : feed_(std::move(feed)) {}
    bool open(const std::string&, std::uint16_t) override { return true; }
    std::ptrdiff_t read(std::span<std::uint8_t> into) override { return feed_->read(into); }
    bool write(std::span<const std::uint8_t>) override { return true; }
    void interrupt() override { feed_->interrupt(); }

private:
    std::shared_ptr<Feed> feed_;
};

fuzz::AnsweringScreen* screen = nullptr;
std::shared_ptr<Feed> feed;  // the current connection's
MobileClient* client = nullptr;

constexpr auto kSafety = std::chrono::minutes(1);  // a stuck connection is a finding, not a wait

// Drains the companions until the reader waits for more or the connection has ended (its
// threads gone).
void playOut() {
    if (!MainQueue::drainUntil([] { return feed->waiting() || client->isDisconnected(); },
                               std::chrono::steady_clock::now() + kSafety))
        std::abort();
    while (MainQueue::drain() > 0) {
    }
    if (client->isDisconnected() && !client->waitForThreads(kSafety)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz::FuzzRoot fuzzRoot("connection");
    MainQueue::bindToCurrentThread();
    GlobalLogicHandler::install();
    screen = &fuzz::installAnsweringScreen();
    client = new MobileClient([] { return std::make_unique<FeedTransport>(feed); });  // lives to the end
    client->setHandshakeClock([] { return fuzz::handshakeTime; });
    client->setAnswerTimeout(std::chrono::hours(24 * 365));  // no wait runs out during a run
    client->setHandler(&GlobalMessageHandler::getInstance());
    GlobalService::getInstance().setSession(client);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TEA cipher(fuzz::handshakeTime);
    auto pieces = fuzz::connectionStream(std::span<const std::uint8_t>(data, size), cipher);
    if (pieces.empty()) return 0;

    fuzz::answerAt(*screen, fuzz::tableOfStream(pieces));
    const bool ends = !fuzz::endsBetweenFrames(pieces);
    if (client->isDisconnected()) {
        feed = std::make_shared<Feed>();
        feed->give(std::move(pieces), ends);
        client->connectToHost("fuzz", 1);
    } else {
        feed->give(std::move(pieces), ends);
    }
    playOut();
    fuzz::resetRecords();
    return 0;
}
