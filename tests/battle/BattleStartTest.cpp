// The battle's start: the scene and its layers, the terrain built and the fighters placed, the
// done-loading request, both orders of the game info and every player loaded, players who
// left while loading, a map whose terrain cannot be read, and the turn switch with its
// statuses, hit points, wind and countdown; in the boss channel, the done-loading request held
// while the stage's story is read (its keys, its longest reading, the started toast beside it).

#include "battle/BattleFixture.h"

#include "battle/BackGroundLayer.h"
#include "battle/ChangeGateBossDialog.h"
#include "battle/ChatText.h"
#include "core/GameResources.h"
#include "net/GlobalService.h"
#include "platform/engine/Overlay.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/InflatingPicture.h"
#include "support/NotAFile.h"
#include "support/Pump.h"
#include "views/Toast.h"
#include "views/Widgets.h"

namespace tavix::battle::test {
namespace {

TEST_F(BattleTest, TheStartBuildsTheSceneTheTerrainAndTheFightersAndSaysLoadedOnce) {
    auto* screen = startDuel();
    ASSERT_NE(screen, nullptr);
    // Background, battle layer, HUD, from the bottom.
    const auto& layers = screen->getParent()->getChildren();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_NE(dynamic_cast<BackGroundLayer*>(layers[0].get()), nullptr);
    EXPECT_EQ(layers[1].get(), screen);
    EXPECT_NE(dynamic_cast<HUDLayer*>(layers[2].get()), nullptr);
    // The start queued the terrain and fighters, then the game info.
    ASSERT_EQ(screen->actionList().size(), 2u);
    EXPECT_EQ(screen->actionList()[0].getActionType(), ACTION_INIT_MAP_AND_SHOOTER);
    EXPECT_EQ(screen->actionList()[1].getActionType(), ACTION_GAME_INFO);
    EXPECT_TRUE(requests().empty());

    drain();
    EXPECT_EQ(requests(), Lines{"done loading 3 4"});
    ASSERT_EQ(screen->unitMap().size(), 1u);
    EXPECT_EQ(screen->unitMap()[0]->getParent(), screen);
    EXPECT_EQ(physicsWorld()->mListPlan().size(), 1u);
    // The fighters stand on the map (in the world, drawn) but the battle has not begun.
    const auto& shooters = ObjectRegistry::getInstance().shooterList();
    ASSERT_EQ(shooters.size(), 2u);
    for (const auto& c : shooters) EXPECT_EQ(c->getParent(), screen);
    EXPECT_TRUE(screen->characterList().empty());
    EXPECT_TRUE(screen->isDoneLoadPhysic());
    EXPECT_FALSE(screen->isDoneLoading());
    EXPECT_FALSE(overlay_->shown) << "the game info hides the waiting room's busy overlay";
}

// A downloaded terrain picture is read for the terrain off the main thread: the battle says it
// has loaded (and so can begin) only once the picture has come. One smaller than the terrain
// (half its size here) is scaled up to it, so the ground is drawn where the fighters stand.
TEST_F(BattleTest, TheBattleSaysLoadedOnlyOnceItsTerrainsDownloadedPictureHasCome) {
    UnitMap::setPictureLoader({});
    std::filesystem::create_directories(platform::Paths::caches());
    const auto picture = platform::Paths::caches() / "terrain.png";
    ASSERT_TRUE(platform::Files::writeAtomically(picture, tavix::testing::inflatingPng(kMapWidth / 2, kMapHeight / 2)));
    for (auto& plan : ObjectRegistry::getInstance().map()->plans())
        if (plan.imgID() >= 0) plan.setPlanSrcLink(picture.string());
    auto* screen = startDuel();
    ASSERT_NE(screen, nullptr);
    // The frame that builds the terrain starts the read; its picture comes in a later one.
    ASSERT_TRUE(stepUntil([&] { return !screen->unitMap().empty() && screen->unitMap()[0]->planIndex() >= 0; }));
    EXPECT_FALSE(screen->unitMap()[0]->isPictureRead());
    EXPECT_EQ(screen->actionList()[0].getActionType(), ACTION_INIT_MAP_AND_SHOOTER) << "the event waits";
    EXPECT_TRUE(requests().empty());
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());  // the read's own time, whatever the frames'
    drain();
    EXPECT_TRUE(screen->unitMap()[0]->isPictureRead());
    EXPECT_EQ(screen->unitMap()[0]->colorMapTexture()->width(), kMapWidth);
    EXPECT_EQ(screen->unitMap()[0]->colorMapTexture()->height(), kMapHeight);
    EXPECT_EQ(requests(), Lines{"done loading 3 4"});
}

TEST_F(BattleTest, TheBattleBeginsOnceTheGameInfoIsAppliedAndEveryPlayerHasLoadedInEitherOrder) {
    // The order the start gives: the game info, then every player loaded.
    auto* screen = startDuel(kFoe);
    drain();
    EXPECT_TRUE(screen->characterList().empty()) << "loaded, but not every player yet";
    ASSERT_NE(screen->hud(), nullptr);
    EXPECT_FALSE(screen->hud()->time()->isVisible()) << "no empty timer box while the battle loads";
    testing::deliver(fight::doneLoading());
    drain();
    ASSERT_EQ(screen->characterList().size(), 2u);
    EXPECT_EQ(screen->chatTextArray().size(), 2u);
    for (const auto& bubble : screen->chatTextArray()) EXPECT_FALSE(bubble->isVisible());
    EXPECT_FALSE(CameraView::isFinish()) << "the camera slides to the first shooter";
    EXPECT_TRUE(arrowShown(kFoe)) << "the shooter's arrow";
    EXPECT_FALSE(arrowShown(kMe));
    EXPECT_TRUE(screen->isShowTime());
    EXPECT_EQ(screen->turnTime(), 20);
    EXPECT_TRUE(screen->enemyFired()) << "another player's turn: his first shot shows the ready pose";

    // A boss stage's carried events may hold every player loaded before the game info: the
    // battle then begins with the game info.
    auto& carried = ObjectRegistry::getInstance().nextStageMessages();
    auto info = std::make_shared<GamePlayInfo>();
    info->setWhoFire(kMe);
    info->setTimeInTurn(15);
    carried = {ActionObject(ACTION_INIT_MAP_AND_SHOOTER, {}), ActionObject(ACTION_DONE_LOADING, {}),
               ActionObject(ACTION_GAME_INFO, {info})};
    GameController::changeScreen(BatleScreen::scene());
    auto* next = battle();
    ASSERT_NE(next, screen);
    EXPECT_TRUE(carried.empty());
    ASSERT_EQ(next->actionList().size(), 3u);
    for (int n = 0; n < 9 && !next->isDoneLoading(); ++n) frames(1);
    EXPECT_TRUE(next->isDoneLoading());
    EXPECT_FALSE(next->isDoneLoadPhysic());
    EXPECT_TRUE(next->characterList().empty()) << "every player loaded, but the game info is still to come";
    drain();
    EXPECT_EQ(next->characterList().size(), 2u);
    EXPECT_EQ(next->turnTime(), 15);
    EXPECT_TRUE(next->lastTurnIsMine());
}

TEST_F(BattleTest, APlayerWhoLeavesWhileTheBattleLoadsIsShownDeadOnceItHasLoadedWithoutAToast) {
    auto* screen = startDuel();
    testing::deliver(table::someoneLeft(kFoe, kMe));
    drain();
    EXPECT_EQ(screen->leaveGame(), std::vector<int>{kFoe});
    EXPECT_TRUE(notices_->toasts.empty());
    testing::deliver(fight::doneLoading());
    drain();
    ASSERT_NE(fighterOf(kFoe), nullptr);
    EXPECT_FALSE(fighterOf(kFoe)->healFrame()->isVisible()) << "dead: no bar";
    EXPECT_TRUE(fighterOf(kMe)->healFrame()->isVisible());
}

TEST_F(BattleTest, AFighterWhosePlayerIsNotAtTheTableIsPlacedUndressed) {
    ObjectRegistry::getInstance().playerList().pop_back();  // the foe's player record
    auto* screen = startDuel();
    drain();
    ASSERT_EQ(ObjectRegistry::getInstance().shooterList().size(), 2u);
    const auto& foe = ObjectRegistry::getInstance().shooterList()[1];
    EXPECT_EQ(foe->shooter(), nullptr) << "no picture";
    EXPECT_EQ(foe->getParent(), screen) << "but on the map";
    EXPECT_NE(ObjectRegistry::getInstance().shooterList()[0]->shooter(), nullptr);
}

// A map whose terrain cannot be read, or is larger than its pictures are made for, is no battle:
// the player leaves the table and is told so.
TEST_F(BattleTest, AMapWhoseTerrainCannotBeReadRefusesTheBattleCleanly) {
    const auto refused = [this] {
        opened_.clear();
        notices_->toasts.clear();
        startDuel();
        drain();
        return requests();
    };
    useMap(flatTerrain(), false);  // the collision layer is the map's last
    EXPECT_EQ(refused(), Lines{"leave board 3 4"}) << "no done-loading request";
    EXPECT_EQ(opened_, std::vector<ScreenScenes::Kind>{ScreenScenes::Kind::RoomScreen});
    EXPECT_EQ(notices_->toasts, Lines{"This battle's map could not be read./2"});
    EXPECT_TRUE(physicsWorld()->mListPlan().empty());

    seat(kMe, 0, "alice");
    seat(kFoe, 1, "bruno");
    useMap(flatTerrain());
    ASSERT_TRUE(platform::Files::writeAtomically(root_ / "terrain.bin", "not a map"));
    EXPECT_EQ(refused(), Lines{"leave board 3 4"}) << "a collision file that does not read";
    EXPECT_FALSE(overlay_->shown);

    seat(kMe, 0, "alice");
    seat(kFoe, 1, "bruno");
    const auto huge = CollisionMapFile::encode(UnitMap::kMaxPictureSide + 1, 1, nullptr);
    ASSERT_TRUE(platform::Files::writeAtomically(
        root_ / "terrain.bin", std::string_view(reinterpret_cast<const char*>(huge.data()), huge.size())));
    EXPECT_EQ(refused(), Lines{"leave board 3 4"}) << "a map larger than its pictures are made for";
    EXPECT_EQ(notices_->toasts, Lines{"This battle's map could not be read./2"});
    EXPECT_TRUE(physicsWorld()->mListPlan().empty());

    // Something in the collision file's place that is no file is refused at once, with its reason:
    // a pipe nobody writes to is not waited on, a link to /dev/zero not read without end.
    const auto terrain = root_ / "terrain.bin";
    for (const auto& c : tavix::testing::notRegularFiles()) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(terrain);
        c.make(terrain);
        seat(kMe, 0, "alice");
        seat(kFoe, 1, "bruno");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(refused(), Lines{"leave board 3 4"});
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Collision map " + terrain.string() + " refused: cannot be read: " + c.reason), std::string::npos)
            << said;
        EXPECT_EQ(notices_->toasts, Lines{"This battle's map could not be read./2"});
        EXPECT_TRUE(physicsWorld()->mListPlan().empty());
    }
    std::filesystem::remove_all(terrain);
}

TEST_F(BattleTest, TheTurnSwitchSnapsTheFightersAndAppliesHitPointsStrengthAndStatuses) {
    auto* screen = begin(kFoe);
    settleFighters();
    auto* me = fighterOf(kMe);
    auto* foe = fighterOf(kFoe);
    const struct {
        const char* status;
        bool invisible, frozen, poisoned, immortal;
    } cases[] = {
        {"1;103", true, false, true, false},
        {"3", false, false, false, true},
        {"2", false, true, false, false},
        {"", false, false, false, false},
        {"7", false, false, false, false},
    };
    for (const auto& c : cases) {
        testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0,
                                         {{kMe, 210, 100, 210, 112, 900, 80, c.status}, {kFoe, 590, 100, 590, 112, 1000, 90, ""}}));
        drain();
        EXPECT_EQ(me->isAnThan(), c.invisible) << c.status;
        EXPECT_EQ(me->isDongBang(), c.frozen) << c.status;
        EXPECT_EQ(me->poisonMode() != nullptr && me->poisonMode()->isVisible(), c.poisoned) << c.status;
        EXPECT_EQ(me->shooter()->isImortal(), c.immortal) << c.status;
    }
    EXPECT_EQ(me->player().mFootPosition().x(), 210);
    EXPECT_EQ(me->player().strength(), 80);
    EXPECT_EQ(screen->gameInfo().whoFire(), kMe);
    EXPECT_TRUE(screen->lastTurnIsMine());
    EXPECT_TRUE(screen->hud()->isShown()) << "the own turn shows the controls";
    EXPECT_FALSE(screen->enemyFired());

    // A drop shows as poison damage, a rise as healing; after the own turn the spells cool
    // down once, after another player's they do not.
    const int countDowns = screen->hud()->spellCountDowns();
    frames(120);
    testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {{kMe, 210, 100, 210, 112, 700, 80, ""}, {kFoe, 590, 100, 590, 112, 1200, 90, ""}}));
    drain();
    EXPECT_EQ(me->player().heal(), 700);
    EXPECT_GT(me->damaged(), 0) << "the bar shrinks toward the drop";
    EXPECT_EQ(foe->player().heal(), 1200);
    EXPECT_EQ(foe->damaged(), 0);
    EXPECT_FALSE(screen->hud()->isShown());
    EXPECT_EQ(screen->hud()->spellCountDowns(), countDowns + 1);
    testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
    drain();
    EXPECT_EQ(screen->hud()->spellCountDowns(), countDowns + 1) << "not after another player's";
}

// A status text switches its states on in its own order, each with its own steps, whatever the
// fighters had before: a freezing ends an invisibility named before it, not one named after it.
// An invisible rival is hidden with his chat; an invisible ally shows faintly.
TEST_F(BattleTest, StatusesAreSwitchedOnInTheOrderTheServerWroteThem) {
    auto* screen = begin(kFoe);
    settleFighters();
    auto* me = fighterOf(kMe);
    auto* foe = fighterOf(kFoe);
    ChatText* foesBubble = nullptr;
    for (const auto& b : screen->chatTextArray())
        if (b->playerID() == kFoe) foesBubble = b.get();
    ASSERT_NE(foesBubble, nullptr);
    const auto turnWith = [](const std::string& status) {
        testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0,
                                         {{kMe, 200, 100, 200, 112, 1000, 100, status}, {kFoe, 600, 100, 600, 112, 1000, 100, status}}));
        drain();
    };
    const char* const before[] = {"", "1", "2", "2;1"};  // none, invisible, frozen, frozen and invisible
    const struct {
        const char* status;
        bool invisible, frozen, poisoned, immortal;
    } cases[] = {
        {"1", true, false, false, false},
        {"2", false, true, false, false},
        {"2;1", true, true, false, false},
        {"1;2", false, true, false, false},
        {"3;2;1", true, true, false, true},
        {"103", false, false, true, false},
        {"1;1", true, false, false, false},
        {"", false, false, false, false},
        {"x;2", false, true, false, false},
        {"1;2;1", true, true, false, false},
        {"2;1;2", false, true, false, false},
        {"7;-1;1", true, false, false, false},
        {"103;2;1;3", true, true, true, true},
    };
    for (const char* prior : before) {
        for (const auto& c : cases) {
            turnWith(prior);
            turnWith(c.status);
            const std::string what = std::string("\"") + c.status + "\" after \"" + prior + '"';
            EXPECT_EQ(foe->isAnThan(), c.invisible) << what;
            EXPECT_EQ(foe->isVisible(), !c.invisible) << what;
            EXPECT_EQ(foe->isDongBang(), c.frozen) << what;
            EXPECT_EQ(foe->frozen() != nullptr && foe->frozen()->isVisible(), c.frozen) << what;
            EXPECT_EQ(foe->poisonMode() != nullptr && foe->poisonMode()->isVisible(), c.poisoned) << what;
            EXPECT_EQ(foe->shooter()->isImortal(), c.immortal) << what;
            EXPECT_EQ(me->isAnThan(), c.invisible) << what;
            EXPECT_TRUE(me->isVisible()) << what;
            EXPECT_EQ(int(me->shooter()->nowSprite()->getOpacity()), c.invisible ? 100 : 255) << what;
            foesBubble->hide();
            testing::deliver(table::chat(3, kBoard, kFoe, "Here"));
            EXPECT_EQ(foesBubble->isVisible(), !c.invisible) << what;
        }
    }
}

TEST_F(BattleTest, WindIsAVectorOfTwoAndAHalfPointsPerUnitOfForceAndSoundsWhenItsForceChanges) {
    auto* screen = begin(kFoe);
    const struct {
        std::int8_t force;
        int angle;
        float x, y;
        bool sound;
    } cases[] = {
        {10, 90, 0, 25, true},
        {10, 180, -25, 0, false},  // the same force again: no sound
        {4, 0, 10, 0, true},
        {0, 45, 0, 0, true},
    };
    for (const auto& c : cases) {
        sound_->calls.clear();
        testing::deliver(fight::nextTurn(3, kBoard, kFoe, c.force, c.angle, {}));
        drain();
        EXPECT_NEAR(screen->windVec().x(), c.x, 1e-4) << int(c.force) << " at " << c.angle;
        EXPECT_NEAR(screen->windVec().y(), c.y, 1e-4);
        EXPECT_NEAR(physicsWorld()->mWind().x(), c.x, 1e-4);
        EXPECT_EQ(screen->hud()->windForce(), c.force);
        EXPECT_EQ(screen->hud()->windAngle(), c.angle);
        const bool sounded = std::count(sound_->calls.begin(), sound_->calls.end(), "effect sound_wind.mp3") == 1;
        EXPECT_EQ(sounded, c.sound) << int(c.force);
    }
}

TEST_F(BattleTest, TheCountdownRestartsWhenTheNextTurnArrivesAndShowsAgainWhenItIsApplied) {
    auto* screen = begin(kFoe);
    frames(60);
    EXPECT_EQ(screen->hud()->secondsShown(), 19);
    // A shot in flight holds the next turn back; its count starts at once, unseen.
    testing::deliver(fight::fire(3, kBoard, kFoe, {{-1, -100, 150, 590, 130, 400, 100, 2.0f, {}}}));
    ASSERT_TRUE(stepUntil([&] { return screen->actionNow() == ACTION_FIRE; }));
    testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
    EXPECT_FALSE(screen->isShowTime());
    EXPECT_EQ(screen->turnTime(), 20);
    EXPECT_LT(screen->hud()->secondsShown(), 0) << "the last turn's number shows no more";
    frames(120);
    EXPECT_LT(screen->hud()->secondsShown(), 0) << "not shown while the shot flies";
    EXPECT_EQ(screen->gameInfo().whoFire(), kFoe);
    drain();
    EXPECT_EQ(screen->gameInfo().whoFire(), kMe);
    EXPECT_TRUE(screen->isShowTime());
    const int left = screen->turnTime();
    EXPECT_LT(left, 18) << "the seconds of the replay are counted off";
    frames(60);
    EXPECT_EQ(screen->hud()->secondsShown(), left - 1);
}

// "YOUR TURN" never comes with the number the last turn ended on: the timer shows the turn's
// time from the turn's first frame, the battle's first turn included.
TEST_F(BattleTest, TheTimerShowsTheTurnsTimeFromItsFirstFrame) {
    auto* screen = startDuel(kFoe);
    drain();
    testing::deliver(fight::doneLoading());
    ASSERT_TRUE(stepUntil([&] { return !screen->characterList().empty(); }));
    EXPECT_EQ(screen->hud()->secondsShown(), 20) << "the battle's first frame";
    frames(7 * 60);
    EXPECT_EQ(screen->hud()->secondsShown(), 13);
    // The foe's turn ends on 13; the player's begins with its whole time.
    testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
    ASSERT_TRUE(stepUntil([&] { return screen->gameInfo().whoFire() == kMe; }));
    EXPECT_TRUE(screen->hud()->isShown());
    EXPECT_EQ(screen->hud()->secondsShown(), 20) << "the own turn's first frame";
    // A next turn held back by the own shot's replay shows, on its first frame, its time less
    // the seconds the replay took.
    frames(3 * 60);
    testing::deliver(fight::fire(3, kBoard, kMe, {{-1, 100, 150, 210, 130, 400, 100, 2.0f, {}}}));
    frames(30);
    testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {}));
    ASSERT_TRUE(stepUntil([&] { return screen->gameInfo().whoFire() == kFoe; }));
    EXPECT_LE(screen->turnTime(), 18);
    EXPECT_EQ(screen->hud()->secondsShown(), screen->turnTime());
}

// A next turn whose message comes before the events ahead of it have played (here the player's,
// sent with every player's loaded report right behind the foe's walk and shot, as a slow machine
// meets it) shows no time until it is applied: the number on the HUD is never the player's while
// his controls are not there, and from his turn's first frame both show.
TEST_F(BattleTest, TheOwnTurnsTimeShowsWithItsControlsFromItsFirstFrame) {
    auto* screen = startDuel(kFoe);
    drain();
    auto* hud = screen->hud();
    testing::deliver(fight::doneLoading());
    testing::deliver(fight::move(3, kBoard, kFoe, 560, kGround, {{1, 20}}));
    testing::deliver(fight::fire(3, kBoard, kFoe, {{-1, -100, 150, 590, 130, 400, 100, 1.0f, {}}}));
    testing::deliver(fight::nextTurn(3, kBoard, kMe, 0, 0, {}));
    int n = 0, numbered = 0;  // frames, and those with a number shown, before the player's turn
    for (; screen->gameInfo().whoFire() != kMe && n < 1200; ++n) {
        frames(1);
        numbered += screen->gameInfo().whoFire() != kMe && hud->secondsShown() >= 0;
    }
    EXPECT_GT(n, 60) << "the foe's walk and shot played first";
    EXPECT_EQ(numbered, 0) << "frames with a number while the player's turn waited";
    EXPECT_TRUE(hud->isShown());
    EXPECT_TRUE(hud->btnLeft()->isVisible() && hud->btnFire()->isVisible());
    EXPECT_LT(screen->turnTime(), 20) << "counted from its message";
    EXPECT_EQ(hud->secondsShown(), screen->turnTime());
}

// ---- the boss stage's story and the done-loading request

class StoryStartTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        GameController::setRoomID(kBossChannel);
        ObjectRegistry::getInstance().setStoryContentList({"A gate.", "A dragon.", "Go!"});
    }
    // The battle built, its game info applied and the story open (its pop-in over).
    BatleScreen* atTheStory() {
        auto* screen = startDuel(kMe);
        drain();
        settle();
        return screen;
    }
    static void key(int code) { platform::Director::instance().keyDown(code); }
    static std::string loaded() { return "done loading " + std::to_string(kBossChannel) + " " + std::to_string(kBoard); }
};

// The server starts the first turn's clock on every player's done-loading request: read at
// leisure, the story leaves the whole first turn.
TEST_F(StoryStartTest, TheLoadedReportWaitsUntilTheStoryIsClosedByReturnOrEscape) {
    const struct {
        const char* how;
        std::vector<int> keys;
        int pagesTurned;
    } closings[] = {{"Return pages on and presses OK on the last page", {platform::KeyReturn, platform::KeyReturn, platform::KeyReturn}, 2},
                    {"Escape closes the story from its first page", {platform::KeyEscape}, 0}};
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.how);
        auto* screen = atTheStory();
        auto* dialog = screen->changeGateDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_FALSE(dialog->isHidden());
        EXPECT_TRUE(screen->isStoryReading());
        EXPECT_TRUE(requests().empty()) << "the terrain is built, the story is read";
        frames(20 * 60);  // twenty seconds of reading
        EXPECT_TRUE(requests().empty());
        for (std::size_t n = 0; n + 1 < closing.keys.size(); ++n) {
            key(closing.keys[n]);
            EXPECT_EQ(dialog->pageNumber(), int(n) + 1);
            EXPECT_FALSE(dialog->isHidden());
        }
        EXPECT_TRUE(requests().empty());
        key(closing.keys.back());
        EXPECT_EQ(dialog->pageNumber(), closing.pagesTurned);
        EXPECT_TRUE(dialog->isHidden());
        EXPECT_EQ(requests(), Lines{loaded()});
        // Every player loaded: the battle begins with the whole turn left.
        testing::deliver(fight::doneLoading());
        drain();
        EXPECT_EQ(screen->characterList().size(), 2u);
        EXPECT_EQ(screen->turnTime(), 20);
        EXPECT_TRUE(screen->lastTurnIsMine());
        frames(60);
        EXPECT_EQ(screen->hud()->secondsShown(), 19);
        EXPECT_TRUE(requests().empty()) << "said once";
    }
}

// One reader cannot hold the table for ever: after the longest reading the report goes, with
// the story still open; the battle's beginning closes it, so that the field shows while the
// first turn runs.
TEST_F(StoryStartTest, TheLoadedReportGoesAfterTheLongestReadingAndTheBattlesBeginningClosesTheStory) {
    auto* screen = atTheStory();
    auto* dialog = screen->changeGateDialog();
    ASSERT_NE(dialog, nullptr);
    const int longest = GlobalService::kLongestStoryReading * 60;
    frames(longest - 30);
    EXPECT_TRUE(requests().empty());
    frames(60);
    EXPECT_EQ(requests(), Lines{loaded()});
    EXPECT_FALSE(screen->isStoryReading());
    EXPECT_FALSE(dialog->isHidden());
    testing::deliver(fight::doneLoading());
    drain();
    EXPECT_EQ(screen->characterList().size(), 2u);
    EXPECT_TRUE(dialog->isHidden()) << "the battle has begun";
    EXPECT_EQ(notices_->toasts, Lines{GameResources::textOf("STARTED_GAME") + "/4"}) << "over the field";
    frames(longest);
    EXPECT_TRUE(requests().empty()) << "said once";
}

// A battle that begins while the story is still read (the server did not wait for this player)
// closes it too, and the report held back is not sent after the beginning.
TEST_F(StoryStartTest, ABattleThatBeginsWhileTheStoryIsReadClosesItAndSaysNothingMore) {
    auto* screen = atTheStory();
    auto* dialog = screen->changeGateDialog();
    ASSERT_NE(dialog, nullptr);
    frames(5 * 60);
    testing::deliver(fight::doneLoading());
    drain();
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_FALSE(screen->isStoryReading());
    frames(GlobalService::kLongestStoryReading * 60);
    EXPECT_TRUE(requests().empty());
}

// A battle without a story (the game channel, or no pages) reports at once; so does a boss
// stage whose terrain is built after its story was read.
TEST_F(StoryStartTest, WithoutAStoryTheReportGoesAsSoonAsTheTerrainIsBuilt) {
    ObjectRegistry::getInstance().setStoryContentList({});
    auto* screen = atTheStory();
    EXPECT_EQ(screen->changeGateDialog(), nullptr);
    EXPECT_EQ(requests(), Lines{loaded()});
}

// The toast that the battle has begun, over an open story, keeps clear of its buttons.
TEST_F(StoryStartTest, TheStartedToastLiesClearOfTheStorysButtons) {
    auto* screen = atTheStory();
    auto* dialog = screen->changeGateDialog();
    ASSERT_NE(dialog, nullptr);
    for (int page = 0; page < 3; ++page) {
        views::Toast::makeText(GameResources::textOf("STARTED_GAME") + std::string(std::size_t(page), '!'), 4);
        frames(1);
        platform::ui::Button* shown = page < 2 ? dialog->skipButton() : dialog->doneButton();
        ASSERT_NE(shown, nullptr);
        ASSERT_FALSE(shown->isHidden());
        const platform::Rect button(shown->convertToWindow({0, 0}), shown->frame().size);
        for (const auto& view : views::glView().subviews()) {
            if (view->tag() == views::Toast::kTag && !view->isHidden()) {
                EXPECT_FALSE(view->frame().intersects(button)) << "page " << page;
            }
        }
        dialog->nextPageTouched();
    }
}

}  // namespace
}  // namespace tavix::battle::test
