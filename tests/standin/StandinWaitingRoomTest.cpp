// The stand-in's waiting rooms: what a player does at a table reaches everyone seated there, the
// owner's requests are the owner's alone, the battle starts by the rules and its end brings the
// table back, and the computer players act on the world's clock.

#include "handlers/BattleMessages.h"
#include "handlers/RoomMessages.h"
#include "handlers/SessionMessages.h"
#include "standin/TableSessions.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tavix::standin {
namespace {

using testing::Msg;
using Kinds = std::vector<std::string>;
using namespace std::chrono_literals;

class StandinWaitingRoomTest : public TableSessionsTest {
protected:
    // What the session is sent while the request is handled (or the world ticks), as kinds.
    Kinds ask(Session& session, const Msg& request) {
        handle(session, request);
        return take(session);
    }
    Kinds tickAfter(std::chrono::milliseconds step, Session& session) {
        advance(step);
        return take(session);
    }
    Kinds take(Session& session) {
        auto& box = inbox(session);
        Kinds kinds;
        for (auto answer : box) {
            const int command = answer.commandId();
            kinds.push_back(command == 104 ? "104/" + std::to_string(answer.readByte()) : std::to_string(command));
        }
        last_ = box;
        box.clear();
        return kinds;
    }
    static Msg join(int channel, int number) { return Msg(104).byte(0).i32(channel).i32(number).utf(""); }
    // The player reports that he has loaded, then watches the battle to its end: what came
    // from the finish on (the last message taken is the finish).
    Kinds battleToItsEnd(int channel, int number) {
        ask(alice_, Msg(104).byte(30).i32(channel).i32(number));
        for (int n = 0; n < 4000; ++n) {
            Kinds kinds = tickAfter(500ms, alice_);
            const auto finish = std::find(kinds.begin(), kinds.end(), "104/16");
            if (finish == kinds.end()) continue;
            const auto at = std::size_t(finish - kinds.begin());
            last_ = {last_.begin() + std::ptrdiff_t(at), last_.end()};
            return {finish, kinds.end()};
        }
        return {};
    }
    // The finish just taken, read.
    BattleFinish finishTaken() {
        Message finish = last_.at(0);
        finish.readByte();
        return battle_messages::readFinish(finish);
    }
    // The text of the last error message taken.
    std::string lastError() {
        for (auto message : last_)
            if (message.commandId() == 10) return message.readUTF();
        return "(none)";
    }

    std::vector<Message> last_;
};

TEST_F(StandinWaitingRoomTest, TheComputerPlayersTalkGetReadyAndVisitAndTheirOwnerStartsOnceAllAreReady) {
    // Sunrise Duel: Bao owns it (team 0), Linh is ready (team 1); the player sits in team 0.
    ASSERT_EQ(ask(alice_, join(lobby::kGameChannel, 1)), (Kinds{"104/0", "104/18"}));
    EXPECT_EQ(ask(alice_, Msg(108).i32(lobby::kGameChannel).i32(1).boolean(true)), Kinds{"108"});
    EXPECT_TRUE(tickAfter(0ms, alice_).empty()) << "the first beat is some seconds away";
    EXPECT_EQ(tickAfter(3s, alice_), Kinds{"104/9"}) << "a hello";
    EXPECT_EQ(tickAfter(3s, alice_), (Kinds{"104/6", "104/18"})) << "two against one: a visitor sits down in team 1";
    EXPECT_EQ(tickAfter(3s, alice_), Kinds{"108"}) << "and gets ready";
    EXPECT_EQ(tickAfter(3s, alice_), (Kinds{"104/26", "104/1"})) << "two against two, all ready: the owner starts";
    EXPECT_TRUE(lobby::findTable(lobby::kGameChannel, 1)->playing);
    EXPECT_TRUE(tickAfter(10s, alice_).empty()) << "the battle waits for the player to load, nobody visits";
    EXPECT_EQ(battleToItsEnd(lobby::kGameChannel, 1), (Kinds{"104/16", "108", "108", "108", "108"}))
        << "the battle ends, and nobody is ready for the next one yet";
    const BattleFinish finish = finishTaken();
    EXPECT_EQ(finish.roomId, lobby::kGameChannel);
    EXPECT_EQ(finish.boardId, 1);
    ASSERT_EQ(finish.winners.size(), 2u) << "one side of two";
    const lobby::Table* table = lobby::findTable(lobby::kGameChannel, 1);
    for (const auto& winner : finish.winners)
        for (const auto& seat : table->players)
            if (seat.id == winner->IDDB()) {
                EXPECT_EQ(seat.team, finish.winningTeam);
            }
    EXPECT_FALSE(table->playing);
}

// Alone at her own table, the owner invites one player, who sits down in the other team and gets
// ready: she may start.
TEST_F(StandinWaitingRoomTest, ALoneOwnerStartsWithTheOnePlayerSheInvited) {
    handle(alice_, Msg(104).byte(32).i32(lobby::kGameChannel).utf("Dragons").utf(""));
    std::int32_t channel = 0;
    lobby::Table* own = lobby::tableOf(alice_, &channel);
    ASSERT_TRUE(own);
    ask(alice_, Msg(104).byte(1).i32(channel).i32(own->number));
    EXPECT_EQ(lastError(), "Both teams need as many players.");
    ask(alice_, Msg(104).byte(44).i32(2001));  // ann
    int waited = 0;
    for (; waited < 40 && !(own->players.size() == 2 && own->players.back().ready); ++waited) tickAfter(500ms, alice_);
    ASSERT_EQ(own->players.size(), 2u) << "nobody else came";
    EXPECT_EQ(own->players.back().name, "ann");
    EXPECT_NE(own->players.back().team, own->players.front().team) << "in the other team";
    EXPECT_LE(waited, 12) << "ready within a few seconds";
    const Kinds started = ask(alice_, Msg(104).byte(1).i32(channel).i32(own->number));
    EXPECT_NE(std::find(started.begin(), started.end(), "104/1"), started.end()) << lastError();
    EXPECT_TRUE(own->playing);
}

// Alone at her own table, the owner waits: a visitor comes by for the other team and gets ready
// within a few seconds, and leaves the teams even as long as she is alone.
TEST_F(StandinWaitingRoomTest, ALoneOwnerWhoWaitsAFewSecondsGetsAnOpponent) {
    handle(alice_, Msg(104).byte(32).i32(lobby::kGameChannel).utf("Dragons").utf(""));
    std::int32_t channel = 0;
    lobby::Table* own = lobby::tableOf(alice_, &channel);
    ASSERT_TRUE(own);
    int waited = 0;
    for (; waited < 40 && !(own->players.size() == 2 && own->players.back().ready); ++waited) tickAfter(500ms, alice_);
    ASSERT_EQ(own->players.size(), 2u);
    EXPECT_NE(own->players.back().team, own->players.front().team);
    EXPECT_LE(waited, 20) << "within ten seconds";
    for (int beat = 0; beat < 8; ++beat) {
        tickAfter(3s, alice_);
        EXPECT_EQ(own->players.size(), 2u) << "nobody comes or goes while the teams are even";
    }
    const Kinds started = ask(alice_, Msg(104).byte(1).i32(channel).i32(own->number));
    EXPECT_NE(std::find(started.begin(), started.end(), "104/1"), started.end()) << lastError();
}

// The computer players talk at a person's pace: at a table where the player waits two minutes,
// a line now and then, never two within half a minute.
TEST_F(StandinWaitingRoomTest, TheComputerPlayersTalkNowAndThenNeverTwoLinesWithinHalfAMinute) {
    handle(alice_, Msg(104).byte(32).i32(lobby::kGameChannel).utf("Dragons").utf(""));
    std::vector<int> lineTimes;  // seconds since the player sat down
    for (int second = 1; second <= 120; ++second)
        for (const auto& kind : tickAfter(1s, alice_))
            if (kind == "104/9") lineTimes.push_back(second);
    ASSERT_FALSE(lineTimes.empty()) << "the table is not silent";
    EXPECT_LE(lineTimes.size(), 4u);
    for (std::size_t i = 1; i < lineTimes.size(); ++i) EXPECT_GE(lineTimes[i] - lineTimes[i - 1], 30) << i;
}

TEST_F(StandinWaitingRoomTest, EverythingAPlayerDoesAtATableReachesEveryoneSeatedThere) {
    ask(alice_, join(lobby::kGameChannel, 1));
    EXPECT_EQ(ask(bruna_, join(lobby::kGameChannel, 1)), (Kinds{"104/0", "104/18"}));
    EXPECT_EQ(take(alice_), (Kinds{"104/6", "104/18"})) << "the newcomer, then the teams";
    EXPECT_EQ(ask(bruna_, Msg(104).byte(9).i32(lobby::kGameChannel).i32(1).utf("hi all")), Kinds{"104/9"});
    EXPECT_EQ(take(alice_), Kinds{"104/9"});
    ask(bruna_, Msg(108).i32(lobby::kGameChannel).i32(1).boolean(true));
    EXPECT_EQ(take(alice_), Kinds{"108"});
    // The card of a player at the table.
    ask(alice_, Msg(104).byte(38).i32(bruna_.player));
    Message card = last_.at(0);
    card.readByte();
    EXPECT_EQ(card.readInt(), bruna_.player);
    card.readInt();
    EXPECT_EQ(card.readUTF(), "bruna");
    // The table is full: a team change has nowhere to go.
    ask(bruna_, Msg(104).byte(17).i32(lobby::kGameChannel).i32(1));
    EXPECT_EQ(lastError(), "That team is full.");
    // Bruna leaves: the others see her go and the teams anew.
    ask(bruna_, Msg(15).i32(lobby::kGameChannel).i32(1));
    EXPECT_EQ(take(alice_), (Kinds{"14", "104/18"}));
    EXPECT_EQ(ask(alice_, Msg(104).byte(17).i32(lobby::kGameChannel).i32(1)), Kinds{"104/18"});
}

// A player is seen in what he wears: in his own join answer (which dresses his figure at the
// table and in battle), by whoever sits down after him, in his game type, and by everyone at the
// table once he is back from his bag in other gear.
TEST_F(StandinWaitingRoomTest, APlayerIsSeenAtHisTableInWhatHeWears) {
    constexpr int kOakStaff = 5001, kWizardHat = 5002;  // the starter's bag: the staff (81) worn, the hat (61)
    ask(alice_, Msg(46).byte(5).i32(kWizardHat));
    const auto seated = [](Message message) {  // id to avatar, of every seat of a join answer
        message.readByte();
        std::map<std::int32_t, std::string> avatars;
        for (const auto& player : room_messages::readJoinBoard(message).players) avatars[player->IDDB()] = player->avatar();
        return avatars;
    };

    ask(alice_, join(lobby::kGameChannel, 1));
    EXPECT_EQ(seated(last_.at(0))[alice_.player], "1_0_81_2_61") << "his own seat: the oak staff and the wizard hat";
    ask(bruna_, join(lobby::kGameChannel, 1));
    auto atTable = seated(last_.at(0));
    EXPECT_EQ(atTable[alice_.player], "1_0_81_2_61");
    EXPECT_EQ(atTable[bruna_.player], "1_0_81") << "a new character: the oak staff on";
    take(alice_);
    Message newcomer = last_.at(0);
    newcomer.readByte();
    EXPECT_EQ(room_messages::readSomeoneJoined(newcomer).player->avatar(), "1_0_81");

    ask(alice_, Msg(61));
    Message gameType = last_.at(0);
    EXPECT_EQ(GameTypeData::read(gameType).avatar, "1_0_81_2_61");

    // The staff taken off in the bag; back at the table, everyone sees him without it.
    ask(alice_, Msg(46).byte(6).i32(kOakStaff));
    EXPECT_EQ(ask(alice_, Msg(104).byte(21).i32(lobby::kGameChannel).i32(1)), Kinds{"104/21"});
    EXPECT_EQ(take(bruna_), Kinds{"104/21"});
    Message change = last_.at(0);
    change.readByte();
    const AvatarChange seen = room_messages::readAvatarChange(change);
    EXPECT_EQ(seen.playerId, alice_.player);
    EXPECT_EQ(seen.avatar, "1_2_61");
    ask(bruna_, Msg(15).i32(lobby::kGameChannel).i32(1));
    ask(bruna_, join(lobby::kGameChannel, 1));
    EXPECT_EQ(seated(last_.at(0))[alice_.player], "1_2_61") << "the table keeps what he wears now";
}

TEST_F(StandinWaitingRoomTest, TheOwnersToolsAreTheOwnersAndFollowTheTablesRules) {
    // A guest may not choose the map or kick.
    ask(alice_, join(lobby::kGameChannel, 1));
    EXPECT_EQ(ask(alice_, Msg(104).byte(26).i32(lobby::kGameChannel).i32(1).i32(2)), Kinds{"10"});
    EXPECT_EQ(lastError(), "Only the table's owner may do that.");
    EXPECT_EQ(ask(alice_, Msg(11).i32(lobby::kGameChannel).i32(1).i32(9002)), Kinds{"10"});
    ask(alice_, Msg(15).i32(lobby::kGameChannel).i32(1));

    // The player's own table.
    ask(alice_, Msg(104).byte(32).i32(lobby::kGameChannel).utf("Dragons").utf(""));
    std::int32_t channel = 0;
    lobby::Table* own = lobby::tableOf(alice_, &channel);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ask(alice_, Msg(104).byte(1).i32(channel).i32(own->number)), Kinds{"10"});
    EXPECT_EQ(lastError(), "Both teams need as many players.");

    // The normal maps, and a choice among them told to the table with its layers.
    ask(alice_, Msg(104).byte(25).i32(0));
    Message list = last_.at(0);
    list.readByte();
    const MapListAnswer maps = room_messages::readMapList(list);
    ASSERT_EQ(maps.maps.size(), 6u);
    EXPECT_EQ(ask(alice_, Msg(104).byte(26).i32(channel).i32(own->number).i32(7)), Kinds{"10"}) << "a boss map";
    EXPECT_EQ(ask(alice_, Msg(104).byte(26).i32(channel).i32(own->number).i32(3)), Kinds{"104/26"});
    Message chosen = last_.at(0);
    chosen.readByte();
    const ChosenMap map = room_messages::readChosenMap(chosen);
    EXPECT_EQ(map.mapName, "Frozen Peaks");
    EXPECT_EQ(map.plans.size(), 2u);
    EXPECT_EQ(own->mapId, 3);

    // Name and seats; two seats only while no more than two sit there.
    EXPECT_EQ(ask(alice_, Msg(104).byte(40).i32(channel).i32(own->number).utf("Red Dragons")), Kinds{"104/40"});
    EXPECT_EQ(own->name, "Red Dragons");
    lobby::Seat kim;
    kim.id = 9150;
    kim.name = "Kim";
    ASSERT_TRUE(lobby::addComputerPlayer(channel, *own, kim));
    EXPECT_EQ(take(alice_), (Kinds{"104/6", "104/18"}));
    lobby::Seat nam = kim;
    nam.id = 9151;
    lobby::addComputerPlayer(channel, *own, nam);
    take(alice_);
    ask(alice_, Msg(104).byte(7).i32(channel).i32(own->number).byte(2));
    Message refused = last_.at(0);
    refused.readByte();
    EXPECT_EQ(refused.readByte(), 0);
    // A kick tells the table, the kicked player gets up.
    EXPECT_EQ(ask(alice_, Msg(11).i32(channel).i32(own->number).i32(9151)), (Kinds{"104/11", "14", "104/18"}));
    EXPECT_EQ(own->players.size(), 2u);
    ask(alice_, Msg(104).byte(7).i32(channel).i32(own->number).byte(2));
    Message accepted = last_.at(0);
    accepted.readByte();
    EXPECT_EQ(accepted.readByte(), 1);
    EXPECT_EQ(own->seats, 2);
}

TEST_F(StandinWaitingRoomTest, ABossTablesOwnerStartsAloneAndTheBattleBringsHimBack) {
    ask(alice_, Msg(104).byte(32).i32(lobby::kBossChannel).utf("Raid").utf(""));
    Message created = last_.at(0);
    created.readByte();
    const std::int32_t made = created.readInt();
    ASSERT_EQ(ask(alice_, join(lobby::kBossChannel, made)), (Kinds{"104/0", "104/18"}));
    EXPECT_EQ(ask(alice_, Msg(104).byte(1).i32(lobby::kBossChannel).i32(made)), (Kinds{"104/26", "104/48", "104/1"}));
    EXPECT_EQ(battleToItsEnd(lobby::kBossChannel, made), (Kinds{"104/16", "108"}));
    const BattleFinish finish = finishTaken();
    // The player alone against the boss: he wins with his side (team 0) or loses with it.
    EXPECT_EQ(finish.winners.size() + finish.losers.size(), 1u);
    const auto& row = finish.winners.empty() ? finish.losers.front() : finish.winners.front();
    EXPECT_EQ(row->IDDB(), alice_.player);
    EXPECT_EQ(finish.winners.empty(), finish.winningTeam != 0);
}

}  // namespace
}  // namespace tavix::standin
