/*
 * Drives MobileClient through its public calls, mostly over loopback sockets to a scripted server,
 * and through two substitute transports where opening has to hang or a call has to fail. Messages
 * reach the listener on the client's reader thread, while the end of a connection is told on the
 * main thread and so only when the test pumps. Time-outs run on a manual clock, which lets a test
 * choose the order of expiry, delivery and closing. The recurring rule is that a connection's end
 * is told once, as a failure or as a loss, and not at all after a manual disconnect.
 */
#include "net/IMessageListener.h"
#include "net/Message.h"
#include "net/MobileClient.h"
#include "net/TEA.h"
#include "net/Transport.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/RunLoop.h"
#include "support/ManualClock.h"
#include "support/Pump.h"
#include "support/ScriptedGameServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tavix {
namespace {

using testing::ManualClock;
using testing::Msg;
using testing::pumpFor;
using testing::pumpUntil;
using testing::ScriptedGameServer;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Records what the connection tells its listener.
class RecordingListener : public IMessageListener {
public:
    // Unlike the two reports below, this one is not checked for the thread it comes on.
    void onConnectionOK() override { ++ok; }
    void onConnectionFail() override {
        EXPECT_TRUE(platform::MainQueue::isMainThread());
        ++fail;
    }
    void onDisconnected() override {
        EXPECT_TRUE(platform::MainQueue::isMainThread());
        ++disconnected;
    }
    // The copy is stored before the action runs, so a message is recorded even if the action
    // throws, and with its cursor untouched. The lock is held throughout: while an action blocks,
    // received() and setOnEach() block too, and a message seen through received() has already had
    // its action finished.
    void onMessage(Message& message) override {
        std::lock_guard guard(mutex);
        messages.push_back(message);
        if (onEach) onEach(message);
    }
    // Returns copies, so a test can move their cursors and iterate while the reader adds more.
    std::vector<Message> received() {
        std::lock_guard guard(mutex);
        return messages;
    }

    void setOnEach(std::function<void(Message&)> action) {  // runs on the reader thread for each message
        std::lock_guard guard(mutex);
        onEach = std::move(action);
    }

    std::atomic<int> ok{0}, fail{0}, disconnected{0};

private:
    // Guards both the stored messages and the action.
    std::mutex mutex;
    std::vector<Message> messages;
    std::function<void(Message&)> onEach;
};

class MobileClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Empties the queue of tasks left by an earlier test. The handler has to be set before any
        // connect, since connectToHost refuses to start without one.
        platform::MainQueue::reset();
        client.setHandler(&listener);
    }
    void TearDown() override {
        // The handler goes first, so this close is not counted. The queue is emptied last, once no
        // client thread is left to post to it.
        client.setHandler(nullptr);
        client.close();
        EXPECT_TRUE(client.waitForThreads(60s));
        platform::MainQueue::reset();
    }

    // Connects and waits until the server has the handshake of this new connection.
    void connect() {
        // A test may connect several times, so progress is measured against the counts at the
        // start; otherwise the previous connection would satisfy the wait at once.
        const int okBefore = listener.ok;
        const int connectionsBefore = server.connections();
        ASSERT_TRUE(client.connectToHost("127.0.0.1", server.port()));
        // The client may report success before the server has read the handshake. Tests that use
        // server.cipher() afterwards need both.
        ASSERT_TRUE(pumpUntil([&] {
            return listener.ok > okBefore && server.connections() > connectionsBefore && server.handshake().has_value();
        }));
    }

    // Waits without draining the main queue until it holds `count` tasks.
    static bool queued(std::size_t count) {
        // Measured in real time, because the manual clock stands still while the test waits.
        const auto deadline = std::chrono::steady_clock::now() + testing::kConditionTimeout;
        return platform::MainQueue::waitForPending(count, deadline);
    }

    ScriptedGameServer server;
    RecordingListener listener;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();  // the time-outs' time moves only when a test moves it
    // Declared after server, listener and clock: it is built from the clock, and being destroyed
    // first it goes before the objects it uses.
    MobileClient client{makeTcpTransport, clock};
    static constexpr auto kTimeOut = MobileClient::defaultAnswerTimeout;
};

TEST_F(MobileClientTest, HandshakeIsNineClearBytesThenAFrameTheServerCanDecipher) {
    // A fixed time makes the handshake predictable: the byte 09 and then these eight bytes,
    // highest first.
    client.setHandshakeClock([] { return std::int64_t{0x0000018C2F3A4B5C}; });
    connect();
    EXPECT_EQ(server.handshake(), (std::array<std::uint8_t, 9>{0x09, 0, 0, 0x01, 0x8C, 0x2F, 0x3A, 0x4B, 0x5C}));
    EXPECT_EQ(client.connectStatus(), MobileClient::connected);
    EXPECT_TRUE(client.isConnected());

    Message request(5);
    request.writeByte(1);
    request.writeByte(2);
    request.writeByte(3);
    client.sendMessage(request);
    ASSERT_TRUE(server.waitForRequests(1));
    const auto got = server.requests().front();
    EXPECT_EQ(got.commandId(), 5);
    EXPECT_EQ(got.data(), (Bytes{1, 2, 3}));
    EXPECT_EQ(server.undecipherableFrames(), 0);
    // 00 00 00 0D, 01, 12 bytes of cipher text
    EXPECT_TRUE(pumpUntil([&] { return client.countOfSentSize() == 4 + 1 + 12; }));
}

TEST_F(MobileClientTest, RequestsQueuedBeforeAConnectionAreNotReplayed) {
    client.sendMessage(Message(77));
    connect();
    client.sendMessage(Message(78));
    ASSERT_TRUE(server.waitForRequests(1));
    // The wait above ends at the first request; the pause gives a replayed 77 time to show up as a
    // second one.
    pumpFor(20ms);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().front().commandId(), 78);
}

TEST_F(MobileClientTest, AFrameSplitIntoManySmallWritesArrivesWhole) {
    connect();
    const auto message = Msg(104).byte(4).i32(7).utf("split").message();
    // The frame is built with the cipher of the finished handshake, so it can only be made after
    // connect().
    const auto frame = ScriptedGameServer::frameFor(*server.cipher(), message.plaintext());
    // One byte at a time, with pauses, makes the reader gather both the length and the body over
    // many reads.
    server.sendRaw(frame, 1, 200us);
    ASSERT_TRUE(pumpUntil([&] { return listener.received().size() == 1; }));
    auto got = listener.received().front();
    EXPECT_EQ(got.commandId(), 104);
    EXPECT_EQ(got.data(), message.data());
}

TEST_F(MobileClientTest, ConcurrentSendersKeepWholeFramesInQueueOrder) {
    connect();
    constexpr int perThread = 200;
    auto sendMany = [&](std::int8_t command) {
        // The text length runs from 0 to 49, so frames differ in size and bytes mixed between two
        // senders would spoil a frame or its length.
        for (int i = 0; i < perThread; ++i) client.sendMessage(Msg(command).i32(i).utf(std::string(i % 50, 'x')));
    };
    std::thread other(sendMany, 2);
    sendMany(1);
    other.join();
    ASSERT_TRUE(server.waitForRequests(2 * perThread));
    EXPECT_EQ(server.undecipherableFrames(), 0);
    // Indexed by command, 1 or 2; slot 0 is unused. The order between the two threads is open, so
    // only each sender's own count is followed.
    int next[3] = {0, 0, 0};
    for (auto request : server.requests()) {
        const int command = request.commandId();
        ASSERT_TRUE(command == 1 || command == 2);
        EXPECT_EQ(request.readInt(), next[command]++);  // each sender's requests in its own order
        // The line above has already moved the counter on: for request 3 it is now 4, and (4 - 1)
        // % 50 gives the 3 letters sent.
        EXPECT_EQ(request.readUTF().size(), static_cast<std::size_t>((next[command] - 1) % 50));
    }
}

TEST_F(MobileClientTest, RequestsWaitWhileTheSocketIsFullAndAllGoOutInOrder) {
    connect();
    // With the server not reading, the socket buffers fill up and the client has to hold back what
    // is left.
    server.pauseReading(true);
    constexpr int count = 12;
    const Bytes payload(200'000, 0x5A);
    for (int i = 0; i < count; ++i) client.sendMessage(Msg(8).i32(i).data(payload));
    pumpFor(30ms);
    EXPECT_LT(server.requests().size(), static_cast<std::size_t>(count));  // 2.4 MB: more than the socket holds
    server.pauseReading(false);
    ASSERT_TRUE(server.waitForRequests(count));
    const auto requests = server.requests();
    for (int i = 0; i < count; ++i) {
        auto request = requests[i];
        EXPECT_EQ(request.readInt(), i);
        EXPECT_EQ(request.readData().size(), payload.size());
    }
    // A full socket is a delay and must not be taken for a lost connection.
    EXPECT_EQ(listener.disconnected, 0);
}

TEST_F(MobileClientTest, FrameLengthsAtAndBeyondTheLimit) {
    struct Case {
        const char* name;
        std::int32_t length;  // L = N + 1
        bool closes;
    };
    // The length counts the byte after it as well as the body, so 2,000,001 stands for a body of
    // 2,000,000 bytes and 2,000,002 for one byte too many.
    const std::vector<Case> cases = {
        {"zero", 0, true},
        {"negative", -5, true},
        {"largest body", 2'000'001, false},
        {"one byte over", 2'000'002, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends with a counted disconnect, so the count starts again here.
        listener.disconnected = 0;
        connect();
        // Four length bytes, highest first, then the byte 1. For 2,000,001, which is 0x1E8481,
        // that gives 00 1E 84 81 01.
        Bytes header = {Bytes::value_type(std::uint32_t(c.length) >> 24), Bytes::value_type(std::uint32_t(c.length) >> 16),
                        Bytes::value_type(std::uint32_t(c.length) >> 8), Bytes::value_type(c.length), 1};
        server.sendRaw(header);
        if (c.closes) {
            // No body has been sent, so the client must have closed on the length alone, without
            // waiting for the bytes it announces.
            ASSERT_TRUE(pumpUntil([&] { return listener.disconnected == 1; }));
            EXPECT_TRUE(server.waitForClientClosed());
        } else {
            // 2,000,000 bytes of garbage are read whole (an even word count: undecipherable, dropped)
            // and the connection stays open for the next frame.
            server.sendRaw(Bytes(2'000'000, 0xAB));
            // This frame shows that the garbage was consumed to the exact byte: one byte more or
            // less and its length would be read from the wrong place.
            server.sendNow(Msg(9).byte(1));
            ASSERT_TRUE(pumpUntil([&] { return !listener.received().empty(); }));
            EXPECT_EQ(listener.received().back().commandId(), 9);
            EXPECT_EQ(listener.disconnected, 0);
            client.close();
            ASSERT_TRUE(pumpUntil([&] { return listener.disconnected == 1; }));
            ASSERT_TRUE(server.waitForClientClosed());
        }
        // Gives a second report time to arrive before the count is checked.
        pumpFor(5ms);
        EXPECT_EQ(listener.disconnected, 1);
    }
}

TEST_F(MobileClientTest, ALengthOneFrameArrivesAsCommandZeroAndBadFramesDoNotStopTheReader) {
    connect();
    ::testing::internal::CaptureStderr();
    // A length of 1 covers only the byte 1 itself. The empty body is still delivered, as command 0
    // without data.
    server.sendRaw(Bytes{0, 0, 0, 1, 1});                       // no body at all
    server.sendRaw(Bytes{0, 0, 0, 11, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});  // 10 bytes: not whole words
    const TEA tea = *server.cipher();
    server.sendRaw(ScriptedGameServer::frameFor(tea, Bytes{}));    // deciphers to nothing: no command byte
    // Set after the first raw frames went out, so command 0 may pass before or after it; the
    // action ignores that command either way.
    listener.setOnEach([](Message& m) {
        if (m.commandId() == 50) m.readLong();                  // a handler reading past the end
        if (m.commandId() == 52) throw 52;                      // and one raising what is no std::exception
    });
    server.sendNow(Msg(50).byte(1));
    server.sendNow(Msg(52));
    server.sendNow(Msg(51).utf("next"));
    // Six frames were sent but four messages arrive: of the three raw ones only the first is
    // delivered, the other two are dropped.
    ASSERT_TRUE(pumpUntil([&] { return listener.received().size() == 4; }));
    // Frames are handled in order, so once 51 has arrived the failures of 50 and 52 are already on
    // the console and the capture can end.
    const std::string said = ::testing::internal::GetCapturedStderr();
    const auto got = listener.received();
    EXPECT_EQ(got[0].commandId(), 0);
    EXPECT_TRUE(got[0].data().empty());
    EXPECT_EQ(got[1].commandId(), 50);
    EXPECT_EQ(got[2].commandId(), 52);
    EXPECT_EQ(got[3].commandId(), 51);
    EXPECT_EQ(listener.disconnected, 0);
    EXPECT_TRUE(client.isConnected());
    // A standard exception is named by its type, while the thrown int can only be called unknown.
    EXPECT_NE(said.find("onReadMessage Exception tavix::MessageRangeError\n"), std::string::npos) << said;
    EXPECT_NE(said.find("onReadMessage Exception unknown\n"), std::string::npos) << said;
}

TEST_F(MobileClientTest, PeerClosingMidFrameReportsOneDisconnect) {
    connect();
    // Length 40 announces 39 body bytes after the byte 1, but only two come before the server
    // closes.
    server.sendRaw(Bytes{0, 0, 0, 40, 1, 9, 9});
    server.closeNow();
    ASSERT_TRUE(pumpUntil([&] { return listener.disconnected == 1; }));
    pumpFor(20ms);
    EXPECT_EQ(listener.disconnected, 1);
    EXPECT_EQ(listener.fail, 0);
    EXPECT_TRUE(listener.received().empty());
    EXPECT_TRUE(client.isDisconnected());
}

TEST_F(MobileClientTest, SimultaneousCloseFromTwoThreadsReportsOnce) {
    // The clash of the two closes depends on timing, so it is tried many times.
    for (int round = 0; round < 20; ++round) {
        listener.disconnected = 0;
        connect();
        std::thread other([&] { client.close(); });
        client.close();
        other.join();
        // Waits for at least one: if two reports arrived in one pump, a wait for exactly one would
        // run to its time-out instead of failing at the check below.
        ASSERT_TRUE(pumpUntil([&] { return listener.disconnected >= 1; }));
        ASSERT_TRUE(server.waitForClientClosed());
        pumpFor(2ms);  // nothing more arrives
        EXPECT_EQ(listener.disconnected, 1) << round;
    }
}

TEST_F(MobileClientTest, ManualDisconnectTellsNobodyAndTheNextConnectStartsAfresh) {
    connect();
    client.manualDisconnect();
    // This state differs from that of a lost connection, and nothing is told to the listener.
    EXPECT_EQ(client.connectStatus(), MobileClient::closedByUser);
    ASSERT_TRUE(server.waitForClientClosed());
    client.sendMessage(Message(33));  // dropped: queued while no connection is open
    pumpFor(20ms);
    EXPECT_EQ(listener.disconnected, 0);
    EXPECT_EQ(listener.fail, 0);

    // A true result means only that the attempt has started; its outcome comes later through the
    // listener.
    ASSERT_TRUE(client.connectToHost("127.0.0.1", server.port()));
    EXPECT_EQ(client.connectStatus(), MobileClient::connecting);
    EXPECT_TRUE(client.connectToHost("127.0.0.1", server.port()));  // a second call while opening: no second one
    // The first connect() made ok 1 and this attempt makes it 2. Together with the two server
    // connections checked at the end, this shows that the repeated call opened nothing.
    ASSERT_TRUE(pumpUntil([&] { return listener.ok == 2; }));
    client.sendMessage(Message(34));
    ASSERT_TRUE(server.waitForRequests(1));
    // The first request received is 34, so 33 was not kept for the new connection.
    EXPECT_EQ(server.requests().front().commandId(), 34);
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(MobileClientTest, AConnectionThatCannotBeMadeReportsFailureOnce) {
    std::uint16_t closedPort;
    {
        // Borrows a port from a server that ends with this block, so nothing listens there
        // afterwards.
        ScriptedGameServer gone;
        closedPort = gone.port();
    }
    // A closed port, and no server address yet (the address file has not been read).
    const std::vector<std::pair<std::string, std::uint16_t>> targets = {{"127.0.0.1", closedPort}, {"", 0}};
    for (const auto& [host, port] : targets) {
        listener.fail = 0;
        // Even a hopeless target is accepted here; the failure is told later on the main thread.
        ASSERT_TRUE(client.connectToHost(host, port));
        ASSERT_TRUE(pumpUntil([&] { return listener.fail == 1; })) << host;
        pumpFor(10ms);
        EXPECT_EQ(listener.fail, 1);
        EXPECT_EQ(listener.ok, 0);
        EXPECT_TRUE(client.isDisconnected());
    }
}

TEST_F(MobileClientTest, AReaderWaitingForTheMainThreadDoesNotBlockClosing) {
    connect();
    std::atomic<bool> readerWaiting{false};
    std::atomic<bool> handedOver{false};
    listener.setOnEach([&](Message&) {
        // Set before the task is posted, so a queued task implies that the flag is already true.
        readerWaiting = true;
        platform::MainQueue::postAndWait([&] { handedOver = true; });
    });
    server.sendNow(Msg(12));
    // The main queue is not drained meanwhile, so the reader stays in its wait.
    ASSERT_TRUE(queued(1));
    ASSERT_TRUE(readerWaiting);
    // Closing must not wait for the reader to end: the reader waits for the main thread, which is
    // inside this call, and neither would go on.
    client.close();  // from the main thread while the reader waits for it
    // Only this pumping runs the reader's task and delivers the report of the close.
    ASSERT_TRUE(pumpUntil([&] { return listener.disconnected == 1 && handedOver; }));
}

TEST_F(MobileClientTest, AServerThatSaysNothingFailsTheConnectionAfterTheTimeOut) {
    // It accepts the connection and takes the handshake, then never answers.
    connect();
    // Stops one millisecond short of the limit, so that the next step of 1 ms lands exactly on it.
    clock->advance(kTimeOut - 1ms);
    ASSERT_TRUE(clock->settled());
    pumpFor(5ms);
    EXPECT_TRUE(client.isConnected()) << "a millisecond early";
    clock->advance(1ms);
    // Success had already been reported, yet until the server's first answer the end still counts
    // as a failure.
    ASSERT_TRUE(pumpUntil([&] { return listener.fail == 1; }));
    EXPECT_EQ(listener.disconnected, 0) << "reported as a failed connection, not a lost one";
    EXPECT_TRUE(client.isDisconnected());
    EXPECT_TRUE(server.waitForClientClosed());

    // Connected and answered, then an awaited answer that never comes.
    connect();
    // Connecting began this wait by itself. Passing back its number ends it, and 0 then means that
    // nothing is awaited.
    client.answerArrived(client.answerAwaited());
    EXPECT_EQ(client.answerAwaited(), 0u);
    client.awaitAnswer();
    // The new wait began at the clock's present time, so it needs the whole time-out again.
    clock->advance(kTimeOut);
    ASSERT_TRUE(pumpUntil([&] { return listener.fail == 2; }));
    EXPECT_EQ(listener.disconnected, 0);
}

TEST_F(MobileClientTest, AnAnswerEndsOnlyTheWaitItCameFor) {
    connect();
    const std::uint64_t connecting = client.answerAwaited();
    EXPECT_NE(connecting, 0u) << "connecting waits for the server's first answer";
    // A new wait replaces the one in progress and has its own number. The late first answer,
    // carrying the old number, therefore cannot end the wait for the login.
    client.awaitAnswer();  // a request sent before that answer was handled
    const std::uint64_t login = client.answerAwaited();
    EXPECT_NE(login, connecting);
    client.answerArrived(connecting);
    EXPECT_EQ(client.answerAwaited(), login) << "the later wait goes on";
    client.answerArrived(login);
    EXPECT_EQ(client.answerAwaited(), 0u);
    client.close();
    ASSERT_TRUE(pumpUntil([&] { return listener.disconnected == 1; }));
    EXPECT_EQ(client.answerAwaited(), 0u);
    EXPECT_EQ(listener.fail, 0);
}

// ---- the player's waits

// Connected, the server's first answer taken, and (when `signedIn`) a login accepted.
void settle(MobileClient& client, bool signedIn) {
    // Ends the wait that connecting began. Left running, it would expire at the same moment as the
    // player's wait and hide which of them ended the connection.
    client.answerArrived(client.answerAwaited());
    if (signedIn) client.loginAccepted();
}

TEST_F(MobileClientTest, AWaitForAnAnswerRunsOutAsAFailureBeforeTheLoginAndAsALossAfter) {
    listener.setOnEach([&](Message&) { client.messageHandled(); });
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "not signed in");
        // Both rounds share one listener, so the checks compare with the counts from before the
        // round.
        const int failBefore = listener.fail, lostBefore = listener.disconnected;
        const std::size_t receivedBefore = listener.received().size();
        connect();
        settle(client, signedIn);
        // The wait ends only through endPlayerWait with this number; the message 12 below neither
        // ends it nor starts its time again.
        const std::uint64_t wait = client.beginPlayerWait(PlayerWait::forAnswer);
        EXPECT_EQ(client.playerWaits(), 1u);
        server.sendNow(Msg(12));  // whatever else comes, it is not the answer
        ASSERT_TRUE(pumpUntil([&] { return listener.received().size() == receivedBefore + 1; }));
        clock->advance(kTimeOut);
        ASSERT_TRUE(pumpUntil([&] { return listener.fail + listener.disconnected > failBefore + lostBefore; }));
        // The login decides the kind of report: signed in counts as a loss, not signed in as a
        // failure.
        EXPECT_EQ(listener.fail, failBefore + (signedIn ? 0 : 1));
        EXPECT_EQ(listener.disconnected, lostBefore + (signedIn ? 1 : 0));
        EXPECT_TRUE(client.isDisconnected());
        client.endPlayerWait(wait);  // its screen goes with the lost connection
        EXPECT_EQ(client.playerWaits(), 0u);
    }
}

TEST_F(MobileClientTest, ABusyWaitRunsOutOnlyWhileARequestHasHadNoMessageBack) {
    // Shared with the server's thread, which may take the last request after the test has ended.
    const auto answering = std::make_shared<std::atomic<bool>>(true);
    server.onRequest([answering](ScriptedGameServer::Connection& connection, Message&) {
        // While the flag is true, each request gets one message back, which is enough to end its
        // claim on the busy wait.
        if (*answering) connection.send(Msg(12));
    });
    listener.setOnEach([&](Message&) { client.messageHandled(); });
    connect();
    settle(client, true);
    const std::uint64_t wait = client.beginPlayerWait(PlayerWait::whileBusy);
    clock->advance(24h);  // nothing asked: a quiet connection is no failure
    ASSERT_TRUE(clock->settled());
    pumpFor(5ms);
    EXPECT_TRUE(client.isConnected());
    for (int i = 0; i < 3; ++i) {  // asked and answered, longer than the time-out all told
        client.sendMessage(Message(5));
        // The clock may move only after the answer was handled. received() cannot show the message
        // until the action, and with it messageHandled, has finished.
        ASSERT_TRUE(pumpUntil([&] { return listener.received().size() == std::size_t(i + 1); }));
        // One second short of the limit each time: the answers keep any single request from
        // waiting the full time-out, though the rounds together exceed it.
        clock->advance(kTimeOut - 1s);
        ASSERT_TRUE(clock->settled());
    }
    pumpFor(5ms);
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(listener.disconnected, 0);

    *answering = false;  // asked, and the server falls silent
    client.sendMessage(Message(5));
    clock->advance(kTimeOut);
    ASSERT_TRUE(pumpUntil([&] { return listener.disconnected == 1; }));
    EXPECT_EQ(listener.fail, 0);
    client.endPlayerWait(wait);
}

TEST_F(MobileClientTest, AnAnswerAlreadyReceivedEndsAWaitEvenWhenTheMainThreadIsLate) {
    // The answer comes in time, but the main thread gets to it only after the time-out: the
    // wait it ends, or the message still being handled, keeps the connection.
    connect();
    settle(client, true);
    // The test has two halves: here a wait whose end is queued but not yet run, and further down a
    // message that the reader is still handling.
    const std::uint64_t answered = client.beginPlayerWait(PlayerWait::forAnswer);
    std::atomic<bool> held{false};
    listener.setOnEach([&](Message& message) {
        if (message.commandId() == 12) {  // a companion queued for the main thread
            platform::MainQueue::post([&] { client.endPlayerWait(answered); });
        } else {                          // a reader that waits for the main thread
            held = true;
            platform::MainQueue::postAndWait([] {});
        }
        client.messageHandled();
    });
    server.sendNow(Msg(12));
    ASSERT_TRUE(queued(1));  // the companion, not run yet
    // The time is up although the answer is here, because the main thread has not yet run the task
    // that ends the wait.
    clock->advance(kTimeOut);
    ASSERT_TRUE(queued(2)) << "the watch asks the main thread to confirm, behind the companion";
    // Tasks run in order: the companion ends the wait first, so the confirmation behind it finds
    // nothing overdue and leaves the connection open.
    ASSERT_TRUE(pumpUntil([] { return platform::MainQueue::pending() == 0; }));
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(client.playerWaits(), 0u);

    const std::uint64_t busy = client.beginPlayerWait(PlayerWait::whileBusy);
    client.sendMessage(Message(5));
    server.sendNow(Msg(13));
    ASSERT_TRUE(queued(1));  // the reader waits inside the message for the main thread
    ASSERT_TRUE(held);
    clock->advance(kTimeOut);
    ASSERT_TRUE(clock->settled());
    // The single task is the reader's own. The watch has not even asked for a confirmation, as it
    // did in the first half.
    EXPECT_EQ(platform::MainQueue::pending(), 1u) << "nothing runs out while the reader is inside a message";
    // Running the task frees the reader, which then calls messageHandled; the time spent inside
    // the message must not count against the request afterwards.
    ASSERT_TRUE(pumpUntil([] { return platform::MainQueue::pending() == 0; }));
    ASSERT_TRUE(clock->settled());
    pumpFor(5ms);
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(listener.disconnected + listener.fail, 0);
    client.endPlayerWait(busy);
}

// ---- the general connect, raw writes and a new key

// A transport whose connection never comes about: open waits until it is interrupted.
class NeverOpens final : public Transport {
public:
    // Waiting on the flag and not just on the signal means that an interrupt arriving before open
    // is still noticed and a spurious wake-up is ignored.
    bool open(const std::string&, std::uint16_t) override {
        std::unique_lock guard(mutex_);
        changed_.wait(guard, [&] { return interrupted_; });
        return false;
    }
    // Since open gives only false, no connection exists to read or write; both calls simply answer
    // with failure.
    std::ptrdiff_t read(std::span<std::uint8_t>) override { return -1; }
    bool write(std::span<const std::uint8_t>) override { return false; }
    void interrupt() noexcept override {
        {
            // Setting the flag under the lock keeps the signal from falling between the check and
            // the wait in open, where it would be lost and open would hang.
            std::lock_guard guard(mutex_);
            interrupted_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Stays true once set, so an object serves a single attempt; the factory in the test makes a
    // new one for each connect.
    bool interrupted_ = false;
};

TEST(MobileClientConnectTimeOutTest, AnAttemptFailsWhenItsStreamsDoNotOpenWithinTheTimeOutItAskedFor) {
    platform::MainQueue::reset();
    auto clock = std::make_shared<ManualClock>();
    RecordingListener listener;
    // Built by hand because the fixture's client uses the real transport.
    MobileClient client([] { return std::make_unique<NeverOpens>(); }, clock);
    client.setHandler(&listener);
    std::string error;
    // The time-out is in seconds: 2.5 is 2500 ms, reached below in steps of 2499 and 1.
    ASSERT_TRUE(client.connectToHost("game.invalid", 1, 2.5, &error));
    EXPECT_EQ(client.connectStatus(), MobileClient::connecting);
    clock->advance(2499ms);
    ASSERT_TRUE(clock->settled());
    pumpFor(5ms);
    EXPECT_EQ(listener.fail, 0) << "a millisecond early";
    EXPECT_FALSE(client.isDisconnected());
    clock->advance(1ms);
    ASSERT_TRUE(pumpUntil([&] { return listener.fail == 1; }));
    EXPECT_TRUE(client.isDisconnected());
    // The text is filled only when the call itself is refused. A later failure goes to the
    // listener and leaves it empty.
    EXPECT_TRUE(error.empty());

    // Without a time-out (negative) only the connection's own wait ends the attempt.
    ASSERT_TRUE(client.connectToHost("game.invalid", 1, -1.0, &error));
    // Far beyond 2.5 seconds but one millisecond short of the general limit, so a time-out left
    // over from the first attempt would show here.
    clock->advance(MobileClient::defaultAnswerTimeout - 1ms);
    ASSERT_TRUE(clock->settled());
    pumpFor(5ms);
    EXPECT_EQ(listener.fail, 1);
    client.close();
    // Closing an attempt that has not opened is told as a failure, not as a lost connection.
    ASSERT_TRUE(pumpUntil([&] { return listener.fail == 2; }));

    client.setHandler(nullptr);
    // Refused at once: the result is false and the reason is in the text, as there is no listener
    // to tell.
    EXPECT_FALSE(client.connectToHost("game.invalid", 1, 1.0, &error));
    EXPECT_EQ(error, "Attempting to connect without a delegate. Set a delegate first.");
    EXPECT_TRUE(client.waitForThreads(60s));
    platform::MainQueue::reset();
}

TEST_F(MobileClientTest, AConnectionOpenedInTimeOutlivesItsConnectTimeOut) {
    std::string error;
    ASSERT_TRUE(client.connectToHost("127.0.0.1", server.port(), 1.0, &error));
    ASSERT_TRUE(pumpUntil([&] { return listener.ok == 1 && server.handshake().has_value(); }));
    // Well past the 1.0 second allowed for opening, which must no longer count once the streams
    // are open. It has to stay below the general time-out, because the server's first answer is
    // still awaited.
    clock->advance(5s);
    ASSERT_TRUE(clock->settled());
    pumpFor(5ms);
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(listener.fail, 0);
}

TEST_F(MobileClientTest, RawBytesGoOutAsTheyAreBetweenWholeFramesInQueueOrder) {
    connect();
    // Enciphered here by the test, so the server reads it as request 61 only if writeData sends
    // the bytes unchanged; enciphered again, they would make no valid frame.
    const auto raw = ScriptedGameServer::frameFor(*server.cipher(), Msg(61).utf("raw").message().plaintext());
    client.sendMessage(Message(60));
    client.writeData(raw, -1, 7);
    client.writeData({}, -1, 8);                                                    // nothing to write
    // One byte over the limit is refused as a whole, not cut, and the connection stays open.
    client.writeData(std::vector<std::uint8_t>(MobileClient::maxWritePacketBytes + 1, 0xEE), -1, 9);  // refused
    client.sendMessage(Message(62));
    ASSERT_TRUE(server.waitForRequests(3));
    // Leaves time for a fourth request or a bad frame, in case the empty or the refused write had
    // gone out after all.
    pumpFor(20ms);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].commandId(), 60);
    EXPECT_EQ(requests[1].commandId(), 61);
    EXPECT_EQ(requests[2].commandId(), 62);
    EXPECT_EQ(server.undecipherableFrames(), 0);
    EXPECT_TRUE(client.isConnected());
}

TEST_F(MobileClientTest, ANewKeyCiphersBothWaysFromTheNextFrame) {
    // The time sent in the handshake is also the first cipher key, so fixing it lets the test
    // rebuild that key further down.
    client.setHandshakeClock([] { return std::int64_t{1700000000123}; });
    connect();
    client.sendMessage(Message(70));
    ASSERT_TRUE(server.waitForRequests(1));
    // Changes the client's side only; the scripted server goes on with the key of the handshake.
    client.setKey(424242);
    const TEA changed = TEA::initWithLongkey(424242);
    // Enciphered by hand with the new key, since the server's own sending would still use the old
    // one.
    server.sendRaw(ScriptedGameServer::frameFor(changed, Msg(71).utf("new key").message().plaintext()));
    ASSERT_TRUE(pumpUntil([&] { return listener.received().size() == 1; }));
    EXPECT_EQ(listener.received().front().commandId(), 71);
    const auto after = Msg(72).utf("after the new key....").message();  // 24 bytes: whole blocks, no padding lost
    client.sendMessage(after);  // the server still holds the handshake's key: it reads something else
    ASSERT_TRUE(server.waitForRequests(2));
    const auto read = server.requests()[1];
    EXPECT_FALSE(read.commandId() == after.commandId() && read.data() == after.data());
    // The server deciphered the frame with the old key. Enciphering its result with that key again
    // restores the bytes the client sent, and the new key must turn those into the original
    // message.
    EXPECT_EQ(changed.decrypt(TEA::initWithLongkey(1700000000123).encrypt(read.plaintext())), after.plaintext())
        << "the whole frame, enciphered with the new key";
    EXPECT_TRUE(client.isConnected());
}

// ---- a transport that fails

// The real connection to the scripted server, with one kind of call made to fail once the
// calls before it have passed: reads fail once `passBytes` bytes have been read, writes once
// `passWrites` writes have gone out (the handshake is the first).
class FailingTransport final : public Transport {
public:
    // Reading can fail in two ways, by returning -1 or by throwing; the client has to end the
    // connection for both.
    enum class Fault { openRaises, writeRaises, readError, readRaises };

    FailingTransport(Fault fault, std::size_t passBytes, int passWrites)
        : fault_(fault), passBytes_(passBytes), passWrites_(passWrites) {}

    bool open(const std::string& host, std::uint16_t port) override {
        if (fault_ == Fault::openRaises) throw std::runtime_error("no route");
        return real_->open(host, port);
    }
    std::ptrdiff_t read(std::span<std::uint8_t> into) override {
        const bool failsReads = fault_ == Fault::readError || fault_ == Fault::readRaises;
        // An exact comparison is enough because the clipping below keeps the count from passing
        // the limit.
        if (failsReads && read_ == passBytes_) {
            if (fault_ == Fault::readRaises) throw std::runtime_error("reset");
            return -1;
        }
        // Shortens the read so that the fault falls on an exact byte: with a limit of 30, 25 read
        // and room for 20, only 5 are asked for. A full read could jump over the limit and the
        // fault would not come.
        if (failsReads) into = into.first(std::min(into.size(), passBytes_ - read_));
        const auto count = real_->read(into);
        // An error or a closed connection gives no positive count and must not change the total.
        if (count > 0) read_ += static_cast<std::size_t>(count);
        return count;
    }
    bool write(std::span<const std::uint8_t> bytes) override {
        // With 0 passes the handshake itself fails; with 1 the handshake goes out and the first
        // request fails.
        if (fault_ == Fault::writeRaises && written_ == passWrites_) throw std::runtime_error("broken pipe");
        ++written_;
        return real_->write(bytes);
    }
    void interrupt() noexcept override { real_->interrupt(); }

private:
    const std::unique_ptr<Transport> real_ = makeTcpTransport();
    const Fault fault_;
    const std::size_t passBytes_;
    const int passWrites_;
    std::size_t read_ = 0;  // the reading thread's
    int written_ = 0;       // one thread writes at a time
};

// Compares whole lines, so that the line "error" is not found inside a longer message.
bool hasLine(const std::string& text, const std::string& line) {
    std::istringstream lines(text);
    for (std::string read; std::getline(lines, read);)
        if (read == line) return true;
    return false;
}

// Whatever fails under the connection, the game goes on: the connection ends, its end is told
// once, and the console names what happened. A read error or a failure raised while reading
// ends the connection whether it comes between frames or cuts one; the frames before it arrive.
TEST(MobileClientFailureTest, ATransportThatFailsEndsTheConnectionOnceAndSaysWhy) {
    using Fault = FailingTransport::Fault;
    const Message first = Msg(60).utf("first").message();
    const Message second = Msg(61).utf("second, cut short").message();
    // Only the size is used, and the key has no part in it, so the frame can be measured before
    // any connection exists.
    const std::size_t firstFrame = ScriptedGameServer::frameFor(TEA::initWithLongkey(0), first.plaintext()).size();
    struct Case {
        const char* name;
        Fault fault;
        std::size_t passBytes;
        int passWrites;
        bool connects;        // the handshake went out: the end is a lost connection, not a failed one
        const char* console;  // a line the console gains
    };
    // Seven bytes past the first frame is inside the second one's body: four for the length, one
    // for the byte 1 and two of the body. A null console entry means that no line is looked for.
    const std::vector<Case> cases = {
        {"the connect raises", Fault::openRaises, 0, 0, false, "openStreamsAndReturnError Exception std::runtime_error"},
        {"the handshake's write raises", Fault::writeRaises, 0, 0, false, nullptr},
        {"a request's write raises", Fault::writeRaises, 0, 1, true, nullptr},
        {"a read error between frames", Fault::readError, firstFrame, 0, true, "error"},
        {"a read error inside a frame", Fault::readError, firstFrame + 7, 0, true, "error"},
        {"a read raises between frames", Fault::readRaises, firstFrame, 0, true, "readMessage Exception std::runtime_error"},
        {"a read raises inside a frame", Fault::readRaises, firstFrame + 7, 0, true, "readMessage Exception std::runtime_error"},
    };
    ScriptedGameServer server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MainQueue::reset();
        RecordingListener listener;
        // Each case has its own client and listener, so counts start at zero; the server is
        // shared, and its connections are compared with the number before the case.
        MobileClient client([&c] { return std::make_unique<FailingTransport>(c.fault, c.passBytes, c.passWrites); },
                            std::make_shared<ManualClock>());
        client.setHandler(&listener);
        const int connectionsBefore = server.connections();
        ::testing::internal::CaptureStderr();
        // True even when opening raises, because the transport is opened after this call has
        // accepted the attempt.
        ASSERT_TRUE(client.connectToHost("127.0.0.1", server.port()));
        if (c.connects) {
            ASSERT_TRUE(pumpUntil([&] {
                return listener.ok == 1 && server.connections() > connectionsBefore && server.handshake().has_value();
            }));
            if (c.fault == Fault::writeRaises) {
                client.sendMessage(Message(5));
            } else {
                // Both frames go out together, so bytes of the second are on their way when the
                // fault strikes. The end then comes from the byte limit and not from a lack of
                // data.
                Bytes frames = ScriptedGameServer::frameFor(*server.cipher(), first.plaintext());
                const Bytes cut = ScriptedGameServer::frameFor(*server.cipher(), second.plaintext());
                frames.insert(frames.end(), cut.begin(), cut.end());
                server.sendRaw(frames);
            }
        }
        // The sum covers both kinds of report; the checks after the pause tell which one came and
        // that it was the only one.
        ASSERT_TRUE(pumpUntil([&] { return listener.fail + listener.disconnected == 1; }));
        pumpFor(10ms);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(listener.disconnected, c.connects ? 1 : 0);
        EXPECT_EQ(listener.fail, c.connects ? 0 : 1);
        EXPECT_TRUE(client.isDisconnected());
        if (c.console) EXPECT_TRUE(hasLine(said, c.console)) << said;
        // That prefix belongs to failures raised while a message is handled; here the transport
        // failed, and the two must not be confused.
        EXPECT_EQ(said.find("onReadMessage Exception"), std::string::npos) << said;
        if (c.fault == Fault::readError || c.fault == Fault::readRaises) {
            const auto got = listener.received();
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got.front().commandId(), first.commandId());
        }
        // The listener ends with this pass, so it is taken away and the threads are waited for
        // before the next case starts.
        client.setHandler(nullptr);
        EXPECT_TRUE(client.waitForThreads(60s));
        // When opening raises, the server is never reached; in that first case there is no
        // connection whose end could be awaited.
        if (server.connections() > 0) EXPECT_TRUE(server.waitForClientClosed());
    }
    platform::MainQueue::reset();
}

// ---- the stream pair and its events

TEST_F(MobileClientTest, StreamEventsSetTheFlagsThroughAConnectAFrameEachWayAndAClose) {
    using platform::RunLoop;
    EXPECT_EQ(client.theReadStream(), nullptr);
    connect();
    // Kept past the close, when the client itself gives null, so that the status of both streams
    // can still be checked.
    const auto readStream = client.theReadStream();
    const auto writeStream = client.theWriteStream();
    ASSERT_NE(readStream, nullptr);
    ASSERT_NE(writeStream, nullptr);
    EXPECT_EQ(client.theRunLoop(), &RunLoop::main()) << "the events arrive on the connecting thread's loop";
    EXPECT_EQ(client.theRunLoopModes(), (std::vector<std::string>{RunLoop::defaultMode}));
    const std::uint16_t opened = MobileClient::openingStarted | MobileClient::readStreamOpen | MobileClient::writeStreamOpen;
    // Polled because the flags are set by events, which arrive only while the loop is pumped.
    ASSERT_TRUE(pumpUntil([&] { return client.theFlags() == (opened | MobileClient::spaceAvailable); }))
        << "both sides opened, and the write side takes bytes: " << client.theFlags();

    // A frame in: the read side's event arrives while the reader is inside the message, so
    // that it cannot clear the flag before the next frame.
    std::mutex holding;
    std::condition_variable released;
    bool release = false;
    listener.setOnEach([&](Message&) {
        std::unique_lock guard(holding);
        released.wait(guard, [&] { return release; });
    });
    server.sendNow(Msg(40).utf("in"));
    // Looks at the flags alone. The blocked action holds the listener's lock, so calling
    // received() here would stop the test for good.
    ASSERT_TRUE(pumpUntil([&] { return (client.theFlags() & MobileClient::bytesAvailable) != 0; }));
    {
        // Has to come before received() is used again. The flag is changed under the lock so that
        // the reader cannot miss the signal between its check and its wait.
        std::lock_guard guard(holding);
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(pumpUntil([&] { return listener.received().size() == 1; }));
    EXPECT_EQ(listener.received().front().commandId(), 40);

    // A frame out: the writer clears the space flag; the write side's event sets it again.
    client.sendMessage(Msg(41).utf("out"));
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests().front().commandId(), 41);
    // Checks only that the flag is set in the end; the moment when it is clear may be too short to
    // see.
    ASSERT_TRUE(pumpUntil([&] { return (client.theFlags() & MobileClient::spaceAvailable) != 0; }));

    // A source added to the connection's loop runs there, in its modes.
    bool performed = false;
    auto source = std::make_shared<RunLoop::Source>([&] { performed = true; });
    client.runLoopAddSource(source);
    source->signal();
    ASSERT_TRUE(pumpUntil([&] { return performed; }));
    client.runLoopRemoveSource(source);
    EXPECT_FALSE(RunLoop::main().containsSource(source, RunLoop::defaultMode));

    client.close();
    // Checked without pumping: flags, streams and loop are gone as soon as close returns, while
    // the report to the listener still waits in the main queue until the pump below.
    EXPECT_EQ(client.theFlags(), 0);
    EXPECT_EQ(client.theReadStream(), nullptr);
    EXPECT_EQ(client.theWriteStream(), nullptr);
    EXPECT_EQ(client.theRunLoop(), nullptr);
    EXPECT_EQ(readStream->status(), StreamStatus::closed);
    EXPECT_EQ(writeStream->status(), StreamStatus::closed);
    client.runLoopAddSource(source);  // no connection: no loop to add it to
    EXPECT_FALSE(RunLoop::main().containsSource(source, RunLoop::defaultMode));
    ASSERT_TRUE(pumpUntil([&] { return listener.disconnected == 1; }));
    ASSERT_TRUE(server.waitForClientClosed());
    pumpFor(5ms);
    EXPECT_EQ(listener.disconnected, 1);
    EXPECT_EQ(listener.fail, 0);
}

}  // namespace
}  // namespace tavix
