// The battle units together on the real engine, headless: a generated map, a paper-doll
// fighter and a winged boss, and a scripted shot of two bullets replayed as the battle's fire
// replay drives it (the server's start, velocity, flight time, explosion point and damage
// pairs), with screenshots at the launch, in flight, at the explosion and after the carve.

#include "UnitsTestSupport.h"

#include "core/model/Player.h"
#include "physics/units/UnitBullet.h"
#include "physics/units/UnitCharacter.h"
#include "support/Pump.h"

#include <cmath>
#include <set>

namespace tavix {
namespace {

using platform::Color4B;

using test::kFrame;
constexpr int kWidth = 480, kHeight = 320;  // the map fills the headless screen
constexpr Color4B kSky{30, 40, 90, 255};
constexpr int kDollId = 11, kBossId = 900;
// A man with the stand-in world's oak staff, forest coat, traveller cap and spiky hair.
constexpr const char* kDollLook = "1_0_81_1_35_2_63_3_13";

int groundTop(int x) { return int(110 + 25 * std::sin(float(x) * 0.02f)); }

class UnitsSceneTest : public test::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        copyFigureParts();
        // The battle's set-up: its sheets and the explosion mask.
        for (const char* sheet : {"FireBullet.plist", "FireHit.plist", "explosionSprite.plist"})
            platform::SpriteFrameCache::addSpriteFramesWithFile(sheet);
        const auto mask = CollisionMapFile::loadFromBundle("alphamap.bin");
        ASSERT_TRUE(mask.has_value());
        maskBits_ = *mask;
        world().registerExplosion(mask->bits, mask->width, mask->height);

        scene_->addChild(platform::LayerColor::create(kSky), -1);
        layer_ = platform::Node::create();
        scene_->addChild(layer_);
        CollisionMap ground{kWidth, kHeight, BitVector::allocate(kWidth * kHeight)};
        std::vector<std::uint8_t> rgba(std::size_t(kWidth) * kHeight * 4);
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < groundTop(x); ++y) {
                BitVector::setTrue(ground.bits.get(), std::int64_t{x} * kHeight + y);
                std::uint8_t* p = rgba.data() + (std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x)) * 4;
                const bool grass = y > groundTop(x) - 6;
                p[0] = grass ? 70 : 130, p[1] = grass ? 170 : 90, p[2] = grass ? 50 : 40, p[3] = 255;
            }
        map_ = addMap(ground, {}, std::make_shared<MutablePicture>(kWidth, kHeight, std::move(rgba)));
        layer_->addChild(map_);

        listPlayer(kDollId, 0, "Ana");
        doll_ = fighter(kDollId, 90, BOSS_PLAYER, kDollLook, 101);
        boss_ = fighter(kBossId, 390, BOSS_VALKYRIE, "valkyrie", 105);
        for (int i = 0; i < 30; ++i) step();  // both stand on the ground
        ASSERT_FALSE(doll_->isDroping());
        ASSERT_FALSE(boss_->isDroping());
    }

    // The figure parts of the doll, as the stand-in's resource host serves them.
    void copyFigureParts() {
        const auto resources = std::filesystem::path(TAVIX_BUNDLE_DIR).parent_path() / "tools/standin/resources";
        for (int item : {-6, 81, 35, 63, 13}) copyPart(item, resources);
        listParts();
    }

    UnitCharacter::Ptr fighter(int id, int x, int bossType, const std::string& look, int element) {
        auto character = UnitCharacter::initwithPlayerID(id, Vector2(float(x), float(groundTop(x) + 8)), 12, 12, true);
        character->player().setHeal(100);
        character->player().setStrength(60);
        character->setElementType(element);
        character->setBossType(bossType);
        character->setBossName("Valkyrie");
        character->initShooter(look);
        character->addPlayerToMap();
        layer_->addChild(character);
        return character;
    }

    // One frame of the battle: the fighters, one step of the fire replay, the engine.
    void step() {
        for (const auto& character : {doll_, boss_}) character->update(kFrame);
        for (const auto& shot : bullets_) {
            shot->update(kFrame);
            if (shot->isFinishMove()) {
                const auto& pairs = shot->getDamageList();
                for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
                    for (const auto& character : {doll_, boss_})
                        if (character->playerID() == pairs[i]) character->damdage(pairs[i + 1], false);
                shot->setIsFinishMove(false);
                ++arrivals_;
                break;  // no later bullet moves in an arrival's frame
            }
            shot->shot();
        }
        for (auto it = bullets_.begin(); it != bullets_.end(); ++it)
            if ((*it)->isEnd()) {
                (*it)->removeFromParent();
                bullets_.erase(it);
                break;
            }
        tick();
        ++frame_;
    }

    platform::MutableTexture::Ptr screenshot(const std::string& name) {
        const auto path = root_ / (name + ".png");
        EXPECT_TRUE(platform::Director::instance().saveScreenshot(path.string()));
        return platform::MutableTexture::createFromImage(path.string());
    }
    static Color4B at(const platform::MutableTexture::Ptr& shot, float x, float y) {  // map points, y up
        return shot->pixelAt(int(x), kHeight - 1 - int(y));
    }
    static bool isSky(Color4B c) { return std::abs(c.r - kSky.r) + std::abs(c.g - kSky.g) + std::abs(c.b - kSky.b) < 12; }
    static int differingPixels(const platform::MutableTexture::Ptr& a, const platform::MutableTexture::Ptr& b, float cx,
                               float cy, int radius) {
        int count = 0;
        for (int y = int(cy) - radius; y <= int(cy) + radius; ++y)
            for (int x = int(cx) - radius; x <= int(cx) + radius; ++x) {
                const Color4B p = at(a, float(x), float(y)), q = at(b, float(x), float(y));
                if (p.r != q.r || p.g != q.g || p.b != q.b) ++count;
            }
        return count;
    }

    CollisionMap maskBits_;
    std::shared_ptr<UnitMap> map_;
    platform::Node::Ptr layer_;
    UnitCharacter::Ptr doll_, boss_;
    std::vector<UnitBullet::Ptr> bullets_;
    int frame_ = 0;
    int arrivals_ = 0;
};

// The carve as the rules state it, point by point: every mask bit over the plan clears its bit.
void referenceCarve(std::vector<bool>& bits, int width, int height, const CollisionMap& mask, float x, float y) {
    const int left = int(x - float(mask.width / 2)), bottom = int(y - float(mask.height / 2));
    for (int i = 0; i < mask.width; ++i)
        for (int j = 0; j < mask.height; ++j) {
            const int column = left + i, row = bottom + j;
            if (column < 0 || row < 0 || column >= width || row >= height) continue;
            if (BitVector::get(mask.bits.get(), std::int64_t{i} * mask.height + j))
                bits[std::size_t(column) * std::size_t(height) + std::size_t(row)] = false;
        }
}

TEST_F(UnitsSceneTest, AScriptedShotFliesExplodesCarvesAndHurtsTheBoss) {
    // The doll's nine poses are nine different pictures, once its parts' pictures have come.
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    const auto poses = readBack(*doll_->shooter()->poseSheet(), "poses");
    std::set<std::vector<std::uint8_t>> distinct;
    for (int cell = 0; cell < 9; ++cell) {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < 128; ++y) {
            const std::uint8_t* row = poses->data() + ((std::size_t((cell / 3) * 128 + y) * 384) + std::size_t((cell % 3) * 128)) * 4;
            pixels.insert(pixels.end(), row, row + 128 * 4);
        }
        distinct.insert(pixels);
    }
    EXPECT_EQ(distinct.size(), 9u);

    // The server's shot: both bullets from above the doll to a point short of the boss, 1.5 s.
    const float duration = 1.5f;
    const Vector2 from(100, float(groundTop(100) + 40));
    const Vector2 explosion(330, float(groundTop(330)));
    const Vector2 velocity((explosion.x() - from.x()) / duration,
                           (explosion.y() - from.y() + 100 * duration * duration) / duration);
    for (int i = 0; i < 2; ++i) {
        auto shot = UnitBullet::create(kDollId, explosion.x(), explosion.y(), 0, {map_}, {kBossId, 25 + 5 * i},
                                       60 * i + 31, from.x(), from.y(), velocity.x(), velocity.y(), duration,
                                       float(kWidth), float(kHeight), 1.0f);
        shot->setIsExplosion(true);
        shot->setCanExplosion(true);
        shot->setBulletEffectType(101);
        shot->setIsCameraFollow(i == 0);
        layer_->addChild(shot, 1);
        bullets_.push_back(shot);
    }
    std::vector<bool> expectedBits(std::size_t(kWidth) * kHeight);
    const BitmapVolume& plan = *world().mListPlan().front();
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) expectedBits[std::size_t(x) * kHeight + std::size_t(y)] = plan.solid(x, y);
    referenceCarve(expectedBits, kWidth, kHeight, maskBits_, explosion.x(), explosion.y());
    referenceCarve(expectedBits, kWidth, kHeight, maskBits_, explosion.x(), explosion.y());

    const float probeX = explosion.x(), probeY = explosion.y() - 40;  // deep in the crater, below the hit animation
    const auto before = screenshot("before");
    ASSERT_FALSE(isSky(at(before, probeX, probeY)));  // ground under the explosion point

    // Launch: the 31st frame of the replay shows the first bullet at the launch point.
    const int start = frame_;
    while (bullets_.front()->status() == UnitBullet::kWaiting) step();
    EXPECT_EQ(frame_ - start, 31);
    const auto launch = screenshot("launch");
    EXPECT_GT(differingPixels(before, launch, from.x(), from.y(), 4), 0);

    // Mid-flight: the bullet is where the parabola puts it, and is drawn there.
    for (int i = 0; i < 46; ++i) step();
    const float t = 45 * kFrame;
    const UnitBullet& first = *bullets_.front();
    EXPECT_NEAR(first.mPosition().x(), from.x() + velocity.x() * t, 1e-2f);
    EXPECT_NEAR(first.mPosition().y(), from.y() + velocity.y() * t - 100 * t * t, 1e-2f);
    const auto flight = screenshot("flight");
    EXPECT_GT(differingPixels(launch, flight, first.mPosition().x(), first.mPosition().y(), 3), 0);
    EXPECT_FALSE(solid(plan, int(explosion.x()), int(explosion.y()) - 30));  // carved long before the arrival
    EXPECT_FALSE(isSky(at(flight, probeX, probeY)));                         // the crater is not painted yet

    // Arrival: the damage pair reaches the boss, whose bar loses 10 HP a frame from that frame on.
    const float full = boss_->healFrameWidth();
    const platform::Point barCentre{boss_->getPosition().x + boss_->healFrame()->getPosition().x,
                                    boss_->getPosition().y + boss_->healFrame()->getPosition().y};
    const auto fillOnScreen = [&](const platform::MutableTexture::Ptr& shot) {
        const platform::Color3B tint = boss_->healNow()->getColor();
        int length = 0;
        for (float x = barCentre.x - full / 2; x < barCentre.x + full / 2; x += 1) {
            const Color4B p = at(shot, x, barCentre.y);
            if (std::abs(p.r - tint.r) + std::abs(p.g - tint.g) + std::abs(p.b - tint.b) < 90) ++length;
        }
        return length;
    };
    const int fullOnScreen = fillOnScreen(before);  // the fill picture's band within the frame
    EXPECT_GT(fullOnScreen, full * 0.8f);
    while (arrivals_ == 0) step();
    EXPECT_EQ(boss_->player().heal(), 75);
    std::vector<float> bar{boss_->healWidth()};
    std::vector<int> barOnScreen{fillOnScreen(screenshot("bar0"))};
    for (int i = 0; i < 2; ++i) {
        step();
        bar.push_back(boss_->healWidth());
        barOnScreen.push_back(fillOnScreen(screenshot("bar" + std::to_string(i + 1))));
    }
    EXPECT_NEAR(bar[0], full * 0.9f, 1e-3f);
    EXPECT_NEAR(bar[1], full * 0.8f, 1e-3f);
    EXPECT_NEAR(bar[2], full * 0.75f, 1e-3f);
    for (std::size_t i = 0; i < bar.size(); ++i) EXPECT_NEAR(float(barOnScreen[i]), fullOnScreen - (full - bar[i]), 2) << i;

    // The explosion: the fire hit frames play in order over the crater, now painted.
    const auto explosionShot = screenshot("explosion");
    EXPECT_TRUE(isSky(at(explosionShot, probeX, probeY)));
    EXPECT_GT(differingPixels(flight, explosionShot, explosion.x(), explosion.y() + 10, 10), 0);
    std::vector<int> hitFrames;
    const auto hit = std::dynamic_pointer_cast<platform::Sprite>(bullets_.front()->getChildByTag(UnitBullet::kHitTag));
    ASSERT_NE(hit, nullptr);
    for (int i = 0; i < 30 && hit->getParent() != nullptr; ++i) {
        for (int n = 1; n <= 6; ++n)
            if (hit->isFrameDisplayed(frameNamed("FireHit_0%d.png", n)) && (hitFrames.empty() || hitFrames.back() != n))
                hitFrames.push_back(n);
        step();
    }
    EXPECT_EQ(hitFrames, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // The second bullet lands a second after the first; then both are gone and the crater stays.
    while (!bullets_.empty() && frame_ - start < 400) step();
    EXPECT_TRUE(bullets_.empty());
    EXPECT_EQ(arrivals_, 2);
    EXPECT_EQ(boss_->player().heal(), 45);
    const auto after = screenshot("after");
    EXPECT_TRUE(isSky(at(after, probeX, probeY)));
    EXPECT_TRUE(isSky(at(after, explosion.x() - 30, explosion.y() - 20)));
    EXPECT_FALSE(isSky(at(after, explosion.x(), explosion.y() - 55)));  // below the crater's reach
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y)
            ASSERT_EQ(plan.solid(x, y), bool(expectedBits[std::size_t(x) * kHeight + std::size_t(y)])) << x << ", " << y;
}

}  // namespace
}  // namespace tavix
