// The battle's event queue: one event at a time in arrival order, each over three frames or
// more; a replay that runs holds every later event back; a refused spell queues nothing; game
// over ends the queue; and an event whose fighter is missing, a walk stretch of no known
// direction or a kind nobody knows never stops it.

#include "battle/BattleFixture.h"

namespace tavix::battle::test {
namespace {

TEST_F(BattleTest, EventsRunOneAtATimeInArrivalOrderThreeFramesEach) {
    auto* screen = begin(kFoe);
    settleFighters();
    // Two events in the same frame: taken, run and removed, then the next.
    screen->onBonusWithType(1, 5, kFoe);
    screen->onTranformationWithUser(kFoe, 500, 100, 500, 112);
    ASSERT_EQ(screen->actionList().size(), 2u);
    frames(1);
    EXPECT_EQ(screen->actionStatus(), BattleActionStatus::ACTION_RUNNING) << "taken, nothing else in that frame";
    EXPECT_EQ(screen->actionNow(), ACTION_SHOW_BONUS);
    EXPECT_EQ(framesUntil(1), 2);
    EXPECT_EQ(fighterOf(kFoe)->player().mFootPosition().x(), 600) << "the teleport has not run yet";
    frames(2);
    EXPECT_EQ(screen->actionNow(), ACTION_TRANSFORM);
    EXPECT_EQ(fighterOf(kFoe)->player().mFootPosition().x(), 500);
    EXPECT_EQ(framesUntil(0), 1);
    EXPECT_EQ(screen->actionStatus(), BattleActionStatus::ACTION_IDLE);

    // A refused spell queues nothing; a spell used does.
    auto spell = std::make_shared<ItemInfo>();
    spell->setWhoUse(kFoe);
    screen->onItemUseOnBattle(spell, false);
    EXPECT_TRUE(screen->actionList().empty());
    testing::deliver(fight::itemUse(3, kBoard, kFoe, 5, false));
    EXPECT_TRUE(screen->actionList().empty());
    testing::deliver(fight::itemUse(3, kBoard, kFoe, 5, true, 10));
    EXPECT_EQ(screen->actionList().size(), 1u);
}

TEST_F(BattleTest, ANextTurnThatArrivesDuringAShotIsAppliedOnlyAfterItsLastBullet) {
    auto* screen = begin(kFoe);
    settleFighters();
    testing::deliver(fight::fire(3, kBoard, kFoe,
                                 {{-1, -120, 150, 590, 130, 420, 100, 1.5f, {}}, {-1, -100, 160, 590, 130, 450, 100, 1.5f, {}}}));
    ASSERT_TRUE(stepUntil([&] { return screen->actionNow() == ACTION_FIRE; }));
    testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));  // while the shot is replayed
    frames(200);
    ASSERT_EQ(screen->actionNow(), ACTION_FIRE) << "the second bullet still flies";
    EXPECT_EQ(screen->gameInfo().whoFire(), kFoe);
    EXPECT_EQ(screen->actionList().size(), 2u);
    drain();
    EXPECT_EQ(screen->gameInfo().whoFire(), kMe);
}

TEST_F(BattleTest, AfterGameOverNoLaterEventOfTheBattleRuns) {
    auto* screen = begin(kFoe);
    settleFighters();
    testing::deliver(table::finish(3, kBoard, 0, {}, {}));
    testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
    testing::deliver(fight::move(3, kBoard, kFoe, 0, 0, {{1, 20}}));
    frames(100);
    EXPECT_EQ(screen->actionNow(), ACTION_FINISH_GAME);
    EXPECT_EQ(screen->actionStatus(), BattleActionStatus::ACTION_WAITING);
    EXPECT_EQ(screen->actionList().size(), 3u);
    EXPECT_EQ(screen->gameInfo().whoFire(), kFoe);
    EXPECT_EQ(fighterOf(kFoe)->player().mFootPosition().x(), 600);
}

// Every event that names a fighter the battle does not have ends without effect, and the next
// event runs: the queue never stops. Loading not yet complete is the same case.
TEST_F(BattleTest, AnEventWhoseFighterIsMissingIsDroppedAndNeverStallsTheQueue) {
    constexpr int kNobody = 4242;
    auto spell = std::make_shared<ItemInfo>();
    spell->setWhoUse(kNobody);
    spell->setItemId(5);
    const struct {
        const char* what;
        std::function<void(BatleScreen&)> queue;
    } cases[] = {
        {"walk", [](BatleScreen& s) { testing::deliver(fight::move(3, kBoard, kNobody, 0, 0, {{1, 5}})); }},
        {"shot", [](BatleScreen& s) { testing::deliver(fight::fire(3, kBoard, kNobody, {{-1, 10, 10, 1, 1, 5, 5, 1, {{kMe, 50}}}})); }},
        {"spell", [spell](BatleScreen& s) { s.onItemUseOnBattle(spell, true); }},
        {"teleport", [](BatleScreen& s) { s.onTranformationWithUser(kNobody, 10, 10, 10, 20); }},
        {"push", [](BatleScreen& s) { testing::deliver(fight::push(3, kBoard, kNobody, 30, 100, 1, 4)); }},
        {"bonus", [](BatleScreen& s) { testing::deliver(fight::bonus(3, kBoard, kNobody, 0, 10)); }},
        {"hit points", [](BatleScreen& s) { testing::deliver(fight::playerInfo(3, kBoard, {{kNobody, 5, 5, 0, 0}})); }},
        {"leave", [](BatleScreen& s) { s.onSOLeaveBoard(kNobody); }},
    };
    for (const auto& c : cases) {
        // Before the fighters are placed (the shot's shooter is the turn's, here nobody), then in battle.
        for (const bool loaded : {false, true}) {
            auto* screen = loaded ? begin(kNobody) : startDuel(kNobody);
            c.queue(*screen);
            testing::deliver(fight::nextTurn(3, kBoard, kFoe, 3, 90, {}));
            EXPECT_LT(drain(200), 200) << c.what << (loaded ? " in battle" : " while loading");
            EXPECT_EQ(screen->gameInfo().whoFire(), kFoe) << c.what << ": the next event ran";
            EXPECT_NEAR(screen->windVec().y(), 7.5f, 1e-4) << c.what << ": its wind applied";
            if (loaded) {
                EXPECT_EQ(fighterOf(kMe)->player().heal(), 1000) << c.what;
            }
        }
    }
    EXPECT_TRUE(notices_->toasts.empty());
}

TEST_F(BattleTest, AWalkStretchOfNoKnownDirectionIsDroppedAndTheWalkGoesOn) {
    auto* screen = begin(kFoe);
    settleFighters();
    const float before = fighterOf(kFoe)->player().mFootPosition().x();
    testing::deliver(fight::move(3, kBoard, kFoe, 0, 0, {{5, 3}, {0, 2}, {2, 4}}));
    testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
    EXPECT_LT(drain(100), 100);
    EXPECT_EQ(fighterOf(kFoe)->player().mFootPosition().x(), before + 4) << "only the four steps right";
    EXPECT_EQ(screen->gameInfo().whoFire(), kMe);
}

TEST_F(BattleTest, AnEventOfAKindNobodyKnowsGoesAFrameAfterItIsTaken) {
    ObjectRegistry::getInstance().nextStageMessages() = {ActionObject(99, {}), ActionObject(ACTION_SHOW_BONUS, {kFoe, 0, 1})};
    GameController::changeScreen(BatleScreen::scene());
    auto* screen = battle();
    frames(1);
    EXPECT_EQ(screen->actionNow(), 99);
    EXPECT_EQ(framesUntil(1), 2);
    EXPECT_EQ(screen->actionList().front().getActionType(), ACTION_SHOW_BONUS);
}

}  // namespace
}  // namespace tavix::battle::test
