// An input script's until with the settled check the application installs: the dispatcher's
// messages in flight and the main queue. A line in the client log is not enough: the command
// after the until must see what the message did.

#include "core/ClientLog.h"
#include "net/GlobalMessageHandler.h"
#include "net/GlobalService.h"
#include "net/IMobileClient.h"
#include "net/LogicHandler.h"
#include "net/Message.h"
#include "net/MessagesInFlight.h"
#include "net/requests/RequestSender.h"
#include "platform/engine/Director.h"
#include "platform/engine/InputScript.h"
#include "platform/foundation/MainQueue.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using tavix::Message;
using tavix::platform::Director;
using tavix::platform::InputScript;
using tavix::platform::InputScriptPlayer;
using tavix::platform::MainQueue;

// Holds the thread that passes it until the test opens it.
class Gate {
public:
    void pass() {
        std::unique_lock lock(mutex_);
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }
    void awaitHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return held_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool open_ = false;
};

// A handler that is held while it reads, then hands over a companion.
class HeldLogic final : public tavix::LogicHandler {
public:
    void handle(tavix::HandlerId, Message&) override {
        reading.pass();
        MainQueue::post([this] { companionRan = true; });
    }
    Gate reading;
    bool companionRan = false;  // main thread
};

// A connection that is held before it queues a request.
class HeldClient final : public tavix::IMobileClient {
public:
    bool isConnected() const override { return true; }
    void setHandler(tavix::IMessageListener*) override {}
    bool connectToHost(const std::string&, std::uint16_t) override { return true; }
    void sendMessage(Message message) override {
        queueing.pass();
        std::lock_guard lock(mutex);
        queued.push_back(message.commandId());
    }
    void close() override {}
    void manualDisconnect() override {}
    Gate queueing;
    std::mutex mutex;
    std::vector<int> queued;
};

class UntilSettles : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::reset(); }
    void TearDown() override { MainQueue::reset(); }

    // Plays "until TEXT" against the client log with the application's settled check.
    static InputScriptPlayer untilPlayer(const std::string& text) {
        auto commands = InputScript::parse("until " + text + " 1000\n");
        EXPECT_TRUE(commands);
        return InputScriptPlayer(std::move(*commands), tavix::ClientLog::path(), tavix::MessagesInFlight::settled);
    }
    // Plays frames; true once the until has ended.
    static bool ends(InputScriptPlayer& player, int frames = 3) {
        for (int i = 0; i < frames && !player.finished(); ++i) player.beforeFrame(Director::instance());
        return player.finished();
    }

    tavix::testing::TempRoot root;
};

TEST_F(UntilSettles, OnAMessageNotBeforeItsHandlerHandedOverAndTheCompanionRan) {
    auto& dispatcher = tavix::GlobalMessageHandler::getInstance();
    HeldLogic logic;
    dispatcher.setGlobalLogicHandler(&logic);
    auto player = untilPlayer("SC_SYS_LOBBY_LIST");
    EXPECT_FALSE(ends(player));

    std::thread reader([&] {
        const std::uint8_t lobbyList[] = {6};
        Message message = Message::initWithRawData(std::span<const std::uint8_t>(lobbyList));
        dispatcher.onMessage(message);
    });
    logic.reading.awaitHeld();
    ASSERT_NE(root.clientLog().find("SC_SYS_LOBBY_LIST"), std::string::npos) << "the line comes before the handler";
    EXPECT_FALSE(ends(player)) << "the handler is still reading";
    logic.reading.open();
    reader.join();
    EXPECT_FALSE(ends(player)) << "handed over, not yet run on the main thread";
    MainQueue::drain();
    ASSERT_TRUE(logic.companionRan);
    EXPECT_TRUE(ends(player, 1));
    dispatcher.setGlobalLogicHandler(nullptr);
}

TEST_F(UntilSettles, OnARequestSentFromAnotherThreadNotBeforeItIsQueued) {
    HeldClient client;
    tavix::GlobalService::getInstance().setSession(&client);
    auto player = untilPlayer("CS_SYS_LOBBY_LIST");
    std::thread sender([] { tavix::sendRequest("CS_SYS_LOBBY_LIST", Message(6)); });
    client.queueing.awaitHeld();
    ASSERT_NE(root.clientLog().find("CS_SYS_LOBBY_LIST"), std::string::npos);
    EXPECT_FALSE(ends(player)) << "the line is there, the request not yet queued";
    client.queueing.open();
    sender.join();
    EXPECT_TRUE(ends(player, 1));
    EXPECT_EQ(client.queued, std::vector<int>{6});
    tavix::GlobalService::getInstance().setSession(nullptr);
}

}  // namespace
