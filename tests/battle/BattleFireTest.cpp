// The fire replay: bullets made from the server's shot, launched a second apart after a charge
// effect, another player's ready pose first, the kinds of bullet, the crater carved at the
// server's explosion point, the damage pairs, invisible enemies' bullets, the camera following
// the first bullet, and the screen shake.

#include "battle/BattleFixture.h"

#include "battle/ActionValues.h"

namespace tavix::battle::test {
namespace {

using Bullets = std::vector<std::shared_ptr<UnitBullet>>;

// The bullets of the shot the queue's head replays; empty before they are made.
Bullets bulletsInFlight(const BatleScreen* screen) {
    if (screen == nullptr || screen->actionList().empty() || screen->actionNow() != ACTION_FIRE) return {};
    const auto bullets = valueAt<std::shared_ptr<Bullets>>(screen->actionList().front(), 0);
    return bullets != nullptr ? *bullets : Bullets{};
}

fight::Bullet bulletAt(float expX, float duration = 1.0f, std::vector<std::pair<std::int32_t, std::int32_t>> damage = {}) {
    return {-1, 0, 150, 200, 130, expX, 100, duration, std::move(damage)};
}

TEST_F(BattleTest, AShotsBulletsLaunchASecondApartEachAfterAChargeEffectAtItsLaunchPoint) {
    auto* screen = begin(kMe);
    settleFighters();
    // Half-second flights: each bullet arrives before the next one leaves.
    testing::deliver(fight::fire(3, kBoard, kMe, {bulletAt(300, 0.5f), bulletAt(320, 0.5f), bulletAt(340, 0.5f)}));
    frames(2);  // taken, then the bullets made
    const Bullets bullets = bulletsInFlight(battle());
    ASSERT_EQ(bullets.size(), 3u);
    EXPECT_EQ(screen->actionStatus(), BattleActionStatus::ACTION_WAITING);
    std::vector<int> launched(3, 0), charged(3, 0);
    for (int frame = 1; frame <= 160; ++frame) {
        frames(1);
        for (std::size_t i = 0; i < 3; ++i) {
            if (launched[i] == 0 && bullets[i]->status() != UnitBullet::kWaiting) launched[i] = frame;
            if (charged[i] == 0 && bullets[i]->delayTime() == 30) {
                charged[i] = frame;
                EXPECT_TRUE(screen->particleEnergy()->isActive()) << "bullet " << i;
                EXPECT_EQ(screen->particleEnergy()->getPosition(), platform::Point(200, 130));
            }
        }
    }
    // The own shot starts at once; an arrival's frame moves no later bullet, so each earlier
    // arrival puts the later launches one frame back.
    EXPECT_EQ(launched[0], 31);
    EXPECT_EQ(charged[0], 1);
    EXPECT_EQ(launched[1] - launched[0], 61);
    EXPECT_EQ(launched[2] - launched[1], 61);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(launched[i] - charged[i], 30, 1) << "half a second of charge, bullet " << i;
    EXPECT_TRUE(bullets[0]->isCameraFollow());
    EXPECT_FALSE(bullets[1]->isCameraFollow());
    drain();
    for (const auto& bullet : bullets) EXPECT_EQ(bullet->getParent(), nullptr) << "every bullet removed";
}

TEST_F(BattleTest, AnotherPlayersShotShowsHisReadyPoseForHalfASecondFirst) {
    auto* screen = begin(kFoe);
    settleFighters();
    fight::Bullet shot = bulletAt(300);
    shot.posX = 590;
    testing::deliver(fight::fire(3, kBoard, kFoe, {shot}));
    frames(3);
    const Bullets bullets = bulletsInFlight(battle());
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(fighterOf(kFoe)->shooter()->animation_type(), ANIM_READY_FIRE);
    EXPECT_EQ(fighterOf(kFoe)->faceDir(), 0) << "he turns toward the explosion point, on his left";
    EXPECT_EQ(bullets[0]->delayTime(), 31) << "nothing counts while the pose shows";
    frames(27);
    EXPECT_EQ(bullets[0]->delayTime(), 31);
    EXPECT_FALSE(screen->canFire());
    frames(4);
    EXPECT_TRUE(screen->canFire());
    EXPECT_EQ(fighterOf(kFoe)->shooter()->animation_type(), ANIM_FIRE);
    EXPECT_LT(bullets[0]->delayTime(), 31);
}

TEST_F(BattleTest, TheShotsTypeAndEffectMakeTheBulletsKindAndCraterScale) {
    const struct {
        std::int8_t type;
        std::int8_t effType;
        bool explodes, ice, flies;
        float scale;
    } cases[] = {
        {0, -1, true, false, false, 1.0f},  {0, 20, true, false, false, 1.2f}, {1, -50, true, false, false, 0.5f},
        {7, -1, false, true, false, 1.0f},  {6, -1, false, false, true, 1.0f}, {3, -1, false, false, true, 1.0f},
    };
    for (const bool explosionAllowed : {true, false}) {
        fight::Settings settings;
        settings.whoFire = kMe;
        settings.explosionAllow = explosionAllowed;
        start(settings, {fighter(kMe, 200, 101), fighter(kFoe, 600, 104)});
        testing::deliver(fight::doneLoading());
        drain();
        for (const auto& c : cases) {
            fight::Bullet b = bulletAt(300);
            b.effType = c.effType;
            testing::deliver(fight::fire(3, kBoard, kFoe, {b}, c.type));
            frames(2);
            const Bullets bullets = bulletsInFlight(battle());
            ASSERT_EQ(bullets.size(), 1u);
            const auto& bullet = *bullets[0];
            EXPECT_EQ(bullet.isExplosion(), c.explodes) << int(c.type);
            EXPECT_EQ(bullet.isIceBullet(), c.ice) << int(c.type);
            EXPECT_EQ(bullet.isFlyBullet(), c.flies) << int(c.type);
            EXPECT_FLOAT_EQ(bullet.bulletScaleEffect(), c.scale) << int(c.effType);
            if (c.explodes) {
                EXPECT_EQ(bullet.canExplosion(), explosionAllowed);
                EXPECT_EQ(bullet.bulletEffectType(), 104) << "the shooter's element";
            }
            drain();
        }
    }
}

TEST_F(BattleTest, AnArrivalCarvesTheServersCraterDamagesEveryFighterOfEachPairAndShakesTheScreen) {
    // The foe's player id twice (a boss's parts): a pair for him damages both.
    fight::Settings settings;
    settings.whoFire = kMe;
    start(settings, {fighter(kMe, 200), fighter(kFoe, 600), fighter(kFoe, 700)});
    testing::deliver(fight::doneLoading());
    drain();
    settleFighters();
    auto* screen = battle();
    const auto plan = physicsWorld()->mListPlan().front();
    ASSERT_TRUE(plan->solid(400, 95));
    screen->isTouched = true;  // the camera stays where it is
    const platform::Point rest = screen->getPosition();
    sound_->calls.clear();
    testing::deliver(fight::fire(3, kBoard, kMe, {bulletAt(400, 1.0f, {{kFoe, 120}, {4242, 50}, {kMe, 30}})}));
    frames(2 + 31 + 2);
    EXPECT_FALSE(plan->solid(400, 95)) << "the collision bits are carved one frame after the launch";
    // The flight ends at the server's time.
    int frame = 0;
    while (frame < 120 && screen->characterList()[1]->player().heal() == 1000) {
        frames(1);
        ++frame;
    }
    EXPECT_NEAR(frame, 60, 2);
    EXPECT_EQ(screen->characterList()[0]->player().heal(), 970);
    EXPECT_EQ(screen->characterList()[1]->player().heal(), 880);
    EXPECT_EQ(screen->characterList()[2]->player().heal(), 880);
    EXPECT_EQ(std::count(sound_->calls.begin(), sound_->calls.end(), "effect sound_explosion.mp3"), 1);
    EXPECT_TRUE(screen->isShaking());
    frames(16);
    EXPECT_FALSE(screen->isShaking());
    EXPECT_EQ(screen->getPosition(), rest) << "the shake ends where it began";
    drain();

    // A shot that leaves the map explodes nowhere: no sound, no shake.
    sound_->calls.clear();
    fight::Bullet away = bulletAt(-200, 3.0f);
    away.dirX = -300;
    testing::deliver(fight::fire(3, kBoard, kMe, {away}));
    drain();
    EXPECT_EQ(std::count(sound_->calls.begin(), sound_->calls.end(), "effect sound_explosion.mp3"), 0);
}

TEST_F(BattleTest, ASecondExplosionDuringAShakeJoinsItsTimeAndRestPlace) {
    auto* screen = begin(kMe);
    settleFighters();
    screen->isTouched = true;  // the camera stays where it is
    const platform::Point rest = screen->getPosition();
    // The second bullet leaves as the first arrives and lands a few frames later.
    testing::deliver(fight::fire(3, kBoard, kMe, {bulletAt(300, 1.0f), bulletAt(320, 0.1f)}));
    while (!screen->isShaking() && drain(1) == 1) {
    }
    ASSERT_TRUE(screen->isShaking());
    frames(2);
    ASSERT_NE(screen->getPosition(), rest) << "shaken";
    int explosions = 1;
    int secondAt = 0;        // frames since the shake began
    int shakenFrames = 2;
    for (int n = 3; n < 33; ++n) {
        sound_->calls.clear();
        frames(1);
        if (std::count(sound_->calls.begin(), sound_->calls.end(), "effect sound_explosion.mp3") > 0) {
            ++explosions;
            secondAt = n;
        }
        if (screen->isShaking()) shakenFrames = n;
        EXPECT_EQ(screen->lastPosition(), rest);
    }
    EXPECT_EQ(explosions, 2);
    // The second explosion joins the running shake: it still ends a quarter second (15 frames)
    // after the first, not a quarter second after the second.
    EXPECT_GT(secondAt, 3);
    EXPECT_LE(shakenFrames, 15) << "second explosion " << secondAt << " frames in";
    EXPECT_LT(shakenFrames, secondAt + 12);
    EXPECT_FALSE(screen->isShaking());
    EXPECT_EQ(screen->getPosition(), rest) << "the layer comes back to where it stood, not to a shaken place";
    drain();
}

TEST_F(BattleTest, AnInvisibleShootersBulletsAreHiddenFromTheOtherTeamOnly) {
    const struct {
        int shooterTeam;  // -1: the shooter is not at the table
        bool hidden;
    } cases[] = {{1, true}, {0, false}, {-1, true}};
    for (const auto& c : cases) {
        ObjectRegistry::getInstance().playerList().clear();
        seat(kMe, 0, "alice");
        if (c.shooterTeam >= 0) seat(kFoe, c.shooterTeam, "bruno");
        auto* screen = begin(kFoe);
        settleFighters();
        testing::deliver(fight::nextTurn(3, kBoard, kFoe, 0, 0, {{kFoe, 600, 100, 600, 112, 1000, 100, "1"}}));
        drain();
        ASSERT_TRUE(fighterOf(kFoe)->isAnThan());
        testing::deliver(fight::fire(3, kBoard, kFoe, {bulletAt(300)}));
        frames(40);
        const Bullets bullets = bulletsInFlight(battle());
        ASSERT_EQ(bullets.size(), 1u);
        EXPECT_EQ(!bullets[0]->isVisible(), c.hidden) << "shooter's team " << c.shooterTeam;
        drain();
        (void)screen;
    }
}

TEST_F(BattleTest, TheCameraFollowsTheFirstBulletUntilAFingerIsOnTheField) {
    auto* screen = begin(kMe);
    settleFighters();
    fight::Bullet far = bulletAt(780, 2.0f);
    far.dirX = 290;
    far.dirY = 200;
    testing::deliver(fight::fire(3, kBoard, kMe, {far}));
    frames(2 + 31 + 30);
    EXPECT_TRUE(screen->isFiring);
    EXPECT_LT(screen->getPosition().x, 0) << "the view moves right with the bullet";
    const platform::Point followed = screen->getPosition();
    screen->cancelCamera = true;
    frames(20);
    EXPECT_FALSE(screen->cameraWillFollowBullet);
    EXPECT_EQ(screen->getPosition(), followed) << "no camera request while the finger is down";
    drain();
}

}  // namespace
}  // namespace tavix::battle::test
