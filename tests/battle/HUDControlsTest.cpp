// The own turn's controls: walking with its reports, the strength bar, charging and firing, the
// power-limit marker, and which touches the HUD takes; the HUD's showing per turn.

#include "battle/TurnFixture.h"

#include "battle/LeaveGameDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "views/Recorder.h"

namespace tavix::battle::test {
namespace {

using platform::Point;

class HUDControlsTest : public TurnTest {
protected:
    // The requests are one shot of the player's.
    static bool oneShot(const Lines& sent) { return sent.size() == 1 && sent[0].rfind("fire 3 4 ", 0) == 0; }
    // The fire button held until the bar shows a charge: a charge under way.
    static bool charging(const HUDLayer& hud) {
        down(1, middleOf(*hud.btnFire()));
        return stepUntil([&hud] { return hud.powerWidth() > 0; });
    }
    // A shot charged and let go: its request goes out with the release.
    static void fire(const HUDLayer& hud) {
        ASSERT_TRUE(charging(hud)) << "the bar never filled";
        up(1, middleOf(*hud.btnFire()));
    }
};

TEST_F(HUDControlsTest, AHeldWalkButtonStepsEachFrameAndReportsInBatchesOfTwentyOneAndOnRelease) {
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    auto* me = fighterOf(kMe);
    turnRequests();
    const float startX = me->player().mFootPosition().x();
    down(1, middleOf(*hud->btnRight()));
    frames(25);
    // 21 steps went out while walking; the foot point is the one after them.
    auto sent = turnRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "move 3 4 77 " + number(startX + 21) + "," + number(me->player().mFootPosition().y()) + " 2:21")
        << "or the foot moved on since";
    EXPECT_EQ(me->moveCount(), 4);
    up(1, middleOf(*hud->btnRight()));
    frames(1);
    EXPECT_EQ(turnRequests(), (Lines{"move 3 4 77 " + number(startX + 25) + "," +
                                     number(me->player().mFootPosition().y()) + " 2:4"}));
    EXPECT_EQ(me->player().mFootPosition().x(), startX + 25);
    EXPECT_EQ(hud->hudStatus(), HUDLayer::kIdle);

    // Walking left and letting go: the report carries direction 1.
    down(1, middleOf(*hud->btnLeft()));
    frames(3);
    up(1, middleOf(*hud->btnLeft()));
    frames(1);
    EXPECT_EQ(turnRequests(), (Lines{"move 3 4 77 " + number(startX + 22) + "," +
                                     number(me->player().mFootPosition().y()) + " 1:3"}));
}

TEST_F(HUDControlsTest, TurningWhileWalkingReportsEachDirectionsStepsOnTheirOwnRecord) {
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    auto* me = fighterOf(kMe);
    turnRequests();
    const float startX = me->player().mFootPosition().x();
    // Right held, then left pressed with a second finger, no release between.
    down(1, middleOf(*hud->btnRight()));
    frames(5);
    down(2, middleOf(*hud->btnLeft()));
    frames(2);
    up(2, middleOf(*hud->btnLeft()));
    frames(1);
    EXPECT_EQ(turnRequests(), (Lines{"move 3 4 77 " + number(startX + 3) + "," +
                                     number(me->player().mFootPosition().y()) + " 2:5 1:2"}));
    up(1, middleOf(*hud->btnRight()));
}

TEST_F(HUDControlsTest, AStepThatStartsAFallIsReportedInTheSamePoll) {
    // A ledge: the ground ends 3 points right of the player's foot.
    auto terrain = flatTerrain();
    for (int x = 203; x < kMapWidth; ++x)
        for (int y = 0; y < kGround; ++y) BitVector::setFalse(terrain.bits.get(), std::int64_t{x} * kMapHeight + y);
    useMap(terrain);
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    auto* me = fighterOf(kMe);
    turnRequests();
    down(1, middleOf(*hud->btnRight()));
    int frame = 0;
    while (!me->isDroping() && frame++ < 20) frames(1);
    ASSERT_TRUE(me->isDroping());
    const auto sent = turnRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(" 2:" + std::to_string(frame)), std::string::npos) << sent[0];
    up(1, middleOf(*hud->btnRight()));
}

TEST_F(HUDControlsTest, ChargingFillsTheBarAndReleasingFiresWithTheShareOfTheBarTimesElevenEighths) {
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    screen->angleLayer()->moveAngle(0, 45, true);
    while (screen->angleLayer()->nowAngle() != 45) screen->angleLayer()->moveAngle(screen->angleLayer()->nowAngle(), 45, true);
    turnRequests();
    EXPECT_TRUE(hud->btnFire()->isVisible());
    down(1, middleOf(*hud->btnFire()));
    frames(1);
    EXPECT_EQ(hud->fireStatus(), 1) << "the first poll only starts the charge";
    EXPECT_FLOAT_EQ(hud->powerWidth(), 0);
    frames(50);
    EXPECT_NEAR(hud->powerWidth(), 60, 0.01) << "1.2 points a frame";
    EXPECT_TRUE(hud->stopTime()) << "the seconds stop while charging";
    const int shown = hud->secondsShown();
    hud->resetTime(9);
    EXPECT_EQ(hud->secondsShown(), shown) << "frozen";
    EXPECT_FALSE(hud->btnLeft()->isVisible());
    EXPECT_FALSE(hud->mana()->isVisible());
    up(1, middleOf(*hud->btnFire()));
    // 60 of 150 points: 40 % of the bar, 0.55 of power.
    EXPECT_NEAR(hud->firePower(), 0.55f, 0.0005f);
    EXPECT_EQ(turnRequests(), (Lines{"fire 3 4 45 " + number(hud->firePower())}));
    EXPECT_FALSE(hud->allowTouch()) << "dead for the rest of the turn";
    EXPECT_NEAR(hud->vachLuc()->getPosition().x, HUDLayer::kBarAt.x + 60, 0.01);
    // A further press does nothing this turn.
    down(1, middleOf(*hud->btnFire()));
    frames(30);
    up(1, middleOf(*hud->btnFire()));
    EXPECT_TRUE(turnRequests().empty());
}

TEST_F(HUDControlsTest, AFullBarFiresByItselfAndTheLaterReleaseOnlyLetsGo) {
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    turnRequests();
    down(1, middleOf(*hud->btnFire()));
    frames(1 + 125);
    EXPECT_TRUE(turnRequests().empty()) << "exactly full is not yet past the end";
    frames(1);
    const auto sent = turnRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_GT(hud->firePower(), HUDLayer::kPowerFactor);
    EXPECT_LT(hud->firePower(), HUDLayer::kPowerFactor * 1.01f);
    EXPECT_EQ(hud->hudStatus(), HUDLayer::kIdle);
    up(1, middleOf(*hud->btnFire()));
    frames(2);
    EXPECT_TRUE(turnRequests().empty());
}

TEST_F(HUDControlsTest, AFireButtonLetGoBeforeTheFirstPollFiresNothing) {
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    turnRequests();
    down(1, middleOf(*hud->btnFire()));
    up(1, middleOf(*hud->btnFire()));
    frames(3);
    EXPECT_TRUE(turnRequests().empty());
    EXPECT_TRUE(hud->allowTouch());
    EXPECT_EQ(hud->hudStatus(), HUDLayer::kIdle);
}

TEST_F(HUDControlsTest, TheMarkerFollowsATouchOnTheBarBeforeItsLastTwelvePointsInAnyTurn) {
    auto* screen = begin(kFoe);  // not the own turn: the marker still moves
    settleFighters();
    auto* hud = hudOf(screen);
    const float left = HUDLayer::kBarAt.x, width = hud->frameWidth();
    const struct {
        Point at;
        bool moves;
    } cases[] = {
        {{left + 50, 8}, true},
        {{left + width - 13, 8}, true},
        {{left + width - 12, 8}, false},  // within the last 12 points
        {{left, 8}, false},               // the left end itself
        {{left + 50, 40}, false},         // above the bar
    };
    for (const auto& c : cases) {
        hud->powerLimit()->setPosition(left, HUDLayer::kBarAt.y);
        down(1, c.at);
        EXPECT_EQ(hud->hudStatus() == HUDLayer::kLimit, c.moves) << c.at.x << "," << c.at.y;
        EXPECT_EQ(hud->powerLimit()->getPosition().x, c.moves ? c.at.x : left);
        up(1, c.at);
        EXPECT_EQ(hud->hudStatus(), HUDLayer::kIdle);
    }
}

TEST_F(HUDControlsTest, TouchesAboveTheStripOrWithTwoFingersEndTheWayTheyShould) {
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    // Above the strip, away from the spells icon: no control.
    down(1, {200, 150});
    EXPECT_EQ(hud->hudStatus(), HUDLayer::kIdle);
    up(1, {200, 150});
    // Two fingers: lifting either ends the held control.
    down(1, middleOf(*hud->btnRight()));
    down(2, {200, 150});
    frames(2);
    up(2, {200, 150});
    EXPECT_EQ(hud->hudStatus(), HUDLayer::kIdle);
    up(1, middleOf(*hud->btnRight()));
}

TEST_F(HUDControlsTest, TheStrengthBarShowsTheShareOfTheTurnsLimit) {
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    auto* me = fighterOf(kMe);
    me->setLimitMove(120);
    me->player().setStrength(60);
    hud->handleMana(*me);
    EXPECT_FLOAT_EQ(hud->manaWidth(), hud->frameWidth() / 2);
    // A limit of 0 counts as 1 and the fill never leaves its frame.
    me->setLimitMove(0);
    hud->handleMana(*me);
    EXPECT_FLOAT_EQ(hud->manaWidth(), hud->frameWidth());
    me->player().setStrength(-5);
    hud->handleMana(*me);
    EXPECT_FLOAT_EQ(hud->manaWidth(), 0);
}

TEST_F(HUDControlsTest, TheHudShowsItsControlsForTheOwnTurnAndNothingOnceTheBattleIsOver) {
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    EXPECT_TRUE(hud->btnLeft()->isVisible() && hud->btnFire()->isVisible() && hud->spellsSprite()->isVisible());
    hud->hideFireButton();
    hud->showHud(true);
    EXPECT_TRUE(hud->btnLeft()->isVisible());
    EXPECT_FALSE(hud->btnFire()->isVisible()) << "kept hidden";
    hud->unHideFireButton();
    hud->showHud(false);
    EXPECT_FALSE(hud->btnLeft()->isVisible() || hud->btnFire()->isVisible() || hud->allowTouch());
    // The seconds: below 0 hidden, 0 shown; their box with them, never empty.
    hud->resetTime(-1);
    EXPECT_FALSE(hud->timeCount()->isVisible());
    EXPECT_FALSE(hud->time()->isVisible());
    hud->resetTime(0);
    EXPECT_TRUE(hud->timeCount()->isVisible());
    EXPECT_TRUE(hud->time()->isVisible());
    EXPECT_EQ(hud->timeCount()->getString(), "0");
    hud->resetWind(7, 135);
    EXPECT_EQ(hud->windPower()->getString(), "7");
    EXPECT_EQ(hud->wind()->getRotation(), 135);
    // Another player's bonus shows nothing; the own one shows its label.
    const auto children = hud->getChildren().size();
    hud->showBonusWithType(0, 20, kFoe);
    EXPECT_EQ(hud->getChildren().size(), children);
    hud->showBonusWithType(1, 20, kMe);
    EXPECT_EQ(hud->getChildren().size(), children + 1);
    hud->finishGame();
    hud->showHud(true);
    EXPECT_FALSE(hud->btnLeft()->isVisible());
    EXPECT_FALSE(hud->allowTouch());
}

// After the game over nothing more is sent for the battle: a charge under way when it comes ends
// without a shot, though the bar fills up and the button is let go later, and so does a walk
// without its report.
TEST_F(HUDControlsTest, AGameOverWhileTheFireButtonIsHeldEndsTheChargeWithoutAShot) {
    for (const bool walking : {false, true}) {
        SCOPED_TRACE(walking ? "walking" : "charging");
        auto* screen = myTurn();
        auto* hud = hudOf(screen);
        GameController::setShowWinnerScreen(false);
        turnRequests();
        const auto& button = walking ? hud->btnRight() : hud->btnFire();
        down(1, middleOf(*button));
        frames(30);
        if (walking) turnRequests();  // the first 21 steps went out before the end
        testing::deliver(table::finish(GameController::getRoomID(), kBoard, 0, {}, {}));
        frames(1);
        EXPECT_EQ(hud->hudStatus(), HUDLayer::kIdle) << "the charge or walk ended";
        EXPECT_FALSE(hud->btnFire()->isVisible() || hud->btnLeft()->isVisible()) << "the controls went";
        EXPECT_FALSE(screen->askBeforeClosingIfNeeded()) << "the window's close asks nothing any more";
        hud->quit();
        EXPECT_EQ(hud->leaveGameDialog(), nullptr) << "nor does the back button";
        frames(110);  // a full bar would have fired by itself by now
        up(1, middleOf(*button));
        frames(2);
        EXPECT_TRUE(turnRequests().empty());
        EXPECT_TRUE(screen->gameEnd());
        ASSERT_TRUE(stepUntil([] { return battle() == nullptr; }, 200)) << "back to the table";
        EXPECT_TRUE(turnRequests().empty());
        TearDown();
        SetUp();
    }
}

// A control held when the server ends the player's turn ends with it. The foe's turn comes, then
// his shot and, while it flies, the player's next turn; the fire button, charging all along, is
// let go during the foe's turn, while his shot still replays though the player's next turn has
// come, or once that turn shows: nothing goes out, and the next turn's own fire does. A walk held
// across the end leaves no steps to report in the next turn either.
TEST_F(HUDControlsTest, AControlHeldAcrossTheEndOfTheTurnSendsNothingAndTheNextTurnsFireGoesOut) {
    enum Release { kFoesTurn, kNextTurnCame, kNextTurnShown };
    const struct {
        const char* what;
        bool walking;
        Release release;
    } cases[] = {
        {"the fire let go during the foe's turn", false, kFoesTurn},
        {"the fire let go while the foe's shot replays, the player's next turn come", false, kNextTurnCame},
        {"the fire let go once the player's next turn shows", false, kNextTurnShown},
        {"a walk let go during the foe's turn", true, kFoesTurn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* screen = myTurn();
        auto* hud = hudOf(screen);
        turnRequests();
        const auto& button = c.walking ? hud->btnRight() : hud->btnFire();
        const float startX = fighterOf(kMe)->player().mFootPosition().x();
        if (c.walking) {
            down(1, middleOf(*button));
            ASSERT_TRUE(stepUntil([&] { return fighterOf(kMe)->player().mFootPosition().x() > startX; }))
                << "the walk under way";
        } else {
            ASSERT_TRUE(charging(*hud));
        }
        turnRequests();  // what the walk reported in the turn
        testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {}));
        ASSERT_TRUE(stepUntil([&] { return screen->gameInfo().whoFire() == kFoe; }));
        EXPECT_EQ(hud->powerWidth(), 0) << "the bar shows no charge";
        if (c.release == kFoesTurn) up(1, middleOf(*button));
        testing::deliver(fight::fire(3, kBoard, kFoe, {{-1, -50, 120, 600, 130, 240, kGround, 1.2f, {{kMe, 100}}}}));
        ASSERT_TRUE(stepUntil([&] {
            return screen->actionStatus() == BattleActionStatus::ACTION_RUNNING &&
                   screen->actionList().front().getActionType() == ACTION_FIRE;
        })) << "the foe's shot replays";
        testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
        if (c.release == kNextTurnCame) {
            ASSERT_EQ(screen->gameInfo().whoFire(), kFoe) << "the foe's shot still replays";
            up(1, middleOf(*button));
        }
        drain();
        settleFighters();
        ASSERT_EQ(screen->gameInfo().whoFire(), kMe);
        ASSERT_TRUE(hud->isShown());
        if (c.release == kNextTurnShown) up(1, middleOf(*button));
        EXPECT_TRUE(turnRequests().empty()) << "nothing of the turn that ended";
        EXPECT_EQ(hud->hudStatus(), HUDLayer::kIdle);
        ASSERT_NO_FATAL_FAILURE(fire(*hud));
        EXPECT_TRUE(oneShot(turnRequests())) << "the next turn's fire";
        TearDown();
        SetUp();
    }
}

// The server's end of the turn counts from the moment it arrives, before the turn's change plays
// (the queue takes it a frame later, or after what plays before it): a release in the same round
// as its arrival, or in the frames before the change shows, sends nothing. The charge ends, its
// bar empty; a walk ends with no report of its last steps; the spell list closes unused; the
// controls take no touch until the player's next turn, whose fire goes out.
TEST_F(HUDControlsTest, AControlLetGoOnceTheServersEndOfTheTurnHasArrivedSendsNothing) {
    enum Control { kFire, kWalk, kSpells };
    const struct {
        const char* what;
        Control control;
        bool behindASpell;  // the player's own spell plays when the end arrives: the change waits
    } cases[] = {
        {"the fire let go as the end arrives", kFire, false},
        {"the fire let go while the end waits behind the player's spell", kFire, true},
        {"a walk let go as the end arrives", kWalk, false},
        {"the spell list open as the end arrives", kSpells, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* screen = myTurn();
        auto* hud = hudOf(screen);
        turnRequests();
        const auto& button = c.control == kWalk ? hud->btnRight() : hud->btnFire();
        const float startX = fighterOf(kMe)->player().mFootPosition().x();
        if (c.control == kWalk) {
            down(1, middleOf(*button));
            ASSERT_TRUE(stepUntil([&] { return fighterOf(kMe)->player().mFootPosition().x() > startX; }))
                << "the walk under way";
        } else if (c.control == kFire) {
            ASSERT_TRUE(charging(*hud));
        } else {
            hud->showSpells();
            ASSERT_TRUE(hud->isSpellListShown());
        }
        turnRequests();  // what the walk reported in the turn
        if (c.behindASpell) {
            testing::deliver(fight::itemUse(3, kBoard, kMe, 7, true, 35));
            ASSERT_TRUE(stepUntil([&] {
                return screen->actionStatus() == BattleActionStatus::ACTION_RUNNING &&
                       screen->actionList().front().getActionType() == ACTION_ITEM_USE;
            })) << "the spell plays";
        }
        testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {}));
        EXPECT_EQ(screen->gameInfo().whoFire(), kMe) << "the change is still to play";
        EXPECT_EQ(hud->hudStatus(), HUDLayer::kIdle);
        EXPECT_FALSE(hud->allowTouch());
        EXPECT_EQ(hud->powerWidth(), 0) << "the bar shows no charge";
        EXPECT_FALSE(hud->isSpellListShown());
        if (c.control != kSpells) up(1, middleOf(*button));
        down(1, middleOf(*hud->btnFire()));  // a press of the fire button before the change plays
        frames(3);
        if (c.behindASpell) {
            EXPECT_EQ(screen->gameInfo().whoFire(), kMe) << "the spell still plays";
        }
        up(1, middleOf(*hud->btnFire()));
        EXPECT_TRUE(turnRequests().empty()) << "nothing of the turn that ended";
        drain();
        ASSERT_EQ(screen->gameInfo().whoFire(), kFoe);
        EXPECT_TRUE(turnRequests().empty()) << "nothing of the turn that ended";
        testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
        drain();
        settleFighters();
        ASSERT_TRUE(hud->isShown());
        ASSERT_NO_FATAL_FAILURE(fire(*hud));
        EXPECT_TRUE(oneShot(turnRequests())) << "the next turn's fire";
        TearDown();
        SetUp();
    }
}

// Nothing is sent and nothing happens when the turn's count reaches 0: the server ends the turn
// with its next-turn message, and until then the player walks and fires as before.
TEST_F(HUDControlsTest, AtZeroTheControlsStayUntilTheServersNextTurn) {
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    auto* me = fighterOf(kMe);
    turnRequests();
    // The count runs out: the controls stay, and a walk goes on below 0.
    ASSERT_TRUE(stepUntil([&] { return screen->turnTime() <= 0; }, 30 * 60));
    EXPECT_TRUE(hud->isShown());
    EXPECT_TRUE(hud->btnLeft()->isVisible() && hud->btnRight()->isVisible() && hud->btnFire()->isVisible());
    down(1, middleOf(*hud->btnRight()));
    const float before = me->player().mFootPosition().x();
    ASSERT_TRUE(stepUntil([&] { return screen->turnTime() <= -1; }, 3 * 60)) << "the count goes on below 0";
    EXPECT_GT(me->player().mFootPosition().x(), before) << "the walk went on";
    up(1, middleOf(*hud->btnRight()));
    frames(1);
    const auto walks = turnRequests();
    EXPECT_FALSE(walks.empty());
    for (const auto& line : walks) EXPECT_EQ(line.rfind("move 3 4 77 ", 0), 0u) << "the walk's reports alone: " << line;
    EXPECT_LT(hud->secondsShown(), 0) << "no number below 0";
    // A shot charged and fired after 0.
    down(1, middleOf(*hud->btnFire()));
    frames(30);
    EXPECT_GT(hud->powerWidth(), 0) << "the charge fills";
    up(1, middleOf(*hud->btnFire()));
    const auto sent = turnRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind("fire 3 4 ", 0), 0u) << sent[0];
    // The server's next turn ends it.
    EXPECT_TRUE(hud->isShown());
    testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {}));
    drain();
    EXPECT_FALSE(hud->isShown());
    EXPECT_FALSE(hud->btnLeft()->isVisible());
}

// An own turn reached in live play is offered whatever its count: with a time in turn of 3 s, 5 s
// or none, the foe's walk and shot replay for longer than that. The controls show with the turn's
// notice, the count is hidden below 0, and the player's fire goes out.
TEST_F(HUDControlsTest, EveryOwnTurnReachedLiveIsOfferedWhateverItsCount) {
    for (const int seconds : {3, 5, 0}) {
        SCOPED_TRACE(std::to_string(seconds) + " s a turn");
        fight::Settings settings;
        settings.whoFire = kFoe;
        settings.timeInTurn = seconds;
        auto* screen = start(settings, {fighter(kMe, 200, 101), fighter(kFoe, 600, 102)});
        testing::deliver(fight::doneLoading());
        drain();
        settleFighters();
        auto* hud = hudOf(screen);
        turnRequests();
        // The foe's quick answer: a walk of 300 steps and a shot, and the player's turn, in one write.
        testing::deliver(fight::move(3, kBoard, kFoe, 300, kGround, {{1, 300}}));
        testing::deliver(fight::fire(3, kBoard, kFoe, {{-1, -50, 120, 300, 130, 240, kGround, 1.2f, {{kMe, 100}}}}));
        testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
        EXPECT_GT(drain(), 6 * 60) << "the replay played live, longer than the turn";
        EXPECT_EQ(fighterOf(kMe)->player().heal(), 900);
        ASSERT_EQ(screen->gameInfo().whoFire(), kMe);
        EXPECT_TRUE(hud->isShown()) << "the player's turn is offered";
        EXPECT_TRUE(hud->btnLeft()->isVisible() && hud->btnRight()->isVisible() && hud->btnFire()->isVisible());
        EXPECT_GT(hud->myTurn()->numberOfRunningActions(), 0u) << "with its notice";
        EXPECT_LT(hud->secondsShown(), 0) << "no count below 0";
        EXPECT_FALSE(hud->timeCount()->isVisible());
        settleFighters();
        down(1, middleOf(*hud->btnFire()));
        frames(30);
        up(1, middleOf(*hud->btnFire()));
        const auto sent = turnRequests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].rfind("fire 3 4 ", 0), 0u) << sent[0];
        TearDown();
        SetUp();
    }
}

// The server ends a turn, not the machine's clock: an own turn offered live after the foe's replay,
// its 3 s long gone, keeps its controls through a pause, a stop or a stall of the program while the
// server sends nothing, and the player's fire goes out; the server's next turn ends it.
TEST_F(HUDControlsTest, AnOwnTurnOfferedLiveKeepsItsControlsThroughAPauseAStopOrAStall) {
    enum Gap { kPaused, kStopped, kStalled };
    for (const Gap gap : {kPaused, kStopped, kStalled}) {
        SCOPED_TRACE(gap == kPaused ? "paused 3 s" : gap == kStopped ? "stopped 3 s" : "one frame of 2 s");
        fight::Settings settings;
        settings.whoFire = kFoe;
        settings.timeInTurn = 3;
        auto* screen = start(settings, {fighter(kMe, 200, 101), fighter(kFoe, 600, 102)});
        testing::deliver(fight::doneLoading());
        drain();
        settleFighters();
        auto* hud = hudOf(screen);
        testing::deliver(fight::fire(3, kBoard, kFoe, {{-1, -50, 120, 600, 130, 240, kGround, 1.2f, {{kMe, 100}}}}));
        testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
        drain();
        settleFighters();
        ASSERT_TRUE(hud->isShown()) << "offered, its count below 0";
        turnRequests();
        const int before = screen->turnTime();
        auto& director = platform::Director::instance();
        if (gap == kPaused) {
            director.stopAnimation();
            director.pause();
            director.idle(3);
            director.resume();
            director.startAnimation();
        } else {
            stoppedFor_ += gap == kStopped ? 3 : 2;
        }
        ASSERT_TRUE(stepUntilTheTurnClockMoves(before)) << "the frame after the gap";
        EXPECT_TRUE(hud->isShown());
        EXPECT_TRUE(hud->btnLeft()->isVisible() && hud->btnRight()->isVisible() && hud->btnFire()->isVisible());
        ASSERT_NO_FATAL_FAILURE(fire(*hud));
        EXPECT_TRUE(oneShot(turnRequests()));
        testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {}));
        drain();
        EXPECT_FALSE(hud->isShown()) << "the server's next turn ends it";
        TearDown();
        SetUp();
    }
}

TEST_F(HUDControlsTest, TheBackButtonAsksAndOkLeavesBehindTheReplayUnderWay) {
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    turnRequests();
    hud->quit();
    ASSERT_NE(hud->leaveGameDialog(), nullptr);
    EXPECT_TRUE(hud->leaveGameDialog()->isShow());
    EXPECT_EQ(hud->leaveGameDialog()->mainText()->text(), GameResources::textOf("LEAVEGAME_CONFIRM"));
    // Cancel only closes.
    tap(hud->leaveGameDialog()->cancelButton()->frame().origin + Point(5, 5));
    EXPECT_FALSE(hud->leaveGameDialog()->isShow());
    frames(3);
    EXPECT_TRUE(turnRequests().empty());
    // The same dialog again; OK queues the leave behind the walk replay under way.
    auto* dialog = hud->leaveGameDialog();
    testing::deliver(fight::move(3, kBoard, kFoe, 0, 0, {{1, 30}}));
    hud->quit();
    EXPECT_EQ(hud->leaveGameDialog(), dialog);
    tap(hud->leaveGameDialog()->okButton()->frame().origin + Point(5, 5));
    EXPECT_FALSE(dialog->isShow());
    frames(10);
    EXPECT_TRUE(turnRequests().empty()) << "the walk still runs";
    drain();
    EXPECT_EQ(turnRequests(), (Lines{"leave board 3 4"}));
}

TEST_F(HUDControlsTest, TheVoiceButtonSitsInTheHudAndSaysSoWithoutAMicrophone) {
    auto* screen = myTurn();
    auto* voice = hudOf(screen)->voiceButton();
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->superview(), &gl());
    // The tests' audio driver records silence: the button is there to press.
    EXPECT_FALSE(voice->isDisabled());
}

}  // namespace
}  // namespace tavix::battle::test
