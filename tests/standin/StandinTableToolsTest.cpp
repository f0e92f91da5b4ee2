// The stand-in's spells, bets and invitations: the catalogue with its spells and items, the items
// an account chooses to carry, a spell used in the player's own turn (and refused outside what he
// may use), the owner's bet heard by the table and settled at the battle's end with the
// experience that raises a level and offers its gifts, and the players he may invite, one of whom
// sits down a moment after the invitation.

#include "handlers/BattleMessages.h"
#include "handlers/RoomMessages.h"
#include "standin/Characters.h"
#include "standin/Spells.h"
#include "standin/TableSessions.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tavix::standin {
namespace {

using testing::Msg;
using namespace std::chrono_literals;

class StandinTableToolsTest : public TableSessionsTest {
protected:
    std::vector<Message> take(Session& session) {
        std::vector<Message> got = inbox(session);
        inbox(session).clear();
        return got;
    }
    // The last message of a kind (command 104 and its sub-command) the session got, read past it.
    std::optional<Message> last(Session& session, int sub, int command = 104) {
        std::optional<Message> found;
        for (auto message : take(session)) {
            if (message.commandId() != command) continue;
            if (command == 104 && message.data()[0] != sub) continue;
            if (command == 104 || command == 111) message.readByte();
            found = message;
        }
        return found;
    }
    // The last message of a kind, read by `reader` (an empty message when none came).
    template <class Reader>
    auto readLast(Session& session, int sub, Reader reader) {
        auto found = last(session, sub);
        EXPECT_TRUE(found) << "no 104/" << sub;
        Message none(104);
        return reader(found ? *found : none);
    }
    std::optional<Message> until(Session& session, int sub, int limit = 200) {
        for (int n = 0; n < limit; ++n) {
            advance(500ms);
            if (auto found = last(session, sub)) return found;
        }
        return std::nullopt;
    }
    // The player's table of the game channel with Bruna as his guest in the other team.
    lobby::Table* tableWithBruna() {
        handle(alice_, Msg(104).byte(32).i32(lobby::kGameChannel).utf("Dragons").utf(""));
        lobby::Table* own = lobby::tableOf(alice_, &channel_);
        handle(bruna_, Msg(104).byte(0).i32(channel_).i32(own->number).utf(""));
        take(alice_);
        take(bruna_);
        return own;
    }

    std::int32_t channel_ = 0;
};

TEST_F(StandinTableToolsTest, TheCatalogueOffersSpellsAndItemsAndAnAccountCarriesTheItemsItChose) {
    handle(alice_, Msg(104).byte(36));
    auto catalogue = last(alice_, 36);
    ASSERT_TRUE(catalogue);
    const SpellCatalogue spells = battle_messages::readSpellCatalogue(*catalogue);
    ASSERT_EQ(spells.spells.size(), spells::catalogue().size());
    int items = 0;
    for (const auto& spell : spells.spells) items += spell->isSkill() ? 0 : 1;
    EXPECT_GT(items, spells::kSlots) << "more items than slots: a choice to make";

    // Until it chooses, the account carries the first items.
    handle(alice_, Msg(104).byte(34));
    auto carried = last(alice_, 34);
    ASSERT_TRUE(carried);
    const ChosenSpells before = battle_messages::readChosenSpells(*carried);
    EXPECT_EQ(before.slots, spells::kSlots);
    ASSERT_EQ(before.spellIds.size(), std::size_t(spells::kSlots));
    for (auto id : before.spellIds) EXPECT_FALSE(spells::find(id)->skill);

    // A spell, an unknown id and a repeat are not kept; at most three items are.
    handle(alice_, Msg(104).byte(35).i32(8).i32(1).i32(999).i32(8).i32(9).i32(10).i32(3));
    auto answer = last(alice_, 35);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->readByte(), 1);
    handle(alice_, Msg(104).byte(34));
    EXPECT_EQ(readLast(alice_, 34, battle_messages::readChosenSpells).spellIds, (std::vector<std::int32_t>{8, 9, 10}));
    // The choice lasts with the account.
    accounts::forget();
    handle(alice_, Msg(104).byte(34));
    EXPECT_EQ(readLast(alice_, 34, battle_messages::readChosenSpells).spellIds, (std::vector<std::int32_t>{8, 9, 10}));
    // An empty choice carries nothing.
    handle(alice_, Msg(104).byte(35));
    handle(alice_, Msg(104).byte(34));
    EXPECT_TRUE(readLast(alice_, 34, battle_messages::readChosenSpells).spellIds.empty());
}

TEST_F(StandinTableToolsTest, ASpellInTheOwnTurnIsToldToTheTableOnceUntilItCoolsAndOthersAreRefused) {
    lobby::Table* own = tableWithBruna();
    handle(bruna_, Msg(108).i32(channel_).i32(0).boolean(true));
    handle(alice_, Msg(104).byte(1).i32(channel_).i32(own->number));
    for (Session* s : {&alice_, &bruna_}) handle(*s, Msg(104).byte(30).i32(channel_).i32(own->number));
    take(alice_);
    take(bruna_);
    ASSERT_EQ(battle::running(channel_, own->number), true);
    // The player's turn comes first. Double shot, a spell anyone may use: the table hears it.
    const auto use = [&](Session& who, std::int32_t id) {
        handle(who, Msg(104).byte(22).i32(channel_).i32(own->number).i32(id));
    };
    use(alice_, 1);
    auto heard = last(bruna_, 22);
    ASSERT_TRUE(heard);
    const ItemUse used = battle_messages::readItemUse(*heard);
    EXPECT_TRUE(used.success);
    EXPECT_EQ(used.item->whoUse(), alice_.player);
    EXPECT_EQ(used.item->itemId(), 1);
    EXPECT_EQ(used.item->strengRequire(), spells::find(1)->strength);
    // Again while it cools, an item he does not carry, another player out of his turn: refused,
    // and only the one who asked hears it.
    take(alice_);
    const struct {
        Session* who;
        std::int32_t id;
    } refused[] = {{&alice_, 1}, {&alice_, 9}, {&bruna_, 2}, {&alice_, 999}};
    for (const auto& r : refused) {
        use(*r.who, r.id);
        auto answer = last(*r.who, 22);
        ASSERT_TRUE(answer) << r.id;
        EXPECT_FALSE(battle_messages::readItemUse(*answer).success) << r.id;
        EXPECT_FALSE(last(r.who == &alice_ ? bruna_ : alice_, 22)) << "the others hear nothing";
    }
}

TEST_F(StandinTableToolsTest, TheOwnersBetIsHeardByTheTableAndTheLosersStakeGoesToTheWinner) {
    lobby::Table* own = tableWithBruna();
    Account* alice = accounts::byId(alice_.player);
    Account* bruna = accounts::byId(bruna_.player);
    const std::int64_t aliceStone = alice->stone, brunaStone = bruna->stone;
    // A guest sets no bet; the owner not beyond his balance; within it the table hears it.
    handle(bruna_, Msg(104).byte(52).i32(channel_).i32(own->number).byte(0).i32(100));
    auto refused = last(bruna_, 52);
    ASSERT_TRUE(refused);
    EXPECT_EQ(room_messages::readBet(*refused).success, 0);
    handle(alice_, Msg(104).byte(52).i32(channel_).i32(own->number).byte(1).i32(1'000'000));
    EXPECT_EQ(readLast(alice_, 52, room_messages::readBet).success, 0) << "no such gold";
    handle(alice_, Msg(104).byte(52).i32(channel_).i32(own->number).byte(0).i32(200));
    auto set = last(bruna_, 52);
    ASSERT_TRUE(set);
    const BetAnswer bet = room_messages::readBet(*set);
    EXPECT_EQ(bet.success, 1);
    EXPECT_EQ(bet.betType, 0);
    EXPECT_EQ(bet.betMoney, 200);
    EXPECT_EQ(own->betMoney, 200);

    // The battle ends with the player's side winning: Bruna's stake is his, the level comes nearer.
    waiting_room::battleOver(channel_, *own, 0);
    auto finished = last(alice_, 16);
    ASSERT_TRUE(finished);
    const BattleFinish finish = battle_messages::readFinish(*finished);
    ASSERT_EQ(finish.winners.size(), 1u);
    ASSERT_EQ(finish.losers.size(), 1u);
    EXPECT_EQ(finish.winners[0]->bonus()->stone(), 50 + 200);
    EXPECT_EQ(finish.losers[0]->bonus()->stone(), -200);
    EXPECT_EQ(alice->stone, aliceStone + 250);
    EXPECT_EQ(bruna->stone, brunaStone - 200);
    EXPECT_EQ(finish.winners[0]->gameMoney(), alice->stone);
    EXPECT_EQ(finish.winners[0]->level().expRemain(), 60);
    EXPECT_EQ(finish.winners[0]->level().expRequire(), 40);
    EXPECT_FALSE(last(alice_, 3, 111)) << "no level reached yet";

    // The next win reaches the next level: its gifts are offered to that player alone.
    const std::int32_t level = characters::level(*alice);
    waiting_room::battleOver(channel_, *own, 0);
    const auto offered = [](const std::vector<Message>& got) {
        return std::count_if(got.begin(), got.end(), [](const Message& m) { return m.commandId() == 111; });
    };
    EXPECT_EQ(offered(aliceGot_), 1) << "the level-up gifts";
    EXPECT_EQ(offered(brunaGot_), 0);
    auto again = readLast(alice_, 16, battle_messages::readFinish);
    EXPECT_EQ(again.winners[0]->level().lv(), level + 1);
    EXPECT_EQ(again.winners[0]->level().expRemain(), 20);
    EXPECT_EQ(characters::level(*alice), level + 1);
    EXPECT_EQ(lobby::seatOfPlayer(alice_.player)->level, level + 1);
}

TEST_F(StandinTableToolsTest, TheOwnerInvitesAnOnlinePlayerWhoSitsDownAMomentLater) {
    lobby::Table* own = tableWithBruna();
    handle(alice_, Msg(104).byte(43));
    auto list = last(alice_, 43);
    ASSERT_TRUE(list);
    const auto players = room_messages::readInvitablePlayers(*list);
    ASSERT_FALSE(players.empty());
    const auto ann = std::find_if(players.begin(), players.end(), [](const auto& p) { return p.name == "ann"; });
    ASSERT_NE(ann, players.end());
    EXPECT_TRUE(ann->isFriend);
    for (const auto& p : players) EXPECT_NE(p.name, "bob") << "offline players are not offered";

    handle(alice_, Msg(104).byte(44).i32(ann->playerId));
    advance(500ms);
    EXPECT_EQ(own->players.size(), 2u) << "not at once";
    advance(2s);
    ASSERT_EQ(own->players.size(), 3u);
    EXPECT_EQ(own->players.back().name, "ann");
    EXPECT_TRUE(last(bruna_, 6)) << "the table is told";
    // Seated now, she is offered no more.
    handle(alice_, Msg(104).byte(43));
    for (const auto& p : readLast(alice_, 43, room_messages::readInvitablePlayers)) EXPECT_NE(p.name, "ann");
}

}  // namespace
}  // namespace tavix::standin
