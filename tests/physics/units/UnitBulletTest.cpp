#include "UnitsTestSupport.h"

#include "physics/units/UnitBullet.h"

#include <cmath>

namespace tavix {
namespace {

using test::kFrame;
constexpr int kMask = 21;  // the explosion mask's side

class UnitBulletTest : public test::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        CollisionMap mask{kMask, kMask, BitVector::allocate(kMask * kMask)};
        for (int x = 0; x < kMask; ++x)
            for (int y = 0; y < kMask; ++y)
                if ((x - 10) * (x - 10) + (y - 10) * (y - 10) <= 100) BitVector::setTrue(mask.bits.get(), x * kMask + y);
        world().registerExplosion(mask.bits, kMask, kMask);
        map_ = addMap(flatGround(400, 300, 200));
        layer_ = platform::Node::create();
        scene_->addChild(layer_);
        scene_->addChild(map_);
    }

    // A bullet as the fire replay makes it: launched after `delay` frames from (x, y) at
    // (vx, vy) points a second, flying `duration` seconds, exploding at (ex, ey).
    UnitBullet::Ptr bullet(float x, float y, float vx, float vy, float duration, float ex, float ey, int delay = 31,
                           float scale = 1.0f) {
        auto made = UnitBullet::create(7, ex, ey, 0, {map_}, {7, 25, 8, 30}, delay, x, y, vx, vy, duration, 400, 300, scale);
        made->setIsExplosion(true);
        made->setCanExplosion(true);
        made->setBulletEffectType(101);
        layer_->addChild(made);
        return made;
    }
    // One frame of the owner: the bullet's step, then (unless it just arrived) its launch counter.
    void frame(UnitBullet& shot) {
        shot.update(kFrame);
        if (shot.isFinishMove()) {
            ++arrivals_;
            shot.setIsFinishMove(false);
        } else {
            shot.shot();
        }
        tick();
    }
    // Frames until the bullet arrives (or gives up after `limit`); the count of frames run.
    int flyUntilArrival(UnitBullet& shot, int limit = 5000) {
        const int before = arrivals_;
        int frames = 0;
        while (arrivals_ == before && frames < limit) {
            frame(shot);
            ++frames;
        }
        return frames;
    }
    const BitmapVolume& plan() const { return *world().mListPlan().front(); }
    // The terrain picture's alpha at a map point (picture rows run from the top).
    int alphaAt(float x, float y) const {
        const MutablePicture& picture = *map_->colorMapTexture();
        return int(picture.pixel(int(x), picture.height() - 1 - int(y)) >> 24);
    }
    bool explosionShown(const UnitBullet& shot) const {
        for (const auto& child : shot.getChildren())
            if (child->getTag() == UnitBullet::kHitTag || std::dynamic_pointer_cast<NormalExplosionNode>(child)) return true;
        return false;
    }

    std::shared_ptr<UnitMap> map_;
    platform::Node::Ptr layer_;
    int arrivals_ = 0;
};

TEST_F(UnitBulletTest, LaunchesOnItsDelayCarvesTheFrameAfterAndPaintsTheCraterWhenTheFlightEnds) {
    // Up and over from (20, 210); the ground (rows below 200) is met near x = 107 after 1.09 s.
    const float duration = (100 + std::sqrt(100.0f * 100 + 4 * 100 * 10)) / 200;
    const auto shot = bullet(20, 210, 80, 100, duration, 107, 200);
    for (int i = 0; i < 30; ++i) frame(*shot);
    EXPECT_EQ(shot->status(), UnitBullet::kWaiting);
    EXPECT_EQ(shot->bulletSprite(), nullptr);
    EXPECT_TRUE(effects().empty());

    frame(*shot);  // the 31st call launches
    EXPECT_EQ(shot->status(), UnitBullet::kLaunched);
    EXPECT_EQ(effects(), std::vector<std::string>{"sound_fire.mp3"});
    ASSERT_NE(shot->bulletSprite(), nullptr);
    EXPECT_EQ(shot->getPosition(), (platform::Point{20, 210}));
    EXPECT_EQ(shot->getZOrder(), 1);
    EXPECT_TRUE(solid(plan(), 107, 195));

    frame(*shot);  // one frame later the bits under the explosion point are gone, the picture not yet
    EXPECT_EQ(shot->status(), UnitBullet::kFlying);
    EXPECT_FALSE(solid(plan(), 107, 195));
    EXPECT_TRUE(solid(plan(), 107, 180));
    EXPECT_EQ(alphaAt(107, 195), 255);

    // The flight follows A t^2 + B t + C with A = gravity / 2, frame by frame.
    for (int step = 1; step <= 30; ++step) {
        frame(*shot);
        const float t = float(step) * kFrame;
        EXPECT_NEAR(shot->mPosition().x(), 20 + 80 * t, 1e-3f);
        EXPECT_NEAR(shot->mPosition().y(), 210 + 100 * t - 100 * t * t, 1e-3f);
    }
    const int flight = 30 + flyUntilArrival(*shot);
    // Steps of a frame up to the server's time (the last writes the exact end point), then the
    // arrival frame.
    EXPECT_NEAR(float(flight - 1) * kFrame, duration, 1.5f * kFrame);
    EXPECT_NEAR(shot->mPosition().y(), 200, 1e-3f);
    EXPECT_FALSE(shot->isOutRange());
    EXPECT_EQ(alphaAt(107, 195), 255);  // still no crater in the arrival frame

    frame(*shot);  // the next frame explodes and paints the crater centred on the server's point
    EXPECT_EQ(shot->status(), UnitBullet::kWaiting);
    EXPECT_TRUE(explosionShown(*shot));
    const int reach = shot->alphaEx()->height() / 2;  // the crater picture's radius
    EXPECT_EQ(alphaAt(107, 199), 0);
    EXPECT_EQ(alphaAt(107 - 7, 200 - 7), 0);
    EXPECT_EQ(alphaAt(107, float(200 - reach - 5)), 255);
    EXPECT_FALSE(shot->isEnd());
    tick(47);
    EXPECT_FALSE(shot->isEnd());
    tick(2);  // 0.8 s after the end of the flight
    EXPECT_TRUE(shot->isEnd());
    EXPECT_EQ(shot->particle(), nullptr);
    EXPECT_EQ(shot->getDamageList(), (std::vector<int>{7, 25, 8, 30}));
}

TEST_F(UnitBulletTest, TheSecondBulletOfAShotLaunchesSixtyFramesLater) {
    const auto second = bullet(20, 210, 80, 100, 1, 107, 200, 60 * 1 + 31);
    for (int i = 0; i < 90; ++i) frame(*second);
    EXPECT_EQ(second->status(), UnitBullet::kWaiting);
    frame(*second);
    EXPECT_EQ(second->status(), UnitBullet::kLaunched);
    for (int i = 0; i < 200; ++i) second->shot();  // the counter runs on below 0 and never launches again
    EXPECT_EQ(effects().size(), 1u);
}

TEST_F(UnitBulletTest, LeavingTheMapEndsTheFlightAtOnceWithoutCraterButWithItsDamage) {
    struct Case {
        const char* name;
        float x, y, vx, vy, duration;
        bool outOfRange;
    };
    const std::vector<Case> cases{
        {"past the left edge", 10, 220, -100, 0, 5, true},
        {"past the right edge", 390, 220, 100, 0, 5, true},
        {"below the bottom", 350, 220, 0, -300, 5, true},
        {"above the top: flies on to its end", 200, 210, 0, 300, 2.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shot = bullet(c.x, c.y, c.vx, c.vy, c.duration, 60, 200);
        const int frames = flyUntilArrival(*shot) - 32;
        EXPECT_EQ(shot->isOutRange(), c.outOfRange);
        if (!c.outOfRange) {
            EXPECT_NEAR(float(frames - 1) * kFrame, c.duration, 1.5f * kFrame);
        }
        frame(*shot);
        EXPECT_EQ(shot->isEnd(), c.outOfRange);  // visuals go in the same frame as the end step
        EXPECT_EQ(explosionShown(*shot), !c.outOfRange);
        EXPECT_EQ(alphaAt(60, 199), c.outOfRange ? 255 : 0);
        EXPECT_EQ(shot->getDamageList().size(), 4u);
        EXPECT_FALSE(solid(plan(), 60, 195));  // carved at launch either way
        map_->colorMapTexture()->setPixel(60, 300 - 1 - 199, 0xff00a000u);
    }
}

TEST_F(UnitBulletTest, AFlightThatNeverEndsByTimeEndsAsOutOfRangeAfterTheCap) {
    world().setWind(Vector2(0, 400));  // the wind outpulls gravity: the shot rises forever
    const auto shot = bullet(100, 210, 0, 50, -1, 100, 200);
    const int frames = flyUntilArrival(*shot, 10000);
    EXPECT_TRUE(shot->isOutRange());
    EXPECT_NEAR(float(frames - 32) * kFrame, UnitBullet::kMaxFlightSeconds, 2 * kFrame);
    frame(*shot);
    EXPECT_TRUE(shot->isEnd());
}

TEST_F(UnitBulletTest, IceAndFlyingBulletsNeitherCarveNorExplodeAndGoAtOnce) {
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        const auto shot = bullet(20, 210, 80, 100, 1.0f, 107, 200);
        if (kind == 0) shot->setDanBang(); else shot->setDanBay();
        shot->setIsExplosion(false);
        flyUntilArrival(*shot);
        frame(*shot);
        EXPECT_TRUE(shot->isEnd());
        EXPECT_FALSE(explosionShown(*shot));
        EXPECT_TRUE(solid(plan(), 107, 195));
        EXPECT_EQ(alphaAt(107, 199), 255);
        EXPECT_TRUE(shot->bulletTailArray().empty());
    }
}

TEST_F(UnitBulletTest, AMapThatForbidsCarvingStillShowsTheExplosion) {
    const auto shot = bullet(20, 210, 80, 100, 1.0f, 107, 200);
    shot->setCanExplosion(false);
    flyUntilArrival(*shot);
    frame(*shot);
    EXPECT_TRUE(explosionShown(*shot));
    EXPECT_TRUE(solid(plan(), 107, 195));
    EXPECT_EQ(alphaAt(107, 199), 255);
    EXPECT_FALSE(shot->isEnd());
    tick(49);
    EXPECT_TRUE(shot->isEnd());
}

TEST_F(UnitBulletTest, AScaledCraterScalesBothPicturesAndTheCarve) {
    const auto plain = bullet(20, 210, 80, 100, 1.0f, 60, 200);
    const auto scaled = bullet(20, 210, 80, 100, 1.0f, 300, 200, 31, 1.2f);
    const int side = plain->alphaEx()->width();
    EXPECT_EQ(scaled->alphaEx()->width(), int(std::lround(float(side) * 1.2f)));
    EXPECT_EQ(scaled->colorEx()->height(), int(std::lround(float(plain->colorEx()->height()) * 1.2f)));
    for (int i = 0; i < 32; ++i) {
        frame(*plain);
        frame(*scaled);
    }
    // The plain crater reaches 10 rows down, the scaled one 12.
    EXPECT_FALSE(solid(plan(), 60, 191));
    EXPECT_TRUE(solid(plan(), 60, 188));
    EXPECT_FALSE(solid(plan(), 300, 189));
    EXPECT_TRUE(solid(plan(), 300, 186));
}

// The golden carve vectors of the physics tests, replayed through two bullets of one shot:
// the terrain after both carves is the one the independent generator computed.
TEST_F(UnitBulletTest, TwoBulletsCarveTheGoldenTerrain) {
    world().reset();
    world().cleanRegistry();
    const std::string data = TAVIX_PHYSICS_DATA_DIR;
    const auto terrain = CollisionMapFile::load(data + "/tall.in.bin");
    const auto expected = CollisionMapFile::load(data + "/tall.out.bin");
    const auto mask = CollisionMapFile::load(data + "/mask_13x75.bin");
    ASSERT_TRUE(terrain && expected && mask);
    world().registerExplosion(mask->bits, mask->width, mask->height);
    map_ = addMap(*terrain);
    // "carve mask_13x75.bin 4.0 120.0 0 0 1.0", then "carve mask_13x75.bin 1.0 30.0 0 0 1.2".
    auto first = UnitBullet::create(7, 4, 120, 0, {map_}, {}, 31, 4, 200, 0, -10, 1, 9, 211, 1.0f);
    auto second = UnitBullet::create(7, 1, 30, 0, {map_}, {}, 91, 4, 200, 0, -10, 1, 9, 211, 1.2f);
    for (const auto& shot : {first, second}) {
        shot->setIsExplosion(true);
        shot->setCanExplosion(true);
        layer_->addChild(shot);
    }
    for (int i = 0; i < 95; ++i) {
        frame(*first);
        frame(*second);
    }
    EXPECT_EQ(CollisionMapFile::encode(plan().width, plan().height, plan().pData.get()),
              CollisionMapFile::encode(expected->width, expected->height, expected->bits.get()));
}

}  // namespace
}  // namespace tavix
