// The waiting rooms' rules on their own: seating after team information (never two players in
// one seat), the boss table's seating, the owner's start rule, where touches, the player menu,
// the player card and a bubble go, and what a typed bet comes to.

#include "rooms/WaitingRules.h"

#include "core/CoreTestSupport.h"
#include "core/GameController.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavix::rooms::waiting {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;
constexpr std::int32_t E = kEmpty;

TEST(WaitingRulesTest, TeamSeatingKeepsStayersAndGivesOthersTheFirstFreeSeatOfTheirTeam) {
    const struct {
        const char* what;
        Seats before;
        std::vector<TablePlayer> players;
        Seats after;
    } cases[] = {
        {"a join: the first seat of each team first", kNoSeats, {{7, 0}, {9, 1}}, {7, E, 9, E}},
        {"a stayer keeps the second seat when his mate left the first", {7, 8, 9, E}, {{8, 0}, {9, 1}}, {E, 8, 9, E}},
        {"a newcomer takes the free first seat", {E, 8, 9, E}, {{8, 0}, {9, 1}, {5, 0}}, {5, 8, 9, E}},
        {"a mover from seat 0 to a team holding seat 2 sits in 3; his mate stays", {7, 8, 9, E}, {{7, 1}, {8, 0}, {9, 1}},
         {E, 8, 9, 7}},
        // The two cases that put two players in one seat: a mover still blocking the seat he
        // left, and a third player of a team.
        {"a newcomer takes the seat a mover has just left", {7, 8, 9, E}, {{7, 1}, {8, 0}, {9, 1}, {5, 0}}, {5, 8, 9, 7}},
        {"a team's third player is not seated", {7, 8, E, E}, {{7, 0}, {8, 0}, {5, 0}}, {7, 8, E, E}},
        {"a newcomer listed before a stayer never takes his seat", {7, E, E, E}, {{5, 0}, {7, 0}}, {7, 5, E, E}},
        {"an unknown team seats nobody", kNoSeats, {{7, 4}}, kNoSeats},
        {"a player listed twice sits once", kNoSeats, {{7, 0}, {7, 0}}, {7, E, E, E}},
        {"an empty id is no player", kNoSeats, {{E, 0}}, kNoSeats},
    };
    for (const auto& c : cases) EXPECT_EQ(seatTeams(c.before, c.players), c.after) << c.what;
}

TEST(WaitingRulesTest, BossSeatingKeepsEverySeatAndFillsTheFirstGap) {
    EXPECT_EQ(seatBoss(kNoSeats, {{7}, {8}, {9}}), (Seats{7, 8, 9, E}));
    // The player of seat 1 leaves: nobody moves; the next newcomer takes seat 1.
    EXPECT_EQ(seatBoss({7, 8, 9, E}, {{7}, {9}}), (Seats{7, E, 9, E}));
    EXPECT_EQ(seatBoss({7, E, 9, E}, {{7}, {9}, {5}}), (Seats{7, 5, 9, E}));
    // A fifth player has no seat.
    EXPECT_EQ(seatBoss({1, 2, 3, 4}, {{1}, {2}, {3}, {4}, {5}}), (Seats{1, 2, 3, 4}));
    EXPECT_EQ(seatOf({1, 2, 3, 4}, 5), -1);
    EXPECT_EQ(seatOf({1, 2, 3, 4}, 3), 2);
}

TEST(WaitingRulesTest, TheOwnerStartsWhenEveryoneElseIsReadyAndANormalTableHasEqualTeams) {
    const std::int32_t owner = 1;
    const struct {
        const char* what;
        std::vector<TablePlayer> players;
        StartVerdict normal, boss;
    } cases[] = {
        {"the owner alone", {{owner, 0}}, StartVerdict::UnequalTeams, StartVerdict::Start},
        {"one ready player in the other team", {{owner, 0}, {2, 1, true}}, StartVerdict::Start, StartVerdict::Start},
        {"two against one", {{owner, 0}, {2, 0, true}, {3, 1, true}}, StartVerdict::UnequalTeams, StartVerdict::Start},
        {"two against two", {{owner, 0}, {2, 0, true}, {3, 1, true}, {4, 1, true}}, StartVerdict::Start,
         StartVerdict::Start},
        {"one not ready despite equal teams", {{owner, 0}, {2, 1, false}}, StartVerdict::NotAllReady,
         StartVerdict::NotAllReady},
        {"the owner's own flag never matters", {{owner, 0, false}, {2, 1, true}}, StartVerdict::Start, StartVerdict::Start},
        {"any team but 0 counts for team 1", {{owner, 0}, {2, 5, true}}, StartVerdict::Start, StartVerdict::Start},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mayStart(c.players, owner, true), c.normal) << c.what;
        EXPECT_EQ(mayStart(c.players, owner, false), c.boss) << c.what << " (boss)";
    }
    EXPECT_STREQ(refusalKey(StartVerdict::NotAllReady), "WAITING_NOT_ALL_READY");
    EXPECT_STREQ(refusalKey(StartVerdict::UnequalTeams), "start_not_enough_player");
    EXPECT_EQ(refusalKey(StartVerdict::Start), nullptr);
}

TEST(WaitingRulesTest, TouchesMenusCardsAndBubblesFindTheirPlaceBesideAFigure) {
    EXPECT_EQ(touchBox({100, 35}, {150, 150}, 0.15f), Rect(111.25f, 57.5f, 105, 105));
    EXPECT_EQ(otherSide(60.0f), Rect(240, 0, 240, 320));
    EXPECT_EQ(otherSide(300.0f), Rect(0, 0, 240, 320));
    EXPECT_FALSE(otherSide(std::nullopt)) << "no own figure: no team change";

    EXPECT_EQ(menuPoint({90, 35}, false), Point(98, 70));
    EXPECT_EQ(menuPoint({250, 35}, false), Point(250, 70));
    EXPECT_EQ(menuPoint({180, 35}, true), Point(180, 85));

    const Size card{180, 128};
    // Centred 15 points left of the figure, kept on the screen, rising from its bottom edge.
    EXPECT_EQ(cardFrame(Point{250, 35}, 150, card, false, false), Rect(220, 320, 180, 128));
    EXPECT_EQ(cardFrame(Point{0, 35}, 150, card, false, false), Rect(0, 320, 180, 128));
    EXPECT_EQ(cardFrame(Point{340, 35}, 150, card, false, false), Rect(300, 320, 180, 128));
    EXPECT_EQ(cardFrame(std::nullopt, 0, card, false, false), Rect(0, 320, 180, 128));
    // A boss table: 70 left of the centre; from the right edge only once a card is up.
    EXPECT_EQ(cardFrame(Point{270, 35}, 150, card, true, false), Rect(275, 320, 180, 128));
    EXPECT_EQ(cardFrame(Point{400, 35}, 150, card, true, false), Rect(405, 320, 180, 128));
    EXPECT_EQ(cardFrame(Point{400, 35}, 150, card, true, true), Rect(300, 320, 180, 128));
    EXPECT_EQ(cardFrame(Point{0, 35}, 100, card, true, true), Rect(0, 320, 180, 128));

    EXPECT_EQ(bubblePoint({90, 35}, true), Point(135, 52));
    EXPECT_EQ(bubblePoint({250, 35}, false), Point(230, 52));
    EXPECT_EQ(bubblePoint({250, 35}, false, 88), Point(230, 88)) << "below the button bar with the bet";
    EXPECT_EQ(bubblePoint({250, 120}, false, 88), Point(230, 137));
}

class BetTest : public testing::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        GameController::setLanguage("EnglistTexts.plist");
    }
};

TEST_F(BetTest, ATypedBetIsSentOnlyWithinTheSmallestBetTheBalanceAndTheWireRange) {
    const BetLimits limits{10, 100, 500, 1000, 0};
    const std::string notEnoughGold = "You do not have that much gold.";
    const struct {
        const char* gold;
        const char* stone;
        bool send;
        int kind;
        std::int32_t amount;
        std::string error;
    } cases[] = {
        {"", "", true, 0, 0, ""},             // both empty: the table's kind, no bet
        {"0", "250", true, 1, 0, ""},         // a typed gold 0 clears the bet in gold, the stone is not read
        {"25", "", true, 1, 25, ""},
        {" +25abc", "", true, 1, 25, ""},     // the lenient read
        {"5", "", false, 0, 0, "The smallest gold bet is 10."},
        {"500", "", true, 1, 500, ""},        // the whole balance
        {"501", "", false, 0, 0, notEnoughGold},
        {"", "99", false, 0, 0, "The smallest stone bet is 100."},
        {"", "1000", true, 0, 1000, ""},
        {"", "1001", false, 0, 0, "You do not have that much stone."},
        // A sign or a size the wire cannot carry is never sent; the line names the largest amount.
        {"-50", "", false, 0, 0, "The smallest gold bet is 10."},
        {"4294967346", "", false, 0, 0, "An amount can be at most 2147483647."},
    };
    for (const auto& c : cases) {
        const BetChoice choice = chooseBet(c.gold, c.stone, limits);
        EXPECT_EQ(choice.send, c.send) << c.gold << "/" << c.stone;
        EXPECT_EQ(choice.error, c.error) << c.gold << "/" << c.stone;
        if (!c.send) continue;
        EXPECT_EQ(choice.kind, c.kind) << c.gold << "/" << c.stone;
        EXPECT_EQ(choice.amount, c.amount) << c.gold << "/" << c.stone;
    }
    // A rich player's balance is compared in 64 bits: the largest wire amount is taken.
    const BetLimits rich{1, 1, std::int64_t{1} << 40, 0, 1};
    EXPECT_EQ(chooseBet("2147483647", "", rich).amount, std::numeric_limits<std::int32_t>::max());
    const BetChoice tooLarge = chooseBet("2147483648", "", rich);
    EXPECT_FALSE(tooLarge.send);
    EXPECT_EQ(tooLarge.error, "An amount can be at most 2147483647.") << "not that he is short of gold";
}

}  // namespace
}  // namespace tavix::rooms::waiting
