// Leaving and finishing: game over back to the table, the own leave by channel, others
// leaving, the next boss stage taking the queue over, and a lost connection, which tears the
// battle down once whatever is pending.

#include "battle/BattleFixture.h"

#include "core/AvatarCharacter.h"

namespace tavix::battle::test {
namespace {

using Kind = ScreenScenes::Kind;
using Kinds = std::vector<Kind>;

TEST_F(BattleTest, GameOverWaitsForTheShotThenTwoSecondsThenGoesBackToTheTable) {
    for (const int channel : {kGameChannel, kBossChannel}) {
        GameController::setRoomID(channel);
        opened_.clear();
        auto* screen = begin(kFoe);
        settleFighters();
        GameController::setShowWinnerScreen(false);
        testing::deliver(fight::fire(channel, kBoard, kFoe, {{-1, -100, 150, 590, 130, 400, 100, 1.0f, {{kMe, 100}}}}));
        ASSERT_TRUE(stepUntil([&] { return screen->actionNow() == ACTION_FIRE; }));
        testing::deliver(table::finish(channel, kBoard, 1, {}, {}));  // while the shot is replayed
        ASSERT_TRUE(stepUntil([&] { return screen->actionNow() == ACTION_FINISH_GAME; }));
        EXPECT_EQ(fighterOf(kMe)->player().heal(), 900) << "the shot landed first";
        frames(118);
        EXPECT_TRUE(opened_.empty());
        EXPECT_TRUE(screen->gameEnd());
        frames(4);
        EXPECT_EQ(opened_, Kinds{channel == kGameChannel ? Kind::WaitingScreen : Kind::WaitingBossScreen});
        EXPECT_TRUE(GameController::getShowWinnerScreen());
        EXPECT_TRUE(ObjectRegistry::getInstance().shooterList().empty());
        EXPECT_TRUE(physicsWorld()->mListPlan().empty());
        EXPECT_EQ(physicsWorld()->registeredPlanCount(), 0);
        EXPECT_TRUE(requests().size() == 1) << "the done-loading request alone";
        seat(kMe, 0, "alice");
    }
}

// A server that decides the result when the shot is fired sends the shot, the next turn and the
// finish right after each other: the winning shot still flies and lands, the turn passes (the
// player's, which the game's end takes from him), and the result board comes 2 s after, as it
// would after a server that waits out the flight.
TEST_F(BattleTest, TheLastShotFliesBeforeTheResultBoardThoughTheEndComesRightBehindIt) {
    auto* screen = begin(kFoe);
    settleFighters();
    opened_.clear();
    testing::deliver(fight::fire(kGameChannel, kBoard, kFoe, {{-1, -100, 150, 590, 130, 400, 100, 1.0f, {{kMe, 1000}}}}));
    testing::deliver(fight::nextTurn(kGameChannel, kBoard, kMe, 0, 0, {}));
    testing::deliver(table::finish(kGameChannel, kBoard, 1, {}, {}));
    ASSERT_TRUE(stepUntil([&] { return screen->actionNow() == ACTION_FIRE; }));
    int flying = 0;  // frames the shot was under way
    while (screen->actionNow() == ACTION_FIRE && flying < 600) frames(1), ++flying;
    EXPECT_GT(flying, 60) << "the shot flew at its pace";
    EXPECT_TRUE(opened_.empty());
    ASSERT_TRUE(stepUntil([&] { return screen->actionNow() == ACTION_FINISH_GAME; }));
    EXPECT_EQ(fighterOf(kMe)->player().heal(), 0) << "the rival fell";
    EXPECT_EQ(screen->gameInfo().whoFire(), kMe) << "the next turn was applied";
    EXPECT_FALSE(screen->hud()->isShown()) << "but not offered: the game is over";
    EXPECT_FALSE(screen->hud()->btnLeft()->isVisible() || screen->hud()->btnFire()->isVisible());
    EXPECT_EQ(screen->hud()->myTurn()->numberOfRunningActions(), 0u) << "no banner";
    ASSERT_TRUE(stepUntil([&] { return clientLogText().find("EVENT DONE fire") != std::string::npos; }, 120));
    EXPECT_TRUE(opened_.empty()) << "the board waits its 2 s";
    ASSERT_TRUE(stepUntil([&] { return !opened_.empty(); }, 200));
    EXPECT_EQ(opened_, Kinds{Kind::WaitingScreen});
}

// The winning shot carves the last of the rival's ground away, at the map's foot, and deals him
// all he had left; the finish comes right behind it. Before the result board he dies and falls.
TEST_F(BattleTest, ARivalWhoseLastGroundTheWinningShotTakesDiesAndFallsBeforeTheResultBoard) {
    CollisionMap terrain = flatTerrain();
    for (int x = 500; x < kMapWidth; ++x)
        for (int y = 20; y < kGround; ++y) BitVector::setFalse(terrain.bits.get(), std::int64_t{x} * kMapHeight + y);
    useMap(terrain);
    auto* screen = begin(kMe);
    settleFighters();
    opened_.clear();
    const std::shared_ptr<UnitCharacter> rival = screen->characterList().at(1);  // kept past the teardown
    ASSERT_EQ(rival->playerID(), kFoe);
    const float stood = rival->player().mFootPosition().y();
    ASSERT_LT(stood, 25) << "on the thin ground";
    testing::deliver(fight::fire(kGameChannel, kBoard, kMe, {{-1, 0, 150, 200, 130, 600, stood - 4, 1.0f, {{kFoe, 1000}}}}));
    testing::deliver(table::finish(kGameChannel, kBoard, 0, {}, {}));
    ASSERT_TRUE(stepUntil([&] { return rival->shooter()->isDie() || !opened_.empty(); }));
    EXPECT_TRUE(opened_.empty()) << "dead before the board";
    ASSERT_TRUE(stepUntil([&] { return rival->player().mFootPosition().y() < stood - 20 || !opened_.empty(); }));
    EXPECT_TRUE(opened_.empty()) << "and falling through where his ground was";
    EXPECT_TRUE(rival->isDroping());
    ASSERT_TRUE(stepUntil([&] { return !opened_.empty(); }, 200));
    EXPECT_EQ(opened_, Kinds{Kind::WaitingScreen});
}

// A table of neither channel has no waiting room: the game over leads to the town, as the own
// leave from such a table does, instead of leaving the emptied battle current.
TEST_F(BattleTest, GameOverAtATableOfNeitherChannelGoesToTheTown) {
    constexpr int kOtherRoom = 11;
    GameController::setRoomID(kOtherRoom);
    auto* screen = begin(kFoe);
    settleFighters();
    requests();
    opened_.clear();
    overlay_->shows = 0;
    testing::deliver(table::finish(kOtherRoom, kBoard, 1, {}, {}));
    ASSERT_TRUE(stepUntil([&] { return screen->actionNow() == ACTION_FINISH_GAME; }));
    frames(118);
    EXPECT_TRUE(opened_.empty()) << "two seconds first";
    frames(4);
    EXPECT_EQ(opened_, Kinds{Kind::MainScreen});
    EXPECT_EQ(requests(), Lines{"leave lobby"});
    EXPECT_GT(overlay_->shows, 0);
    EXPECT_TRUE(ObjectRegistry::getInstance().shooterList().empty());
}

TEST_F(BattleTest, TheOwnLeaveWaitsForTheReplayAndGoesToTheRoomListOrFromTheBossChannelToTheTown) {
    const struct {
        int channel;
        Lines sent;
        Kinds opened;
        bool busy;
    } cases[] = {
        {kGameChannel, {"leave board 3 4"}, {Kind::RoomScreen}, false},
        {kBossChannel, {"leave board 5 4", "leave lobby"}, {Kind::MainScreen}, true},
        {11, {"leave board 11 4", "leave lobby"}, {Kind::MainScreen}, true},  // neither: to the town
    };
    for (const auto& c : cases) {
        GameController::setRoomID(c.channel);
        seat(kMe, 0, "alice");
        auto* screen = begin(kFoe);
        settleFighters();
        requests();
        opened_.clear();
        overlay_->shows = 0;
        testing::deliver(fight::move(c.channel, kBoard, kFoe, 0, 0, {{1, 10}}));
        frames(3);
        screen->hud()->leaveGame();
        frames(5);
        EXPECT_TRUE(requests().empty()) << c.channel << ": the walk first";
        drain();
        frames(2);
        EXPECT_EQ(requests(), c.sent) << c.channel;
        EXPECT_EQ(opened_, c.opened) << c.channel;
        EXPECT_EQ(overlay_->shows > 0, c.busy) << c.channel;
        EXPECT_TRUE(ObjectRegistry::getInstance().playerList().empty());
        EXPECT_FALSE(GameController::getScreen() == screen && !screen->isTornDown());
    }
}

TEST_F(BattleTest, AnotherPlayersLeaveIsToldAndHisFighterDiesTheOwnIdKillsWithoutAToast) {
    struct Figure final : tavix::AvatarCharacter, platform::Node {
        explicit Figure(int id) : id_(id) {}
        std::int32_t playerID() const override { return id_; }
        void resetAvatarLayout(const std::string&) override {}
        void setGender(std::int8_t) override {}
        void showOwnerKey(bool) override {}
        int id_;
    };
    auto& avatars = ObjectRegistry::getInstance().playerAvataList();
    auto bruno = std::make_shared<Figure>(kFoe);
    avatars.push_back(bruno);
    layer->addChild(bruno);
    begin(kFoe);
    testing::deliver(table::someoneLeft(kFoe, kMe));
    drain();
    EXPECT_EQ(notices_->toasts, Lines{"bruno has left the battle./2"});
    EXPECT_EQ(bruno->getParent(), nullptr);
    EXPECT_TRUE(avatars.empty());
    EXPECT_FALSE(fighterOf(kFoe)->healFrame()->isVisible()) << "dead";
    battle()->onSOLeaveBoard(kMe);
    drain();
    EXPECT_EQ(notices_->toasts.size(), 1u) << "no toast for the own id";
    EXPECT_FALSE(fighterOf(kMe)->healFrame()->isVisible());
}

TEST_F(BattleTest, ANewStageTakesOverTheEventsQueuedAfterItsStartInTheirOrder) {
    GameController::setRoomID(kBossChannel);
    auto* first = begin(kMe);
    const auto keep = first->self();  // the old stage's layer, kept to look at once it has gone
    settleFighters();
    requests();
    // The next stage's start reaches the battle, with a walk and a bonus right behind it.
    fight::Settings settings;
    settings.whoFire = kFoe;
    testing::deliver(fight::start(kBossChannel, kBoard, settings, {fighter(kMe, 300), fighter(kFoe, 500)}));
    testing::deliver(fight::move(kBossChannel, kBoard, kFoe, 0, 0, {{1, 2}}));
    testing::deliver(fight::bonus(kBossChannel, kBoard, kMe, 0, 25));
    EXPECT_EQ(first->actionList().front().getActionType(), ACTION_NEXT_STAGE);
    frames(2);
    auto* next = battle();
    ASSERT_NE(next, first);
    EXPECT_TRUE(first->actionList().empty());
    EXPECT_TRUE(first->isTornDown());
    EXPECT_TRUE(ObjectRegistry::getInstance().nextStageMessages().empty());
    std::vector<int> kinds;
    for (const auto& action : next->actionList()) kinds.push_back(action.getActionType());
    EXPECT_EQ(kinds, (std::vector<int>{ACTION_INIT_MAP_AND_SHOOTER, ACTION_GAME_INFO, ACTION_MOVE, ACTION_SHOW_BONUS}));
    EXPECT_EQ(ObjectRegistry::getInstance().shooterList().size(), 2u) << "the new stage's fighters";
    drain();
    EXPECT_EQ(requests(), Lines{"done loading 5 4"});
    EXPECT_TRUE(opened_.empty());
}

TEST_F(BattleTest, ALostConnectionTearsTheBattleDownOnceAndNothingPendingRunsAfterIt) {
    // Game over pending: the way back to the table never comes.
    auto* screen = begin(kFoe);
    settleFighters();
    testing::deliver(table::finish(3, kBoard, 0, {}, {}));
    testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
    frames(30);
    sound_->calls.clear();
    screen->finishGameByDisconnect();
    EXPECT_TRUE(screen->actionList().empty());
    EXPECT_TRUE(screen->getChildren().empty());
    EXPECT_TRUE(physicsWorld()->mListPlan().empty());
    EXPECT_EQ(sound_->calls, (Lines{"stop", "music nhacnen.mp3 loop"}));
    EXPECT_TRUE(GameController::getShowWinnerScreen());
    frames(300);
    EXPECT_TRUE(opened_.empty()) << "the pending finish was cancelled";
    EXPECT_EQ(screen->gameInfo().whoFire(), kFoe) << "no later event ran";
    sound_->calls.clear();
    screen->finishGameByDisconnect();
    EXPECT_TRUE(sound_->calls.empty()) << "torn down once";

}

}  // namespace
}  // namespace tavix::battle::test
