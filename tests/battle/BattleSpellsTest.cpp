// Spells used in battle and hit points set outside a turn switch: a spell shows its circle on
// the turn's shooter, charges him its strength cost and ends 0.9 s later; the invisibility
// spell hides an enemy at once, and an invisible enemy's later spell draws nothing but still
// ends; the player's own spell also moves his strength bar and marks the spell used. A
// hit-points event sets each named fighter's hit points and bar.

#include "battle/BattleFixture.h"

namespace tavix::battle::test {
namespace {

class BattleSpellsTest : public BattleTest {
protected:
    // Frames until the event at the head of the queue is done and gone (at most `limit`).
    static int framesUntilEmpty(int limit = 200) { return framesUntil(0, limit); }
    static bool circleShown(const BatleScreen& screen) {
        return screen.useItemSprite() != nullptr && screen.useItemSprite()->isVisible();
    }
};

TEST_F(BattleSpellsTest, ASpellShowsOnTheShooterChargesHisStrengthAndEndsAfterNineTenthsOfASecond) {
    auto* screen = begin(kFoe);
    settleFighters();
    auto* hud = screen->hud();
    ASSERT_NE(hud, nullptr);
    const int myStrengthShown = hud->strengthShown();
    const int foeStrength = fighterOf(kFoe)->player().strength();

    testing::deliver(fight::itemUse(3, kBoard, kFoe, 5, true, 30));
    frames(2);  // taken, then replayed
    ASSERT_TRUE(circleShown(*screen)) << "the circle plays on the shooter";
    const Vector2& foeAt = fighterOf(kFoe)->player().mPosition();
    EXPECT_EQ(screen->useItemSprite()->getPosition(), platform::Point(foeAt.x(), foeAt.y()));
    EXPECT_EQ(fighterOf(kFoe)->player().strength(), foeStrength - 30);
    EXPECT_EQ(fighterOf(kMe)->player().strength(), 100) << "only the shooter pays";
    EXPECT_EQ(hud->strengthShown(), myStrengthShown) << "another player's spell leaves the own bar";
    EXPECT_EQ(hud->lastSpellUsed(), 0);

    // 0.9 s: still running at 0.85 s, done by 0.95 s, and the circle hidden with its end.
    frames(51);
    EXPECT_EQ(screen->actionNow(), ACTION_ITEM_USE);
    EXPECT_EQ(screen->actionList().size(), 1u) << "the spell holds the queue for 0.9 s";
    EXPECT_LE(framesUntilEmpty(), 6);
    EXPECT_FALSE(circleShown(*screen));
}

TEST_F(BattleSpellsTest, TheInvisibilitySpellHidesAnEnemyAndHisNextSpellDrawsNothingButStillEnds) {
    auto* screen = begin(kFoe);
    settleFighters();
    testing::deliver(fight::itemUse(3, kBoard, kFoe, BatleScreen::kInvisibilitySpell, true, 20));
    frames(2);
    EXPECT_TRUE(fighterOf(kFoe)->isAnThan());
    EXPECT_FALSE(fighterOf(kFoe)->isVisible()) << "an enemy's invisibility hides him on this client";
    EXPECT_LT(framesUntilEmpty(), 200);

    // His next spell: the strength is charged and the event ends after 0.9 s, with no circle.
    const int before = fighterOf(kFoe)->player().strength();
    testing::deliver(fight::itemUse(3, kBoard, kFoe, 5, true, 10));
    int shownFrames = 0, n = 0;
    for (; n < 200 && !screen->actionList().empty(); ++n) {
        frames(1);
        if (circleShown(*screen)) ++shownFrames;
    }
    EXPECT_EQ(shownFrames, 0) << "no effect is drawn for an invisible enemy";
    EXPECT_GE(n, 55) << "the event still lasts its 0.9 s";
    EXPECT_LE(n, 60);
    EXPECT_EQ(fighterOf(kFoe)->player().strength(), before - 10);
}

TEST_F(BattleSpellsTest, TheOwnSpellMovesTheStrengthBarAndMarksTheSpellUsed) {
    auto* screen = begin(kMe);
    settleFighters();
    testing::deliver(fight::itemUse(3, kBoard, kMe, 5, true, 40));
    frames(2);
    auto* hud = screen->hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(circleShown(*screen));
    EXPECT_EQ(fighterOf(kMe)->player().strength(), 60);
    EXPECT_EQ(hud->strengthShown(), 60);
    EXPECT_EQ(hud->lastSpellUsed(), 5);
    EXPECT_EQ(fighterOf(kFoe)->player().strength(), 100);
}

TEST_F(BattleSpellsTest, AHitPointsEventSetsEachNamedFightersHitPointsAndBar) {
    auto* screen = begin(kFoe);
    settleFighters();
    const float fullBar = fighterOf(kFoe)->healWidth();
    ASSERT_GT(fullBar, 0);
    testing::deliver(fight::playerInfo(3, kBoard, {{kFoe, 250, 50, 0, 0}, {kMe, 900, 80, 0, 0}}));
    EXPECT_LT(framesUntilEmpty(), 10);
    EXPECT_EQ(fighterOf(kFoe)->player().heal(), 250);
    EXPECT_FLOAT_EQ(fighterOf(kFoe)->healWidth(), fullBar / 4) << "the bar shows a quarter of 1000";
    EXPECT_EQ(fighterOf(kMe)->player().heal(), 900);
    EXPECT_EQ(screen->actionStatus(), BattleActionStatus::ACTION_IDLE);
}

}  // namespace
}  // namespace tavix::battle::test
