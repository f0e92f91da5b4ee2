/*
 * Drives a read stream and a write stream over one in-memory transport and checks the results,
 * statuses and events their client sees. PairUnderTest gives the transport to
 * createStreamPairToHost but keeps a raw pointer to it, so a test can act as the peer by sending
 * bytes, ending the connection or looking at what was written. Both streams report into one list
 * of names, which makes the order between the two sides checkable. Events arrive when the loop is
 * run by hand, so a test acts first, then calls run() and compares the events gathered since the
 * last run.
 */
#include "net/StreamPair.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A transport whose peer is the test: what the peer sends waits to be read, what the stream
// writes is kept, and the peer can end the connection.
class PeerTransport final : public Transport {
public:
    explicit PeerTransport(bool opens) : opens_(opens) {}

    // Host and port are ignored: the answer is fixed at construction, so a failing connect needs
    // no network.
    bool open(const std::string&, std::uint16_t) override { return opens_; }
    // Blocks until there are bytes, an end or an interruption. A read takes what is there up to
    // the size of the span: with five bytes queued and room for two it returns 2 and leaves three
    // for the next call.
    std::ptrdiff_t read(std::span<std::uint8_t> into) override {
        std::unique_lock guard(mutex_);
        changed_.wait(guard, [&] { return interrupted_ || ended_ || !incoming_.empty(); });
        // The order of these checks matters: an interruption wins even over queued bytes, while an
        // end gives 0 after the queue has been drained.
        if (interrupted_) return -1;
        if (incoming_.empty()) return 0;
        std::size_t count = 0;
        while (count < into.size() && !incoming_.empty()) {
            into[count++] = incoming_.front();
            incoming_.pop_front();
        }
        return static_cast<std::ptrdiff_t>(count);
    }
    bool write(std::span<const std::uint8_t> bytes) override {
        std::lock_guard guard(mutex_);
        if (interrupted_) return false;
        written_.insert(written_.end(), bytes.begin(), bytes.end());
        return true;
    }
    // The flag is set under the mutex so that a reader about to wait cannot miss it. It is never
    // reset, so later reads give -1 and later writes give false at once.
    void interrupt() noexcept override {
        {
            std::lock_guard guard(mutex_);
            interrupted_ = true;
        }
        changed_.notify_all();
    }

    void send(const Bytes& bytes) {
        {
            std::lock_guard guard(mutex_);
            incoming_.insert(incoming_.end(), bytes.begin(), bytes.end());
        }
        changed_.notify_all();
    }
    // Bytes sent before the end can still be read, and write() goes on accepting, since it looks
    // at the interruption alone.
    void end() {
        {
            std::lock_guard guard(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
    }
    // Returns a copy made under the lock, so the result stays stable while a stream writes more.
    Bytes written() {
        std::lock_guard guard(mutex_);
        return written_;
    }

private:
    const bool opens_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::uint8_t> incoming_;
    Bytes written_;
    bool ended_ = false;
    bool interrupted_ = false;
};

// A pair over the peer, connected at once on the opening thread, its events kept in the order
// they reach the client through a loop run by hand.
struct PairUnderTest {
    explicit PairUnderTest(bool opens = true) {
        auto owned = std::make_unique<PeerTransport>(opens);
        // Taken before the move, which leaves owned null. The pointer owns nothing and holds while
        // the new owner keeps the transport.
        peer = owned.get();
        // The last argument runs the connecting work in place, so tests can check the status
        // straight after open() without waiting for a thread.
        pair = createStreamPairToHost(std::move(owned), "peer", 1, [](std::function<void()> body) { body(); });
        const auto all = StreamEvent::opened | StreamEvent::bytesAvailable | StreamEvent::spaceAvailable |
                         StreamEvent::error | StreamEvent::end;
        // Both callbacks capture this and append to the same list, so the struct must stay where
        // it was built.
        pair.readStream->setClient(all, [this](StreamEvent e) { events.push_back("read " + name(e)); });
        pair.writeStream->setClient(all, [this](StreamEvent e) { events.push_back("write " + name(e)); });
        pair.readStream->scheduleInRunLoop(loop, mode);
        pair.writeStream->scheduleInRunLoop(loop, mode);
    }
    static std::string name(StreamEvent event) {
        switch (event) {
            case StreamEvent::opened: return "opened";
            case StreamEvent::bytesAvailable: return "bytes";
            case StreamEvent::spaceAvailable: return "space";
            case StreamEvent::error: return "error";
            case StreamEvent::end: return "end";
        }
        // Event values combine with |, so one carrying several flags matches no case and shows up
        // as "?" in a failed comparison.
        return "?";
    }
    // Clearing first means each result holds just the events delivered by this run.
    std::vector<std::string> run() {
        events.clear();
        loop.runMode(mode);
        return events;
    }

    const std::string mode = "streams";
    // Declared before pair: members are destroyed in reverse order, so the loop is still there
    // when pair lets go of its streams.
    platform::RunLoop loop;
    PeerTransport* peer = nullptr;
    StreamPair pair;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST(StreamPair, EventsReachTheClientInTheirModeThroughAnOpenAReadAWriteAndTheEnd) {
    PairUnderTest t;
    ASSERT_TRUE(t.pair.readStream->open());
    ASSERT_TRUE(t.pair.writeStream->open());
    EXPECT_FALSE(t.pair.readStream->open()) << "a stream opens once";
    EXPECT_EQ(t.pair.readStream->status(), StreamStatus::open);
    EXPECT_TRUE(t.events.empty()) << "events wait for the loop to run";
    EXPECT_EQ(t.loop.runMode(platform::RunLoop::defaultMode), 0u) << "nor does another mode deliver them";
    EXPECT_EQ(t.run(), (Events{"read opened", "write opened", "write space"}));

    t.peer->send({1, 2, 3, 4, 5});
    Bytes got(2);
    ASSERT_EQ(t.pair.readStream->read(got), 2);
    EXPECT_EQ(got, (Bytes{1, 2}));
    EXPECT_TRUE(t.pair.readStream->hasBytesAvailable()) << "the rest was received with them";
    // Room for eight with three bytes left: the read must return a short count instead of waiting
    // to fill the buffer.
    got.assign(8, 0);
    ASSERT_EQ(t.pair.readStream->read(got), 3);
    EXPECT_FALSE(t.pair.readStream->hasBytesAvailable());
    // The two reads after the send share a single event, and it is delivered although the bytes
    // have been taken by then.
    EXPECT_EQ(t.run(), (Events{"read bytes"}));

    const Bytes frame{9, 8, 7};
    EXPECT_TRUE(t.pair.writeStream->canAcceptBytes());
    ASSERT_EQ(t.pair.writeStream->write(frame), 3);
    EXPECT_EQ(t.peer->written(), frame);
    EXPECT_EQ(t.run(), (Events{"write space"}));

    t.peer->end();
    // Nothing is queued, so the transport answers 0, the mark of an orderly end as opposed to the
    // -1 of a failure. Waiting for bytes must then return false and not block.
    EXPECT_EQ(t.pair.readStream->read(got), 0);
    EXPECT_FALSE(t.pair.readStream->waitForBytes());
    EXPECT_EQ(t.pair.readStream->status(), StreamStatus::atEnd);
    EXPECT_EQ(t.run(), (Events{"read end"}));
}

TEST(StreamPair, AConnectThatFailsIsAnErrorOnBothSides) {
    PairUnderTest t(false);
    // The results of open() are not checked here; the failure is read from the status, from one
    // error event per side with no "opened" before it, and from the -1 of later calls.
    t.pair.readStream->open();
    t.pair.writeStream->open();
    EXPECT_EQ(t.pair.readStream->status(), StreamStatus::error);
    EXPECT_EQ(t.run(), (Events{"read error", "write error"}));
    Bytes got(4);
    EXPECT_EQ(t.pair.readStream->read(got), -1);
    EXPECT_EQ(t.pair.writeStream->write(got), -1);
}

TEST(StreamPair, ClosingEitherSideClosesTheSocketAndTellsNothingMore) {
    PairUnderTest t;
    t.pair.readStream->open();
    t.pair.writeStream->open();
    // Starts at 0, which is what an end would give, so the -1 expected below has to come from the
    // reader. The peer sends nothing, and since an interruption stays set, it does not matter
    // whether the read begins before or after the closing.
    std::ptrdiff_t blockedRead = 0;
    std::thread reader([&] {
        Bytes got(4);
        blockedRead = t.pair.readStream->read(got);
    });
    t.pair.writeStream->close();  // events still queued are dropped with it
    t.pair.readStream->close();
    // Joining before blockedRead is looked at also makes the access to it free of a data race.
    reader.join();
    EXPECT_EQ(blockedRead, -1) << "a read blocked in the socket ends";
    EXPECT_EQ(t.pair.readStream->status(), StreamStatus::closed);
    EXPECT_EQ(t.pair.writeStream->write(Bytes{1}), -1);
    EXPECT_TRUE(t.run().empty());
}

TEST(StreamPair, NoTransportMakesNoPair) {
    const auto pair = createStreamPairToHost(nullptr, "peer", 1, nullptr);
    EXPECT_EQ(pair.readStream, nullptr);
    EXPECT_EQ(pair.writeStream, nullptr);
}

}  // namespace
}  // namespace tavix
