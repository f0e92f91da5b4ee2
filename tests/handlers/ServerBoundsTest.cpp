// What the readers take from a server that sends too much: a count the message cannot hold is
// refused like a message cut short; a list past its bound keeps its first records (a table's
// four players, a battle's fighters, a catalogue's hundred items, a list screen's rows); a walk
// keeps the frames one walk may take; and a price or amount outside the price rule is not
// offered (the table, the listing or the gift is left out).

#include "core/model/Money.h"
#include "core/model/ServerBounds.h"
#include "handlers/BattleMessages.h"
#include "handlers/ItemMessages.h"
#include "handlers/MarketMessages.h"
#include "handlers/RoomMessages.h"
#include "handlers/SessionMessages.h"
#include "handlers/SocialMessages.h"
#include "handlers/WireLists.h"
#include "support/ScriptedGameServer.h"
#include "support/ShopMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace tavix {
namespace {

using testing::Msg;

// The command is 0 because only the number of bytes left matters to the tests that use this.
Message body(std::vector<std::uint8_t> bytes) { return Message(0, std::move(bytes)); }

// fitCount compares the announced count with the bytes still unread, so a reader can size its list
// from the result. With 24 bytes left and 8 a record, 3 is accepted and 4, which would need 32,
// throws MessageRangeError. A negative count is not an error but an empty list.
TEST(WireListsTest, ACountTheMessageCannotHoldIsRefusedBeforeAnyRecordIsRead) {
    const struct {
        std::int64_t announced;
        std::size_t bodyBytes, recordBytes;
        int records;  // -1: refused
    } cases[] = {
        {-1, 0, 8, 0},                   // below 0: none
        {INT_MIN, 100, 8, 0},
        {0, 0, 8, 0},
        {3, 24, 8, 3},                   // exactly what is left
        {4, 24, 8, -1},                  // one record too many
        {INT_MAX, 10, 10, -1},           // the allocation bomb: two billion records in ten bytes
        {INT64_MAX, 2000000, 1, -1},     // no product overflows
        {5, 5, 0, 5},                    // records of no size count as a byte each
        {6, 5, 0, -1},
    };
    for (const auto& c : cases) {
        // Zeroed bytes will do, since the check looks at the length and not at the content.
        const Message message = body(std::vector<std::uint8_t>(c.bodyBytes));
        if (c.records < 0)
            EXPECT_THROW(wire_lists::fitCount(message, c.announced, c.recordBytes), MessageRangeError) << c.announced;
        else
            EXPECT_EQ(wire_lists::fitCount(message, c.announced, c.recordBytes), c.records) << c.announced;
    }
}

// The limit given to readToEnd bounds what is kept, not what is read: ten numbers with a limit of
// 3 give 0, 1, 2 and leave the message used up.
TEST(WireListsTest, RecordsToTheEndKeepTheFirstOnesAndABadTailStillRefusesTheMessage) {
    Msg ten(0);
    for (int i = 0; i < 10; ++i) ten.i32(i);
    Message whole = ten;
    EXPECT_EQ(wire_lists::readToEnd(whole, 3, [](Message& m) { return m.readInt(); }), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(whole.available()) << "every record is read";

    // Now 42 bytes: ten whole numbers and two bytes over. The eleventh read needs four and throws,
    // although the three records to keep were complete long before.
    Message cut = ten.i16(7);  // half a record at the end
    EXPECT_THROW(wire_lists::readToEnd(cut, 3, [](Message& m) { return m.readInt(); }), MessageRangeError);
}

// countWithin clamps to the range from 0 to the bound, and a negative bound gives 0. INT64_MAX
// with a bound of 500 must give 500; narrowed to 32 bits first it would turn into -1 and give 0.
TEST(ServerBoundsTest, CountsAreUsedWithinZeroAndTheirBound) {
    const struct {
        std::int64_t count;
        int most, used;
    } cases[] = {{-1, 4, 0}, {INT_MIN, 4, 0}, {0, 4, 0}, {3, 4, 3}, {4, 4, 4}, {5, 4, 4}, {INT_MAX, 10, 10},
                 {INT64_MAX, 500, 500}, {7, -1, 0}};
    for (const auto& c : cases) EXPECT_EQ(bounds::countWithin(c.count, c.most), c.used) << c.count << " / " << c.most;
}

// ---- the readers

Msg room(Msg m, int number, int players, int seats, int bet) {
    // One row of the room list, in the order readBoardList takes it. The row is added to a copy,
    // so the caller has to assign the result back. The stake comes last, which lets the price test
    // vary it alone.
    return m.i32(number).i32(players).boolean(false).i32(5).i32(1).boolean(false).utf("t").i32(seats).byte(0).i32(bet);
}

// One taken seat of a table. An id of -1 in its place stands for an empty seat and has no further
// fields.
Msg seated(Msg m, int id) { return m.i32(id).utf("p").i64(10).byte(1).utf("1").i32(3).boolean(false); }

// One fighter as readStart expects it. The closing 0 says that no boss record follows; the next
// fighter starts right after it.
Msg fighter(Msg m, int id) {
    m.i32(id);
    for (int i = 0; i < 4; ++i) m.f32(1);
    m.i32(100).i32(50).i32(0).i32(101).f32(0).f32(0).byte(1);
    return m.i32(0);  // no boss
}

// One catalogue record with its id both near the front and at the very end. The loop fills ten
// number fields with 0, and their count has to match the reader, or every following record would
// be read out of step.
Msg shopItem(Msg m, int id) {
    m.utf("").i32(id).i32(1).utf("n").i32(0).i32(0).i32(0).byte(-1).i32(0).i32(0).i32(10).i32(1);
    for (int i = 0; i < 4 + 6; ++i) m.i32(0);
    return m.utf("").i32(id);
}

// One market record with the two prices side by side, gold before stone. Seventeen zero fields
// follow, and the id is repeated at the end as in shopItem.
Msg listing(Msg m, int id, int gold, int stone) {
    m.i32(5).utf("s").i32(id).utf("n").byte(1).i32(0).i32(gold).i32(stone).i32(1);
    for (int i = 0; i < 6 + 1 + 6 + 4; ++i) m.i32(0);
    return m.utf("").i32(id);
}

// Runs one check over many readers: n well-formed records must come back as n or as the bound,
// whichever is smaller. Some messages announce their count in front, as the room list does, while
// others simply run to the end of the message, as the fighters do, so both ways of ending a list
// are covered.
TEST(ServerBoundsTest, EveryListKeepsNoMoreThanItsBound) {
    const std::size_t rows = bounds::kListRows;
    const struct {
        const char* list;
        // Builds a complete message with n records; the case chooses the header its reader needs.
        std::function<Message(int)> message;     // with n records
        // Reads the message and returns only how many records were kept.
        std::function<std::size_t(Message&)> read;
        std::size_t most;
    } cases[] = {
        {"rooms of a list",
         [](int n) {
             Msg m = Msg(7).i32(7).i32(n);
             for (int i = 0; i < n; ++i) m = room(m, i + 1, 1, 4, 0);
             return Message(m);
         },
         [](Message& m) { return room_messages::readBoardList(m).rooms.size(); }, rows},
        {"players of a table",
         [](int n) {
             // Empty seats must not use up the bound: with n at the bound the message holds twice
             // as many seats, and all n players still have to come out.
             Msg m = Msg(104).i32(7).i32(1).i32(9).i32(1).utf("t").utf("").i32(4).i32(0).i32(0);
             for (int i = 0; i < n; ++i) m = seated(m.i32(-1), 100 + i);  // an empty seat before each
             return Message(m);
         },
         [](Message& m) { return room_messages::readJoinBoard(m).players.size(); }, std::size_t(bounds::kTableSeats)},
        {"fighters of a battle",
         [](int n) {
             // The header has no fighter count, so the reader learns how many there are only by
             // reaching the end.
             Msg m = Msg(104).i32(7).i32(1).i32(20).i32(5).i32(100).byte(3).i32(90).byte(1);
             for (int i = 0; i < n; ++i) m = fighter(m, 100 + i);
             return Message(m);
         },
         [](Message& m) { return battle_messages::readStart(m).fighters.size(); }, std::size_t(bounds::kBattleFighters)},
        {"fighters' states at a next turn",
         [](int n) {
             Msg m = Msg(104).i32(7).i32(1).i32(100).byte(2).i32(45);
             for (int i = 0; i < n; ++i) m.i32(100 + i).f32(1).f32(2).f32(3).f32(4).i32(90).i32(50).utf("");
             return Message(m);
         },
         [](Message& m) { return battle_messages::readNextTurn(m).data->playerNextTurn().size(); },
         std::size_t(bounds::kBattleFighters)},
        {"fighters' states in a battle",
         [](int n) {
             Msg m = Msg(104).i32(7).i32(1);
             for (int i = 0; i < n; ++i) m.i32(100 + i).i32(90).i32(50).f32(1).f32(2);
             return Message(m);
         },
         [](Message& m) { return battle_messages::readPlayerStates(m).info->userList().size(); },
         std::size_t(bounds::kBattleFighters)},
        {"teams of a table",
         [](int n) {
             Msg m = Msg(104).i32(7).i32(1);
             // The team byte alternates between 0 and 1, so both sides grow together.
             for (int i = 0; i < n; ++i) m.i32(100 + i).byte(i % 2).i64(10).i64(20);
             return Message(m);
         },
         [](Message& m) { return room_messages::readTeamInformation(m).entries.size(); },
         std::size_t(bounds::kTableSeats)},
        {"layers of a chosen map",
         [](int n) {
             Msg m = Msg(104).i32(7).i32(1).i32(3).utf("m").i32(1400).i32(800).i32(0).byte(2);
             for (int i = 0; i < n; ++i) m.i32(10 + i).i32(0).i32(0).i32(i % 2 - 1);
             // The last field alternates between -1 and 0.
             return Message(m);
         },
         [](Message& m) { return room_messages::readChosenMap(m).plans.size(); }, std::size_t(bounds::kMapPlans)},
        {"strengthening steps' prices",
         [](int n) {
             Msg m = Msg(46).byte(10);
             for (int i = 0; i < n; ++i) m.i32(100 + i).i32(i);
             return Message(m);
         },
         [](Message& m) { return item_messages::readIncreaseItemStatCost(m).costs->size(); }, rows},
        {"items of a catalogue answer",
         [](int n) {
             // The count in front is the true one, so fitCount's kind of refusal is not what is
             // tested here, only the cut at the bound.
             Msg m = Msg(46).byte(1).i32(n);
             for (int i = 0; i < n; ++i) m = shopItem(m, 300 + i);
             return Message(m);
         },
         [](Message& m) { return item_messages::readShopList(m).items.size(); }, std::size_t(bounds::kCatalogueItems)},
        {"owned items of the own character",
         [](int n) {
             std::vector<tavix::testing::shop::Owned> owned;
             for (int i = 0; i < n; ++i) owned.push_back({5000 + i, {61, 2, "hat", -1, 1, 0, 100, {}, ""}});
             return Message(tavix::testing::shop::ownCharacter({7, 1, "me", 1, 0, 0}, {}, owned));
         },
         [](Message& m) {
             m.readByte();  // 27, the sub-command the dispatcher reads
             return item_messages::readOwnCharacter(m).items.size();
         },
         std::size_t(bounds::kOwnedItems)},
        {"listings of the flea market",
         [](int n) {
             Msg m = Msg(126).byte(1).byte(0).i32(n);
             for (int i = 0; i < n; ++i) m = listing(m, 400 + i, 0, 100);
             return Message(m);
         },
         [](Message& m) { return market_messages::readMarketList(m).listings.size(); }, rows},
        {"pages of a boss story",
         [](int n) {
             Msg m = Msg(104).byte(0);
             for (int i = 0; i < n; ++i) m.utf("");
             return Message(m);
         },
         [](Message& m) { return StoryContentData::read(m).pages.size(); }, rows},
        {"rows of a ranking",
         [](int n) {
             Msg m = Msg(104).byte(1);
             for (int i = 0; i < n; ++i) m.i32(i).utf("r").utf("1").i32(3).i64(1).i64(2).f32(0.5f);
             return Message(m);
         },
         [](Message& m) { return social_messages::readTopUsers(m).listTopUser.size(); }, rows},
        {"lines of a conversation",
         [](int n) {
             Msg m = Msg(19).i32(8);
             for (int i = 0; i < n; ++i) m.i32(i).i32(8).utf("a").i32(1).utf("b").utf("hi").boolean(true).i64(5);
             return Message(m);
         },
         [](Message& m) { return social_messages::readHistory(m).lines.size(); }, rows},
        {"spells of the catalogue",
         [](int n) {
             Msg m = Msg(46).i32(n);
             for (int i = 0; i < n; ++i) m.boolean(false).i32(i).utf("s").utf("").i32(0).i32(5).i32(10).i32(2);
             return Message(m);
         },
         [](Message& m) { return battle_messages::readSpellCatalogue(m).spells.size(); }, rows},
    };
    for (const auto& c : cases) {
        // A single record, exactly the bound, one more, and well past double. For a bound of 100
        // that is 1, 100, 101 and 207 records, of which 1, 100, 100 and 100 are kept.
        for (const std::size_t n : {std::size_t{1}, c.most, c.most + 1, 2 * c.most + 7}) {
            Message message = c.message(int(n));
            // Too many records shorten the list and do not throw, unlike a count the message
            // cannot hold.
            EXPECT_EQ(c.read(message), std::min(n, c.most)) << c.list << ": " << n;
        }
    }
}

// A walk is a row of stretches that share one budget of frames. Each stretch uses its steps, or
// one frame if it has none; the stretch that crosses the budget is shortened and those after it
// are dropped.
TEST(ServerBoundsTest, AWalkKeepsItsStretchesUpToTheFramesOneWalkMayTake) {
    const int most = bounds::kWalkSteps;
    struct Stretch {
        int direction, steps;
    };
    const struct {
        const char* walk;
        // In the third case the first stretch leaves 2 frames, so the second is cut from 10 to 2
        // and the third finds nothing left. In the fourth, 0 and -3 are kept as sent and are
        // merely charged one frame each.
        std::vector<Stretch> sent;
        std::vector<Stretch> kept;
    } cases[] = {
        {"a short walk", {{2, 5}, {1, 3}}, {{2, 5}, {1, 3}}},
        {"two billion steps", {{2, INT_MAX}, {1, 4}}, {{2, most}}},
        {"the rest of the frames", {{2, most - 2}, {1, 10}, {2, 1}}, {{2, most - 2}, {1, 2}}},
        {"used-up stretches take a frame each", {{2, 0}, {9, -3}, {1, 2}}, {{2, 0}, {9, -3}, {1, 2}}},
    };
    for (const auto& c : cases) {
        // The header up to the two coordinates; the stretches follow without a count, a direction
        // byte and a step number each.
        Msg m = Msg(104).i32(7).i32(1).i32(55).f32(10).f32(20);
        for (const auto& s : c.sent) m.byte(std::int8_t(s.direction)).i32(s.steps);
        Message message = m;
        const auto move = battle_messages::readMove(message);
        std::vector<std::pair<int, int>> kept, expected;
        // The step count of a stretch comes back from time().
        for (const auto& s : move.data->moveArray()) kept.emplace_back(s.direction(), s.time());
        for (const auto& s : c.kept) expected.emplace_back(s.direction, s.steps);
        EXPECT_EQ(kept, expected) << c.walk;
    }
    // A flood of used-up stretches: one frame each, no more than a walk's frames.
    Msg flood = Msg(104).i32(7).i32(1).i32(55).f32(10).f32(20);
    // Without a charge for empty stretches the budget would never run out, and all of them, 50
    // past the limit, would be kept.
    for (int i = 0; i < most + 50; ++i) flood.byte(1).i32(0);
    Message message = flood;
    EXPECT_EQ(battle_messages::readMove(message).data->moveArray().size(), std::size_t(most));

    // A push takes a step a frame as well: its steps stop at a walk's frames.
    const std::pair<int, int> pushes[] = {{12, 12}, {INT_MAX, most}, {-5, -5}};  // sent, kept
    // Only the upper end is bounded: 12 stays 12, INT_MAX becomes the limit, and -5 passes through
    // unchanged.
    for (const auto& [sent, kept] : pushes) {
        Message push = Msg(104).i32(7).i32(1).i32(55).f32(10).f32(20).byte(1).i32(sent);
        EXPECT_EQ(battle_messages::readPush(push).total, kept) << sent;
    }
}

// A coordinate that is NaN or infinite refuses the whole message with MessageValueError, a
// different error from the MessageRangeError of a message cut short. Each case puts the value into
// one field and keeps the rest valid, so only that field can be the cause.
TEST(ServerBoundsTest, ABattlePlaceThatIsNotAFiniteNumberRefusesTheMessage) {
    const struct {
        const char* field;
        std::function<Message(float)> message;  // the field set to the value
        std::function<void(Message&)> read;
    } cases[] = {
        {"a fighter's start",
         [](float v) {
             Msg m = Msg(104).i32(7).i32(1).i32(20).i32(5).i32(100).byte(3).i32(90).byte(1);
             // The same layout as fighter(), with the value in the second of the four leading
             // numbers.
             return Message(m.i32(100).f32(1).f32(v).f32(1).f32(1).i32(100).i32(50).i32(0).i32(101).f32(0).f32(0).byte(1).i32(0));
         },
         [](Message& m) { battle_messages::readStart(m); }},
        {"a walk's end", [](float v) { return Message(Msg(104).i32(7).i32(1).i32(55).f32(v).f32(20).byte(2).i32(3)); },
         [](Message& m) { battle_messages::readMove(m); }},
        {"a shot's launch",
         [](float v) {
             // The value goes into the second launch coordinate, while the other numbers of the
             // shot stay finite.
             Msg m = Msg(104).i32(7).i32(1).i32(55).i32(9).byte(0).byte(1).byte(-1).f32(1).f32(v);
             return Message(m.f32(0).f32(0).f32(5).f32(5).f32(1).byte(0));
         },
         [](Message& m) { battle_messages::readFire(m); }},
        {"a state at the next turn",
         [](float v) {
             Msg m = Msg(104).i32(7).i32(1).i32(55).byte(2).i32(45);
             return Message(m.i32(55).f32(1).f32(2).f32(3).f32(v).i32(90).i32(50).utf(""));
         },
         [](Message& m) { battle_messages::readNextTurn(m); }},
        {"a fighter's state", [](float v) { return Message(Msg(104).i32(7).i32(1).i32(55).i32(90).i32(50).f32(v).f32(2)); },
         [](Message& m) { battle_messages::readPlayerStates(m); }},
        {"a teleport", [](float v) { return Message(Msg(104).i32(55).f32(1).f32(2).f32(v).f32(4)); },
         [](Message& m) { battle_messages::readTeleport(m); }},
        {"a push", [](float v) { return Message(Msg(104).i32(7).i32(1).i32(55).f32(v).f32(20).byte(1).i32(3)); },
         [](Message& m) { battle_messages::readPush(m); }},
    };
    // NaN has to be tried on its own, because every ordered comparison with it is false and a
    // plain range check could let it through.
    const float refused[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
    for (const auto& c : cases) {
        for (const float value : refused) {
            // Built anew for each value, since reading uses a message up.
            Message message = c.message(value);
            EXPECT_THROW(c.read(message), MessageValueError) << c.field << " at " << value;
        }
        // Far but a number: read as sent (the camera and the physics bound it).
        Message far = c.message(-3.0e38f);
        // -3.0e38 lies close to the lowest float, about -3.4e38, but is finite, so the readers
        // test for finiteness and not for distance.
        EXPECT_NO_THROW(c.read(far)) << c.field;
    }
}

// An offered price lies between 0 and INT_MAX, both included. Where a list carries a price outside
// that range, the one entry is left out and the rest is still read; an exchange, which has no
// entries to leave out, is refused as a whole.
TEST(ServerBoundsTest, PricesOutsideThePriceRuleAreNotOffered) {
    const struct {
        // 64 bits wide, so that the first value above the limit, 2147483648, can be tested at all.
        std::int64_t price;
        bool offered;
    } rule[] = {{0, true},     {1, true},        {3500, true},     {1'000'000'001, true}, {INT_MAX, true},
                {kMostOfferedPrice + 1, false}, {-1, false}, {INT_MIN, false}, {INT64_MAX, false}};
    EXPECT_EQ(kMostOfferedPrice, INT_MAX) << "every amount a 32-bit field carries, and a player may type";
    for (const auto& c : rule) {
        EXPECT_EQ(isOfferedPrice(c.price), c.offered) << c.price;
        // A price outside the rule is shown as a dash and never as its number.
        EXPECT_EQ(offeredPriceText(c.price), c.offered ? std::to_string(c.price) : "-") << c.price;
    }

    // A table with a stake outside the rule (a negative one) is not listed; the others keep their order.
    Msg tables = Msg(7).i32(7).i32(4);
    // Table 2 alone has a negative stake. A free table and one at INT_MAX sit on the two edges of
    // the rule and stay listed.
    for (const auto& [number, bet] : std::vector<std::pair<int, int>>{{1, 0}, {2, INT_MIN}, {3, 500}, {4, INT_MAX}})
        tables = room(tables, number, 1, 4, bet);
    Message boardList = tables;
    std::vector<int> listed;
    // Table 3 coming out with its own number also shows that the row left out was read to its end.
    for (const auto& r : room_messages::readBoardList(boardList).rooms) listed.push_back(r.roomID());
    EXPECT_EQ(listed, (std::vector<int>{1, 3, 4}));

    // A listing priced outside the rule in either currency is not for sale, so not listed.
    Msg market = Msg(126).byte(1).byte(0).i32(4);
    market = listing(market, 1, 0, 100);
    // One bad currency is enough: the stone price of 100 does not save a listing whose gold price
    // is negative.
    market = listing(market, 2, INT_MIN, 100);
    market = listing(market, 3, 10, INT_MAX);
    // Free in both currencies still counts as offered, because 0 is inside the rule.
    market = listing(market, 4, 0, 0);
    Message marketList = market;
    std::vector<int> forSale;
    for (const auto& item : market_messages::readMarketList(marketList).listings) forSale.push_back(item->itemId());
    EXPECT_EQ(forSale, (std::vector<int>{1, 3, 4}));

    // Offered gifts keep the rule.
    Msg offer = Msg(111).byte(1).byte(100).byte(4);
    // Gold and stone carry a single number, the amount; the stone gift is negative and must go.
    offer.byte(GiftBonusItem::kGold).i32(50).byte(GiftBonusItem::kStone).i32(INT_MIN);
    // An item carries two numbers, its id and then its amount. For item 7 the amount of -3 is what
    // rules it out, and both numbers have to be consumed or item 8 would be misread.
    offer.byte(GiftBonusItem::kItem).i32(7).i32(-3).byte(GiftBonusItem::kItem).i32(8).i32(2);
    Message offerMessage = offer;
    const auto offered = item_messages::readGiftMessage(offerMessage);
    ASSERT_TRUE(offered);
    std::vector<std::int32_t> values;
    for (const auto& gift : offered->gifts) values.push_back(gift->value());
    // 50 is the gold amount, whereas 8 is the id of the item and not its amount of 2.
    EXPECT_EQ(values, (std::vector<std::int32_t>{50, 8}));
    // Here the first number, -5, is outside the rule, and the reader throws instead of returning a
    // shortened result.
    Message exchange = Msg(111).byte(1).i32(-5).i32(9);
    EXPECT_THROW(item_messages::readGiftExchange(exchange), MessageValueError);
}

}  // namespace
}  // namespace tavix
