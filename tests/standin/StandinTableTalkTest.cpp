// The stand-in's voice clips at a table and its answer to the tutorial's report.

#include "net/requests/BattleRequests.h"
#include "standin/Accounts.h"
#include "standin/Lobby.h"
#include "standin/WaitingRoom.h"
#include "standin/World.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix::standin {
namespace {

using testing::Msg;

// Two sessions, each with its own inbox, send requests straight into the one World; whatever it
// sends back is pushed into the matching vector, which the tests then read. The world, accounts,
// lobby and waiting rooms are reached through globals, so they are reset both before and after
// each test.
class StandinTableTalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::setDataFolder(root_.path());
        accounts::forget();
        lobby::reset();
        waiting_room::reset();
        alice_.player = accounts::find(accounts::kStarterName)->id;
        accounts::create("bruna", "hunter22");
        bruna_.player = accounts::find("bruna")->id;
    }
    void TearDown() override {
        // The world outlives the fixture, so both sessions are closed while they still exist and
        // before the tables they may sit at are reset.
        World::instance().closed(alice_);
        World::instance().closed(bruna_);
        waiting_room::reset();
        lobby::reset();
        accounts::forget();
        World::setDataFolder({});
    }
    void ask(Session& session, const Msg& request) {
        Message message = Message::fromRawData(std::span<const std::uint8_t>(request.message().plaintext()));
        World::instance().handle(session, message);
    }

    tavix::testing::TempRoot root_;
    // Declared before the sessions, whose callbacks push into them, so they are destroyed after
    // them.
    std::vector<Message> aliceGot_, brunaGot_;
    Session alice_{[this](const Message& m) { aliceGot_.push_back(m); }, 1};
    Session bruna_{[this](const Message& m) { brunaGot_.push_back(m); }, 2};
};

TEST_F(StandinTableTalkTest, AClipGoesToEveryoneElseAtTheTableWithTheSpeakersId) {
    ask(alice_, Msg(104).byte(32).i32(lobby::kGameChannel).utf("Voices").utf(""));
    std::int32_t channel = 0;
    // Fills in the channel as well; later requests name the table by channel and number together.
    lobby::Table* own = lobby::tableOf(alice_, &channel);
    ASSERT_NE(own, nullptr);
    ask(bruna_, Msg(104).byte(0).i32(channel).i32(own->number).utf(""));
    // Creating and joining the table sends messages too; dropping them lets the counts below cover
    // the clip alone.
    aliceGot_.clear(), brunaGot_.clear();

    const std::vector<std::uint8_t> clip = {0xFF, 0xF1, 0x6C, 0x40, 0x01, 0x1F, 0xFC};
    ask(alice_, Msg(104).byte(50).i32(channel).i32(own->number).utf("acc").data(clip));
    EXPECT_TRUE(aliceGot_.empty()) << "the speaker heard himself already";
    ASSERT_EQ(brunaGot_.size(), 1u);
    // Reads move a cursor, so the checks must keep the order of the fields.
    Message got = brunaGot_.front();
    EXPECT_EQ(got.commandId(), 104);
    EXPECT_EQ(got.readByte(), 50);
    EXPECT_EQ(got.readInt(), channel);
    EXPECT_EQ(got.readInt(), own->number);
    // The request carried no player id: the world puts the speaker's between the table number and
    // the format.
    EXPECT_EQ(got.readInt(), alice_.player);
    EXPECT_EQ(got.readUTF(), "acc");
    EXPECT_EQ(got.readData(), clip);

    // Larger than any recording, or empty: not passed on.
    brunaGot_.clear();
    // One byte over the limit, the smallest size that must be refused.
    const std::vector<std::uint8_t> huge(BattleRequests::kMaxVoiceClipBytes + 1, 0xFF);
    ask(alice_, Msg(104).byte(50).i32(channel).i32(own->number).utf("acc").data(huge));
    // No data field at all: the request ends after the format.
    ask(alice_, Msg(104).byte(50).i32(channel).i32(own->number).utf("acc"));
    EXPECT_TRUE(brunaGot_.empty());
}

TEST_F(StandinTableTalkTest, TheTutorialsReportOfDoneLessonsIsAnsweredWithTheClosingText) {
    ask(alice_, Msg(99).byte(2).byte(0));
    EXPECT_TRUE(aliceGot_.empty()) << "a skip gets no answer";
    ask(alice_, Msg(99).byte(2).byte(1));
    // The inbox was not cleared after the skip, so this one message answers the second report.
    ASSERT_EQ(aliceGot_.size(), 1u);
    Message got = aliceGot_.front();
    EXPECT_EQ(got.commandId(), 99);
    EXPECT_EQ(got.readByte(), 2);
    EXPECT_FALSE(got.readUTF().empty());
}

}  // namespace
}  // namespace tavix::standin
