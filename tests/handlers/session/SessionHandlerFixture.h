#pragma once
// The common stage of the login and system handler tests: a fresh data root with an
// in-memory credential store, the real dispatcher and handlers, a connection that records
// the requests, recorded notices, a recorded friends store and the fake screens.

#include "core/ConfigController.h"
#include "core/CoreTestSupport.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/session/SessionFakes.h"
#include "net/GlobalMessageHandler.h"
#include "net/GlobalService.h"
#include "platform/foundation/MainQueue.h"
#include "support/RecordingClient.h"
#include "support/ScriptedGameServer.h"
#include "support/SeedRecorder.h"

#include <memory>
#include <vector>

namespace tavix::testing::session {

class SessionHandlerFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        platform::MainQueue::reset();
        ObjectRegistry::reset();
        ConfigController::reset();
        GlobalService::getInstance().setSession(&client_);
        notices_ = std::make_shared<RecordingNotices>();
        Notices::install(notices_);
        friends_ = std::make_shared<RecordingFriendStore>();
        FriendStoreReset::install(friends_);
        GlobalLogicHandler::install();
        stage_ = std::make_unique<FakeStage>(journal_);
    }
    void TearDown() override {
        stage_.reset();
        GlobalMessageHandler::getInstance().setGlobalLogicHandler(nullptr);
        FriendStoreReset::install(nullptr);
        Notices::install(nullptr);
        GlobalService::getInstance().setSession(nullptr);
        SessionRequests::forgetLoginPassword();
        platform::MainQueue::reset();
        ObjectRegistry::reset();
        ConfigController::reset();
        CoreFixture::TearDown();  // forgets the settings, the language among them
        GameResources::reset();   // and the text table read in that language
    }

    // The message as the connection hands it over, then the main thread's turn.
    void deliver(const Message& message) {
        const auto bytes = message.plaintext();
        testing::recordSeed(bytes);  // for the fuzz corpora, when asked for
        Message received = Message::initWithRawData(std::span<const std::uint8_t>(bytes));
        GlobalMessageHandler::getInstance().onMessage(received);
        platform::MainQueue::drain();
    }
    void disconnect() {
        GlobalMessageHandler::getInstance().onDisconnected();
        platform::MainQueue::drain();
    }
    static std::string text(const char* key) { return GameResources::getText(key).value_or(key); }

    RecordingClient client_;
    Journal journal_;
    std::shared_ptr<RecordingNotices> notices_;
    std::shared_ptr<RecordingFriendStore> friends_;
    std::unique_ptr<FakeStage> stage_;
};

}  // namespace tavix::testing::session
