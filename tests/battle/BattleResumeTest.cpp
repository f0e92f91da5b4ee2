// Turns that went by while nothing was played: the game paused (the window hidden), the program
// stopped (a frozen machine, a debugger: the backlog is read only when it goes on), or a machine
// behind the game time; and a quick server, whose turns a machine that keeps its pace plays whole.
// What is past is applied at once (BattleTimeline.h tells the rule), the terrain carved as the
// replay carves it; a battle over meanwhile goes straight to its result; an own turn offered in
// live play lasts until the server's next turn; a shot the player lets go as the window comes back
// plays. The turns' clock goes on while the game is paused or stopped. (The timeline's own tests
// take each order of arrivals.)

#include "battle/TurnFixture.h"

#include "net/MessageArrival.h"
#include "platform/engine/Director.h"
#include "platform/engine/Geometry.h"

#include <chrono>
#include <map>
#include <optional>

namespace tavix::battle::test {
namespace {

// What a battle leaves behind: the terrain's collision bits and colour picture, and each
// fighter's foot, hit points and strength.
struct Outcome {
    std::vector<bool> solid;
    std::vector<std::uint8_t> colour;
    std::vector<std::string> fighters;
};

class BattleResumeTest : public TurnTest {
protected:
    // The program stopped for `seconds`: the machine's clock goes on, the frames' clock does not,
    // and nothing is read meanwhile. It goes on until a frame has read the turn's clock anew.
    void stop(double seconds) {
        const int before = battle()->turnTime();
        stoppedFor_ += seconds;
        EXPECT_TRUE(stepUntilTheTurnClockMoves(before)) << "no frame read the turn's clock";
    }

    // The game paused as the life cycle pauses it (the window inactive or minimised), and resumed.
    static void pause() {
        auto& director = platform::Director::instance();
        director.stopAnimation();
        director.pause();
    }
    static void resume() {
        auto& director = platform::Director::instance();
        director.resume();
        director.startAnimation();
    }
    // ... and played until the frame that catches up has counted the turn's time anew.
    void resumeUntilTheTurnClockMoves() {
        const int before = battle()->turnTime();
        resume();
        EXPECT_TRUE(stepUntilTheTurnClockMoves(before)) << "no frame read the turn's clock";
    }
    // Seconds on the clock, with the game paused: the queue and the timers run, nothing steps.
    static void idle(double seconds) { platform::Director::instance().idle(seconds); }

    static fight::Bullet shot(float fromX, float expX, std::vector<std::pair<std::int32_t, std::int32_t>> damage) {
        return {-1, (expX - fromX) / 1.2f, 120, fromX, 130, expX, kGround, 1.2f, std::move(damage)};
    }
    // The foe's turn first; while the game is paused the foe fires, the player's turn comes and
    // runs out on the server, the foe fires twice more, and the player's turn comes again,
    // `lastTurnAgo` seconds before the game resumes.
    void playThePausedTurns(bool paused, double lastTurnAgo) {
        begin(kFoe);
        settleFighters();
        if (paused) pause();
        const auto wait = [&](double seconds) {
            if (paused) idle(seconds);
        };
        testing::deliver(fight::fire(3, kBoard, kFoe, {shot(590, 300, {{kMe, 100}}), shot(590, 330, {})}));
        wait(3);
        testing::deliver(fight::nextTurn(3, kBoard, kMe, 4, 90,
                                         {{kMe, 200, kGround, 200, kGround + 12, 900, 100, ""},
                                          {kFoe, 600, kGround, 600, kGround + 12, 1000, 100, ""}}));
        wait(20);  // the player's turn runs out on the server
        testing::deliver(fight::nextTurn(3, kBoard, kFoe, 2, 180,
                                         {{kMe, 200, kGround, 200, kGround + 12, 900, 100, ""},
                                          {kFoe, 600, kGround, 600, kGround + 12, 1000, 100, ""}}));
        wait(2);
        testing::deliver(fight::move(3, kBoard, kFoe, 560, kGround, {{1, 40}}));
        wait(1);
        testing::deliver(fight::fire(3, kBoard, kFoe, {shot(560, 250, {{kMe, 150}})}));
        wait(3);
        testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0,
                                         {{kMe, 210, kGround, 210, kGround + 12, 750, 100, "2"},
                                          {kFoe, 560, kGround, 560, kGround + 12, 1000, 80, ""}}));
        wait(lastTurnAgo);
        if (paused) resume();
    }

    // A battle with turns of `turnSeconds`, loaded, in the foe's turn: the foe's shot that takes
    // 100 from the player, and the player's turn behind it, have come.
    BatleScreen* theFoesShotBeforeMyTurn(int turnSeconds) {
        fight::Settings settings;
        settings.whoFire = kFoe;
        settings.timeInTurn = turnSeconds;
        auto* screen = start(settings, {fighter(kMe, 200, 101), fighter(kFoe, 600, 102)});
        testing::deliver(fight::doneLoading());
        drain();
        settleFighters();
        testing::deliver(fight::fire(3, kBoard, kFoe, {shot(590, 300, {{kMe, 100}})}));
        testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
        return screen;
    }

    static Outcome outcome() {
        Outcome out;
        const auto plan = physicsWorld()->mListPlan().front();
        for (int x = 0; x < kMapWidth; ++x)
            for (int y = 0; y < kMapHeight; ++y) out.solid.push_back(plan->solid(x, y));
        const auto& picture = battle()->unitMap().front()->colorMapTexture();
        out.colour.assign(picture->bytes(), picture->bytes() + std::size_t(picture->width()) * std::size_t(picture->height()) * 4);
        for (const auto& c : battle()->characterList()) {
            const Vector2 foot = c->player().mFootPosition();
            out.fighters.push_back(std::to_string(c->playerID()) + " at " + std::to_string(int(foot.x())) + "," +
                                   std::to_string(int(foot.y())) + " hp " + std::to_string(c->player().heal()) +
                                   " strength " + std::to_string(c->player().strength()));
        }
        return out;
    }
};

TEST_F(BattleResumeTest, ThePausedTurnsAreAppliedAtOnceAndThePresentOneOfferedWithTheServersTimeLeft) {
    // Played through without a pause, for the terrain and fighters it leaves.
    playThePausedTurns(false, 0);
    drain();
    settleFighters();
    const Outcome played = outcome();
    ASSERT_EQ(played.fighters, (std::vector<std::string>{"77 at 210,100 hp 750 strength 100", "88 at 560,100 hp 1000 strength 80"}));
    TearDown();
    SetUp();

    playThePausedTurns(true, 6);
    auto* screen = battle();
    ASSERT_EQ(screen->actionList().size(), 6u) << "nothing played while paused";
    frames(1);
    EXPECT_TRUE(screen->actionList().empty()) << "all applied in the first frame";
    EXPECT_EQ(screen->gameInfo().whoFire(), kMe);
    EXPECT_TRUE(fighterOf(kMe)->isDongBang()) << "the present turn's statuses";
    settleFighters();
    const Outcome resumed = outcome();
    EXPECT_EQ(resumed.fighters, played.fighters);
    EXPECT_TRUE(resumed.solid == played.solid) << "the collision bits as the replay carves them";
    EXPECT_TRUE(resumed.colour == played.colour) << "the craters as the replay blends them";
    EXPECT_NE(std::count(resumed.solid.begin(), resumed.solid.end(), false), 0);
    int cratered = 0;  // pixels no longer the terrain's plain green
    for (std::size_t i = 0; i + 3 < resumed.colour.size(); i += 4)
        cratered += resumed.colour[i] != 0 || resumed.colour[i + 1] != 160;
    EXPECT_GT(cratered, 0);

    // The present turn is the player's, with 20 - 6 seconds left on the server's clock.
    EXPECT_TRUE(screen->hud()->isShown());
    EXPECT_EQ(screen->turnTime(), 14);
    EXPECT_EQ(screen->hud()->secondsShown(), 14);
    frames(60);
    EXPECT_EQ(screen->hud()->secondsShown(), 13);
}

TEST_F(BattleResumeTest, ATurnThatCameAndRanOutWhilePausedIsNotOfferedButOneOfferedStays) {
    playThePausedTurns(true, 25);
    auto* screen = battle();
    frames(1);
    EXPECT_TRUE(screen->actionList().empty());
    EXPECT_EQ(screen->gameInfo().whoFire(), kMe) << "the turn's state is applied";
    EXPECT_FALSE(screen->hud()->isShown()) << "but its time is gone: the server has moved on";
    EXPECT_EQ(screen->hud()->myTurn()->numberOfRunningActions(), 0u) << "no banner for any turn that went by";
    EXPECT_LT(screen->hud()->secondsShown(), 0) << "no time shown";

    // The player's own turn, offered in live play, runs out while the game is paused, nothing
    // arriving meanwhile: the server holds it open, and its controls stay, its count hidden.
    testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
    drain();
    ASSERT_TRUE(screen->hud()->isShown());
    pause();
    idle(21);
    resumeUntilTheTurnClockMoves();
    EXPECT_TRUE(screen->hud()->isShown());
    EXPECT_LT(screen->hud()->secondsShown(), 0);

    // One whose message came during a pause, offered with its time left, runs out during the next:
    // it too stays until the server's next turn.
    testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {}));
    drain();
    pause();
    idle(3);
    testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
    idle(3);
    resumeUntilTheTurnClockMoves();
    ASSERT_TRUE(screen->hud()->isShown()) << "offered with 17 s left";
    pause();
    idle(21);
    resumeUntilTheTurnClockMoves();
    EXPECT_TRUE(screen->hud()->isShown());
    EXPECT_LT(screen->hud()->secondsShown(), 0);
}

TEST_F(BattleResumeTest, APauseWithinTheTurnLeavesItsEventsToPlayAndCountsTheTimeThatWentBy) {
    auto* screen = begin(kMe);
    settleFighters();
    frames(120);
    pause();
    idle(5);
    testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {}));
    idle(2);
    testing::deliver(fight::move(3, kBoard, kFoe, 580, kGround, {{1, 20}}));
    testing::deliver(fight::fire(3, kBoard, kFoe, {shot(580, 400, {})}));
    idle(1);
    resume();
    ASSERT_TRUE(stepUntil([&] { return screen->gameInfo().whoFire() == kFoe; }));
    EXPECT_EQ(screen->hud()->secondsShown(), 17) << "20 s from the foe's turn's message, 3 s ago";
    framesUntil(2);
    ASSERT_EQ(screen->actionList().size(), 2u) << "the present turn's walk and shot play as they come";
    EXPECT_EQ(screen->actionList().front().getActionType(), ACTION_MOVE);
    EXPECT_GT(drain(), 60);
}

// Stopped, the program reads nothing: the first frames after it find no backlog, and the
// backlog comes over the next frames. The turn's clock went on meanwhile, and the turns the
// backlog shows as past are caught up on the frame that finds them; the present one is offered.
TEST_F(BattleResumeTest, AStopIsCaughtUpFromTheEventsOnceItsBacklogIsRead) {
    auto* screen = begin(kMe);
    settleFighters();
    frames(60);
    const int shown = screen->hud()->secondsShown();
    EXPECT_GE(shown, 17);
    stop(15);
    EXPECT_NEAR(screen->hud()->secondsShown(), shown - 15, 1) << "the turn's clock went on while the program was stopped";
    stop(30);
    EXPECT_TRUE(screen->hud()->isShown()) << "the own turn, offered live, lasts until the server's next turn";
    const auto states = [](float foeAt, int myHp) {
        return std::vector<fight::State>{{kMe, 200, kGround, 200, kGround + 12, myHp, 100, ""},
                                         {kFoe, foeAt, kGround, foeAt, kGround + 12, 1000, 100, ""}};
    };
    testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, states(600, 1000)));
    testing::deliver(fight::move(3, kBoard, kFoe, 560, kGround, {{1, 40}}));
    frames(1);
    testing::deliver(fight::fire(3, kBoard, kFoe, {shot(560, 250, {{kMe, 150}})}));
    {
        // The player's turn came 8 s before the program went on; its message waited in the connection.
        const MessageArrival::Scope came(machineTime() - std::chrono::seconds(8));
        testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, states(560, 850)));
    }
    frames(1);
    EXPECT_TRUE(screen->actionList().empty()) << "caught up on the frame that found the next turn";
    EXPECT_EQ(screen->gameInfo().whoFire(), kMe);
    EXPECT_TRUE(screen->hud()->isShown()) << "the present turn is offered";
    EXPECT_EQ(screen->hud()->secondsShown(), 12) << "counted from the turn's arrival, as the server counts it";
}

// Stopped across one turn change: the foe's walk, his shot and the player's turn all came while
// the program was stopped; their arrival shows them past though no other turn change follows.
// The same events coming live (the server sends the next turn as early as it likes) play out.
TEST_F(BattleResumeTest, AStopAcrossOneTurnChangeIsCaughtUpByTheArrivalButALiveShotPlaysOut) {
    const auto states = std::vector<fight::State>{{kMe, 200, kGround, 200, kGround + 12, 850, 100, ""},
                                                  {kFoe, 560, kGround, 560, kGround + 12, 1000, 100, ""}};
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "live");
        auto* screen = begin(kFoe);
        settleFighters();
        frames(60);
        if (stopped) stop(30);
        {
            // Read when the program went on; they came 10 s before.
            const auto came = machineTime() - std::chrono::seconds(stopped ? 10 : 0);
            const MessageArrival::Scope arrival(stopped ? std::optional<MessageArrival::Time>(came) : std::nullopt);
            testing::deliver(fight::move(3, kBoard, kFoe, 560, kGround, {{1, 40}}));
            testing::deliver(fight::fire(3, kBoard, kFoe, {shot(560, 250, {{kMe, 150}})}));
            testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, states));
        }
        frames(1);
        if (stopped) {
            EXPECT_TRUE(screen->actionList().empty()) << "caught up on the frame that found them";
            EXPECT_EQ(screen->gameInfo().whoFire(), kMe);
            EXPECT_EQ(fighterOf(kMe)->player().heal(), 850);
            EXPECT_TRUE(screen->hud()->isShown()) << "the present turn is offered";
            EXPECT_EQ(screen->hud()->secondsShown(), 10);
        } else {
            EXPECT_EQ(screen->actionNow(), ACTION_MOVE) << "the walk plays";
            EXPECT_EQ(screen->actionList().size(), 3u);
            EXPECT_GT(drain(), 60) << "the walk and the shot play out before the player's turn";
            EXPECT_EQ(screen->gameInfo().whoFire(), kMe);
            EXPECT_TRUE(screen->hud()->isShown());
        }
        TearDown();
        SetUp();
    }
}

// However quickly the server sends what follows, the player's shot flies whole while the frames
// keep their pace: the foe's next turn comes with it, and his quick shot and the player's next
// turn 0.4, 0.8 or 1.2 s later; or the shot and two next turns come in one write (the foe's turn
// skipped). The foe's shot then flies whole too, and only the present turn is offered.
TEST_F(BattleResumeTest, TheShotFliesWholeHoweverQuicklyTheNextTurnsCome) {
    const auto foeShot = [] { return fight::fire(3, kBoard, kFoe, {shot(590, 300, {{kMe, 100}})}); };
    for (const double later : {0.4, 0.8, 1.2, 0.0}) {
        SCOPED_TRACE(later > 0 ? "the foe's shot and the player's turn " + std::to_string(later) + " s later"
                               : std::string("the shot and two turns in one write"));
        auto* screen = begin(kMe);
        settleFighters();
        testing::deliver(fight::fire(3, kBoard, kMe, {shot(210, 500, {{kFoe, 200}})}));
        testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {}));
        if (later == 0) testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
        // The frames in which a bullet flies in sight (it moved since the last frame), each shot's own.
        std::vector<int> flown;
        bool flying = false;
        std::map<const UnitBullet*, Vector2> last;
        const std::size_t shots = later > 0 ? 2 : 1;
        for (int frame = 0; frame < 1200 && !(screen->actionList().empty() && flown.size() >= shots); ++frame) {
            if (later > 0 && frame == int(later * 60)) {
                testing::deliver(foeShot());
                testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
            }
            frames(1);
            bool seen = false;
            for (const auto& child : screen->getChildren()) {
                const auto* bullet = dynamic_cast<const UnitBullet*>(child.get());
                if (bullet == nullptr || !bullet->isShooting() || !bullet->isVisible()) continue;
                const auto before = last.find(bullet);
                seen = seen || (before != last.end() && !(before->second == bullet->mPosition()));
                last[bullet] = bullet->mPosition();
            }
            if (seen && !flying) flown.push_back(0);
            if (seen) ++flown.back();
            flying = seen;
        }
        ASSERT_EQ(flown.size(), shots);
        for (const int frames : flown) EXPECT_GE(frames, int(1.2 * 60) - 2) << "a flight of 1.2 s";
        EXPECT_EQ(fighterOf(kFoe)->player().heal(), 800) << "the player's shot landed";
        EXPECT_EQ(fighterOf(kMe)->player().heal(), later > 0 ? 900 : 1000);
        EXPECT_EQ(screen->gameInfo().whoFire(), kMe);
        EXPECT_TRUE(screen->hud()->isShown()) << "the player's turn is offered";
        TearDown();
        SetUp();
    }
}

// A machine behind the game time (it draws ten frames a second, a step each, so it plays a sixth
// of the time that goes by) gives the player his turn: where the foe's shot, played whole, would
// leave him none of his 10 s (or of 2 s, spent before the cut), the shot ends at once once the
// machine is a second later than its pace, and the turn is offered, whatever its count. Where it
// would leave him most of a turn of 60 s, or with no turn of the player's waiting (the foe's turn
// follows his), a cut would gain nothing: the shot flies whole.
TEST_F(BattleResumeTest, AMachineTrulyBehindCutsOnlyTheReplayThatKeepsThePlayerFromHisTurn) {
    const auto slowFrame = [] {
        stoppedFor_ += 0.1 - platform::kFrameStep;
        frames(1);
    };
    const struct {
        const char* what;
        int turnSeconds;
        bool ownTurnLast;
        bool cut;
    } cases[] = {
        {"the player's 10 s turn last", 10, true, true},
        {"the player's 2 s turn last", 2, true, true},
        {"the player's 60 s turn last", 60, true, false},
        {"the foe's turn behind the player's", 10, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* screen = theFoesShotBeforeMyTurn(c.turnSeconds);
        if (!c.ownTurnLast) testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {}));
        int n = 0;
        for (; n < 20; ++n) slowFrame();
        ASSERT_EQ(screen->actionNow(), ACTION_FIRE) << "two seconds: the shot still plays";
        EXPECT_EQ(fighterOf(kMe)->player().heal(), 1000);
        // The shot takes 180 frames at its pace (the foe's ready pose, the flight, the explosion).
        for (; n < 400 && !screen->actionList().empty(); ++n) slowFrame();
        EXPECT_EQ(fighterOf(kMe)->player().heal(), 900) << "the shot landed";
        if (c.cut) {
            EXPECT_LT(n, 120) << "the shot ended at once, well before its 180 frames";
        } else {
            EXPECT_GE(n, 180) << "the shot played whole";
        }
        EXPECT_EQ(screen->gameInfo().whoFire(), c.ownTurnLast ? kMe : kFoe);
        EXPECT_EQ(screen->hud()->isShown(), c.ownTurnLast)
            << (c.ownTurnLast ? "the player's turn offered, whatever its count"
                              : "the player's turn went by unoffered: the foe's is the present one");
        if (c.ownTurnLast) {
            EXPECT_EQ(screen->hud()->secondsShown() < 0, c.turnSeconds == 2) << "its count, hidden once spent";
        }
        TearDown();
        SetUp();
    }
}

// The program stopped for 3 s half a second into the foe's shot, the player's turn come with it:
// the turn's time went on, but the shot is no less worth seeing. Where playing it whole still
// leaves the player his time to aim (a turn of 20 s), it plays on after the stop; where it would
// not (5 s), it ends at once a second after a machine at pace gives the turn, and the turn is
// offered.
TEST_F(BattleResumeTest, AStopAfterTheBacklogCameCutsItOnlyWherePlayingItWholeWouldLeaveNoTimeToAim) {
    const struct {
        const char* what;
        int turnSeconds;
        bool cut;
    } cases[] = {{"a turn of 20 s", 20, false}, {"a turn of 5 s", 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* screen = theFoesShotBeforeMyTurn(c.turnSeconds);
        frames(30);
        stop(3);
        ASSERT_EQ(screen->actionNow(), ACTION_FIRE) << "the shot plays on after the stop";
        EXPECT_EQ(fighterOf(kMe)->player().heal(), 1000);
        // The shot takes 180 frames at its pace (the foe's ready pose, the flight, the explosion).
        const int after = drain();
        EXPECT_EQ(fighterOf(kMe)->player().heal(), 900) << "the shot landed";
        if (c.cut) {
            EXPECT_LT(after, 60) << "ended at once a second after its pace";
        } else {
            EXPECT_GE(after, 120) << "played whole";
        }
        EXPECT_TRUE(screen->hud()->isShown()) << "the player's turn offered";
        if (!c.cut) EXPECT_NEAR(screen->hud()->secondsShown(), 20 - 3 - 3, 1);
        TearDown();
        SetUp();
    }
}

// The fire button pressed, the window minimised, the button let go meanwhile and the window
// restored: the release is applied in the round that brings the window back, the shot goes out
// then, and a near server's answer (here the winning shot and the game's end) comes before that
// round's frame. It came after the gap, not during it: the shot flies and lands, then the board.
TEST_F(BattleResumeTest, AShotLetGoAsTheWindowComesBackFliesAndLandsBeforeTheBoard) {
    auto* screen = myTurn();
    auto* hud = screen->hud();
    ASSERT_TRUE(hud->isShown());
    GameController::setShowWinnerScreen(false);
    opened_.clear();
    turnRequests();
    down(1, middleOf(*hud->btnFire()));
    ASSERT_TRUE(stepUntil([&] { return hud->powerWidth() > 0; })) << "the bar never filled";
    pause();
    idle(10);
    resume();
    up(1, middleOf(*hud->btnFire()));
    const Lines sent = turnRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind("fire 3 4 ", 0), 0u) << sent[0];
    testing::deliver(fight::fire(3, kBoard, kMe, {shot(210, 500, {{kFoe, 300}})}));
    testing::deliver(table::finish(3, kBoard, 0, {}, {}));

    // The frames in which the bullet flies in sight (it moved since the last frame), until it lands.
    int flown = 0;
    std::optional<Vector2> last;
    const auto flying = [] { return fighterOf(kFoe) != nullptr && fighterOf(kFoe)->player().heal() == 1000; };
    for (int frame = 0; frame < 600 && flying(); ++frame) {
        frames(1);
        ASSERT_TRUE(opened_.empty()) << "the board before the shot landed";
        for (const auto& child : screen->getChildren()) {
            const auto* bullet = dynamic_cast<const UnitBullet*>(child.get());
            if (bullet == nullptr || !bullet->isShooting() || !bullet->isVisible()) continue;
            flown += last && !(*last == bullet->mPosition());
            last = bullet->mPosition();
        }
    }
    EXPECT_GE(flown, int(1.2 * 60) - 2) << "a flight of 1.2 s";
    ASSERT_NE(fighterOf(kFoe), nullptr);
    EXPECT_EQ(fighterOf(kFoe)->player().heal(), 700) << "the shot landed";
    EXPECT_TRUE(stepUntil([&] { return !opened_.empty(); }));
    EXPECT_EQ(opened_, std::vector<ScreenScenes::Kind>{ScreenScenes::Kind::WaitingScreen}) << "then the board";
}

// A battle that ended while the window was hidden goes straight to its result: its last turn's
// walk and shot are applied at once, and the table opens on the first frame.
TEST_F(BattleResumeTest, AFinishInTheBacklogGoesStraightToTheResult) {
    using Kind = ScreenScenes::Kind;
    begin(kMe);
    settleFighters();
    GameController::setShowWinnerScreen(false);
    opened_.clear();
    pause();
    idle(20);
    testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {}));
    idle(2);
    testing::deliver(fight::move(3, kBoard, kFoe, 560, kGround, {{1, 40}}));
    testing::deliver(fight::fire(3, kBoard, kFoe, {shot(560, 200, {{kMe, 1000}})}));
    idle(5);
    testing::deliver(table::finish(3, kBoard, 1, {}, {}));
    idle(20);
    resume();
    frames(1);
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::WaitingScreen}) << "on the first frame";
    EXPECT_TRUE(GameController::getShowWinnerScreen());
}

}  // namespace
}  // namespace tavix::battle::test
