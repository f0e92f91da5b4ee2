#pragma once
// The stand-in's tables under test: a fresh world (accounts, lobby, waiting rooms, battles) over
// a data root of the test's own, two signed-in sessions (the starter account and bruna) whose
// answers are kept, and the world's clock moved by hand.

#include "standin/Accounts.h"
#include "standin/Battle.h"
#include "standin/Lobby.h"
#include "standin/WaitingRoom.h"
#include "standin/World.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <vector>

namespace tavix::standin {

class TableSessionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::setDataFolder(root_.path());
        forget();
        alice_.player = accounts::find(accounts::kStarterName)->id;
        accounts::create("bruna", "hunter22");
        bruna_.player = accounts::find("bruna")->id;
    }
    void TearDown() override {
        World::instance().closed(alice_);
        World::instance().closed(bruna_);
        forget();
        World::setDataFolder({});
    }

    // The request, handled by the world as the session's.
    static void handle(Session& session, const testing::Msg& request) {
        Message message = Message::initWithRawData(std::span<const std::uint8_t>(request.message().plaintext()));
        World::instance().handle(session, message);
    }
    // The world's clock moves on by `step`.
    void advance(std::chrono::milliseconds step) {
        now_ += step;
        World::instance().tick(now_);
    }
    // What the session has been sent and not yet taken.
    std::vector<Message>& inbox(const Session& session) { return &session == &alice_ ? aliceGot_ : brunaGot_; }

    tavix::testing::TempRoot root_;
    std::vector<Message> aliceGot_, brunaGot_;
    Session alice_{[this](const Message& m) { aliceGot_.push_back(m); }, 1};
    Session bruna_{[this](const Message& m) { brunaGot_.push_back(m); }, 2};
    World::Clock::time_point now_{};

private:
    static void forget() {
        battle::reset();
        waiting_room::reset();
        lobby::reset();
        accounts::forget();
    }
};

}  // namespace tavix::standin
