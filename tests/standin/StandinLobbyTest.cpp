// The stand-in's lobby: the tables it starts with, joins it takes and refuses, tables made by
// the player, quick play, and the invitation a refresh brings.

#include "handlers/RoomMessages.h"
#include "standin/Accounts.h"
#include "standin/Lobby.h"
#include "standin/World.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavix::standin {
namespace {

using testing::Msg;

// Each test plays a client against the singleton World: a request built with Msg goes through
// ask() into World::handle, the session's callback gathers the answers, and room_messages decodes
// them. Accounts, lobby and data folder live outside the fixture, so SetUp and TearDown both reset
// them. Within a test the requests build on one another: seats, the table just left and the list
// requests already made decide later answers, so their order matters.
class StandinLobbyTest : public ::testing::Test {
protected:
    // The data folder moves to this test's own root before the accounts are forgotten and looked
    // up. The starter account has to exist straight after forget(), since find() is dereferenced
    // at once.
    void SetUp() override {
        World::setDataFolder(root_.path());
        accounts::forget();
        lobby::reset();
        session_.player = accounts::find(accounts::kStarterName)->id;
    }
    void TearDown() override {
        lobby::reset();
        accounts::forget();
        World::setDataFolder({});
    }

    // The answers must arrive while handle() runs, as they are returned right after it. The caller
    // gets a copy, so an earlier result survives the clear() of the next request.
    std::vector<Message> ask(const Msg& request, Session& session) {
        answers_.clear();
        Message message = Message::initWithRawData(std::span<const std::uint8_t>(request.message().plaintext()));
        World::instance().handle(session, message);
        return answers_;
    }
    std::vector<Message> ask(const Msg& request) { return ask(request, session_); }
    // Each answer as "command" or "command/sub-command".
    static std::vector<std::string> kinds(std::vector<Message> answers) {
        // The messages come by value: reading the sub-command here moves the copies' cursors, and
        // the caller's own messages still stand before theirs. That is why tests call readByte()
        // after kinds() before they read a body.
        std::vector<std::string> out;
        for (auto& answer : answers)
            out.push_back(answer.commandId() == 104 ? "104/" + std::to_string(answer.readByte())
                                                    : std::to_string(answer.commandId()));
        return out;
    }
    BoardList list(int channel) {
        auto answers = ask(Msg(7).i32(channel));
        return room_messages::readBoardList(answers.at(0));
    }
    static Msg join(int channel, int table, const char* password) {
        return Msg(104).byte(0).i32(channel).i32(table).utf(password);
    }
    // A refusal is one lone message of command 10 holding the text. Anything else gives the
    // placeholder, so a join that was taken shows up as a readable mismatch.
    static std::string refusal(std::vector<Message> answers) {
        if (answers.size() != 1 || answers[0].commandId() != 10) return "(no refusal)";
        return answers[0].readUTF();
    }

    testing::TempRoot root_;
    std::vector<Message> answers_;
    Session session_{[this](const Message& answer) { answers_.push_back(answer); }, 1};
};

TEST_F(StandinLobbyTest, TheGameChannelStartsWithARoomInBattleOneWithAPasswordAndTwoWithBets) {
    const BoardList rooms = list(lobby::kGameChannel);
    EXPECT_EQ(rooms.roomId, lobby::kGameChannel);
    ASSERT_GE(rooms.rooms.size(), 4u);
    int playing = 0, locked = 0, gold = 0, stone = 0;
    for (const auto& room : rooms.rooms) {
        playing += room.isPlaying();
        locked += room.checkPass();
        // The conditional picks which counter to raise: a bet counts as gold for kBetGold and as
        // stone otherwise, and a table without a bet counts as neither.
        if (room.betMoney() > 0) (room.betType() == RoomInfo::kBetGold ? gold : stone) += 1;
        EXPECT_GT(room.mapID(), 0);
        EXPECT_LE(room.countPlayer(), room.limitPlayer());
    }
    EXPECT_EQ(playing, 1);
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(gold, 1);
    EXPECT_EQ(stone, 1);
    EXPECT_FALSE(list(lobby::kBossChannel).rooms.empty());
}

TEST_F(StandinLobbyTest, JoinsAreRefusedForABattleAFullTableOrAWrongPasswordAndTakenOtherwise) {
    const auto rooms = list(lobby::kGameChannel).rooms;
    // Finds the tables by their state rather than by fixed numbers, giving the first that fits or
    // -1 if none does.
    const auto numberOf = [&](auto wanted) {
        for (const auto& room : rooms)
            if (wanted(room)) return room.roomID();
        return -1;
    };
    const int inBattle = numberOf([](const RoomInfo& r) { return r.isPlaying(); });
    // A table in battle is left out although it may be full as well, since such a table is
    // expected to be refused with another text.
    const int full = numberOf([](const RoomInfo& r) { return !r.isPlaying() && r.countPlayer() >= r.limitPlayer(); });
    const int locked = numberOf([](const RoomInfo& r) { return r.checkPass(); });
    EXPECT_EQ(refusal(ask(join(lobby::kGameChannel, inBattle, ""))), "A battle is under way at this table.");
    EXPECT_EQ(refusal(ask(join(lobby::kGameChannel, full, ""))), "This table is full.");
    EXPECT_EQ(refusal(ask(join(lobby::kGameChannel, locked, "sun"))), "Wrong password.");
    EXPECT_EQ(refusal(ask(join(lobby::kGameChannel, 77, ""))), "Table 77 is not open.");

    auto answers = ask(join(lobby::kGameChannel, locked, lobby::kTablePassword));
    ASSERT_EQ(kinds(answers), (std::vector<std::string>{"104/0", "104/18"})) << "the table, then its teams";
    // A new message over the same bytes starts its cursor at the front; the sub-command is then
    // skipped, because readJoinBoard begins at the body.
    Message message = Message::initWithRawData(std::span<const std::uint8_t>(answers[0].plaintext()));
    message.readByte();
    const JoinedBoard board = room_messages::readJoinBoard(message);
    EXPECT_EQ(board.roomId, lobby::kGameChannel);
    EXPECT_EQ(board.boardId, locked);
    // One player sat here already and the newcomer comes last in the list; once the connection
    // closes, the count is back from 2 to 1.
    ASSERT_EQ(board.players.size(), 2u);
    EXPECT_EQ(board.players.back()->username(), accounts::kStarterName);

    // The seat is freed when the player's connection ends.
    World::instance().closed(session_);
    for (const auto& room : list(lobby::kGameChannel).rooms)
        if (room.roomID() == locked) {
            EXPECT_EQ(room.countPlayer(), 1);
        }
}

TEST_F(StandinLobbyTest, TheGameChannelSeatsTheMakerOfATableAndTheBossChannelWaitsForItsJoin) {
    EXPECT_EQ(kinds(ask(Msg(104).byte(32).i32(lobby::kGameChannel).utf("Dragons").utf("moon"))),
              (std::vector<std::string>{"104/32", "104/0", "104/18"}));
    EXPECT_EQ(kinds(ask(Msg(104).byte(10).i32(lobby::kGameChannel).i32(7).utf("sun"))),
              std::vector<std::string>{"104/10"});
    const auto made = list(lobby::kGameChannel).rooms.back();
    EXPECT_EQ(made.roomName(), "Dragons");
    EXPECT_TRUE(made.checkPass());

    // In the boss channel the answer to the making stands alone, and its body starts with the
    // table's number, which the client needs for the join it sends itself.
    auto answers = ask(Msg(104).byte(32).i32(lobby::kBossChannel).utf("Raid").utf(""));
    ASSERT_EQ(kinds(answers), std::vector<std::string>{"104/32"});
    answers[0].readByte();
    const int table = answers[0].readInt();
    EXPECT_EQ(kinds(ask(join(lobby::kBossChannel, table, ""))), (std::vector<std::string>{"104/0", "104/18"}));
    // Left alone, a table the player made goes.
    ask(Msg(104).byte(47));
    // The player was seated there by the join, so leaving with 104/47 empties the table and takes
    // it off the list.
    for (const auto& room : list(lobby::kBossChannel).rooms) EXPECT_NE(room.roomID(), table);
}

TEST_F(StandinLobbyTest, QuickPlaySeatsThePlayerAtAnOpenTable) {
    auto answers = ask(Msg(104).byte(37).i32(lobby::kGameChannel));
    ASSERT_EQ(kinds(answers), (std::vector<std::string>{"104/0", "104/18"}));
}

// A list request: the invitation it brings, if any.
TEST_F(StandinLobbyTest, OnlyTheRefreshButtonsRequestBringsAnInvitationAndNeverToTheTableJustLeft) {
    // A lone answer is just the list and gives nullopt. With an invitation the second message is
    // 104/44, whose sub-command is skipped before the reader takes the body.
    const auto listed = [this](int channel) -> std::optional<RoomInvitation> {
        auto answers = ask(Msg(7).i32(channel));
        if (answers.size() < 2) return std::nullopt;
        EXPECT_EQ(kinds(answers), (std::vector<std::string>{"7", "104/44"}));
        answers[1].readByte();
        return room_messages::readInvitation(answers[1]);
    };
    // The game channel's list opens with one request (the quick-play pop-up's choice, or at once
    // on the way back from a table); each later one is the refresh button's, with an invitation
    // to a table with a password and one without in turn.
    EXPECT_FALSE(listed(lobby::kGameChannel)) << "the list as it opens";
    const auto locked = listed(lobby::kGameChannel);
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->roomId, lobby::kGameChannel);
    EXPECT_EQ(locked->type, 1);
    const auto open = listed(lobby::kGameChannel);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->type, 0);

    // Back from that table, the list opens anew: no invitation; the refreshes' go elsewhere.
    ASSERT_EQ(kinds(ask(join(lobby::kGameChannel, open->boardId, ""))), (std::vector<std::string>{"104/0", "104/18"}));
    ask(Msg(15).i32(lobby::kGameChannel).i32(open->boardId));
    EXPECT_FALSE(listed(lobby::kGameChannel)) << "the list as it opens after the table";
    // Four refreshes go round the turn of locked and open twice, so the open table just left has
    // two chances to be picked by mistake.
    for (int refresh = 0; refresh < 4; ++refresh) {
        const auto invitation = listed(lobby::kGameChannel);
        ASSERT_TRUE(invitation) << refresh;
        EXPECT_NE(invitation->boardId, open->boardId) << "never to the table just left";
    }

    // Back from the only locked table, the refreshes invite him to open ones.
    ASSERT_EQ(kinds(ask(join(lobby::kGameChannel, locked->boardId, lobby::kTablePassword))), (std::vector<std::string>{"104/0", "104/18"}));
    ask(Msg(15).i32(lobby::kGameChannel).i32(locked->boardId));
    EXPECT_FALSE(listed(lobby::kGameChannel)) << "the list as it opens after the locked table";
    // Two refreshes cover one turn of each kind; the locked kind has no other table to offer, so
    // both invitations must be to open ones.
    for (int refresh = 0; refresh < 2; ++refresh) {
        const auto invitation = listed(lobby::kGameChannel);
        ASSERT_TRUE(invitation) << refresh;
        EXPECT_NE(invitation->boardId, locked->boardId) << "never to the table just left";
        EXPECT_EQ(invitation->type, 0);
    }

    // The boss channel's list opens with two requests: one at once, one at the pop-up's choice.
    EXPECT_FALSE(listed(lobby::kBossChannel));
    EXPECT_FALSE(listed(lobby::kBossChannel));
    EXPECT_TRUE(listed(lobby::kBossChannel)) << "the refresh button";

    // Back to the menu and in again: the list opens anew.
    ask(Msg(104).byte(47));
    // Leaving through 104/47 starts the count anew: the first request opens the list without an
    // invitation, and the second counts as a refresh.
    EXPECT_FALSE(listed(lobby::kGameChannel));
    EXPECT_TRUE(listed(lobby::kGameChannel));
}

TEST_F(StandinLobbyTest, ThePassportIsAccepted) {
    // The reads share one cursor, so they follow the order on the wire: the sub-command repeated,
    // a byte of 1, then an int.
    auto answers = ask(Msg(46).byte(24));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].readByte(), 24);
    EXPECT_EQ(answers[0].readByte(), 1);
    EXPECT_EQ(answers[0].readInt(), 223);
}

}  // namespace
}  // namespace tavix::standin
