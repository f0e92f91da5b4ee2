/*
 * Checks what a bullet shows from launch to impact: the sprite for its kind and element, the
 * copies and particles that trail it, and the hit animation with the extra wave of a special shot.
 * The fixture loads the sprite sheets and offers one launch helper, which applies the settings
 * before shot() because the pictures are chosen from them. Tests then advance time in two ways, by
 * calling update on the bullet for its flight and by tick for animations and fades, and inspect
 * the node tree. blendAtX brings the impact about directly, without flying there.
 */
#include "UnitsTestSupport.h"

#include "physics/units/ExplosionNodes.h"
#include "physics/units/UnitBullet.h"

namespace tavix {
namespace {

using platform::Color4B;
using platform::Color4F;

using test::kFrame;

// The battle's sheets, loaded as its set-up loads them.
class BulletVisualsTest : public test::UnitsTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since scene_ is used below.
        UnitsTest::SetUp();
        for (const char* sheet : {"FireBullet.plist", "WaterBullet.plist", "PoisonBullet.plist", "wind.plist", "FireHit.plist",
                                  "WaterHit.plist", "PoisonHit.plist", "EarthHit.plist", "explosionSprite.plist"})
            ASSERT_TRUE(platform::SpriteFrameCache::addSpriteFramesWithFile(sheet)) << sheet;
        map_ = addMap(flatGround(400, 200, 50));
        layer_ = platform::Node::create();
        scene_->addChild(layer_);
    }

    // A bullet flying right and up from (50, 100), launched on the next frame.
    UnitBullet::Ptr launched(int element, bool special, int kind = 0) {
        // The shot starts at (50, 100) with velocity (120, 60), so it moves 2 units right per
        // frame of 1/60 s; the tail test counts on these numbers.
        auto shot = UnitBullet::create(3, 200, 50, 0, {map_}, {}, 1, 50, 100, 120, 60, 2, 400, 200, 1.0f);
        if (kind == 1) shot->setDanBang();
        if (kind == 2) shot->setDanBay();
        shot->setIsExplosion(kind == 0);
        shot->setCanExplosion(false);
        shot->setBulletEffectType(element);
        shot->setIsSpecialPower(special);
        // The bullet needs its parent before shot(), because tail copies and the particle trail
        // are added to that parent and not to the bullet. They can therefore stay behind while it
        // flies on.
        layer_->addChild(shot);
        shot->shot();
        return shot;
    }

    std::shared_ptr<UnitMap> map_;
    // Parent of the bullets and of what they leave behind in flight.
    platform::Node::Ptr layer_;
};

TEST_F(BulletVisualsTest, FlightSpriteTailAndScaleFollowKindElementAndSpecialShot) {
    struct Case {
        const char* name;
        int kind;  // 0 exploding, 1 ice, 2 flying
        int element;
        bool special;
        std::string picture;  // "frame X" or an image file
        float scale;
        std::string tail;
    };
    // The kind outranks the element: ice and flying shots keep their own picture although an
    // element and special power are set. Element 106 is unknown and looks the same as no element.
    const std::vector<Case> cases{
        {"ice", 1, 101, true, "bullet_ice.png", 0.15f, ""},
        {"flying", 2, 104, true, "bullet_fly.png", 0.2f, ""},
        {"special fire", 0, 101, true, "Fireball_max.png", 0.2f, "Fireball_max.png"},
        {"fire", 0, 101, false, "frame Fireball_01.png", 0.2f, ""},
        {"special water", 0, 102, true, "frame WaterBall_01.png", 0.2f, ""},
        {"special poison", 0, 103, true, "Poision_max.png", 0.2f, ""},
        {"poison", 0, 103, false, "frame PoisonBall_01.png", 0.2f, ""},
        {"special earth", 0, 104, true, "earth_bullet_max.png", 0.2f, "particle_trailorange.png"},
        {"earth", 0, 104, false, "earth_bullet.png", 0.2f, ""},
        {"wind", 0, 105, false, "frame wind_max_1.png", 0.2f, ""},
        {"no element", 0, 0, true, "particle_mainorange.png", 0.1f, "particle_trailorange.png"},
        {"an unknown element", 0, 106, false, "particle_mainorange.png", 0.1f, "particle_trailorange.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shot = launched(c.element, c.special, c.kind);
        const auto& sprite = *shot->bulletSprite();
        // rfind with position 0 matches at the start alone, so it serves as a prefix test;
        // substr(6) then drops "frame " and leaves the frame name.
        if (c.picture.rfind("frame ", 0) == 0) {
            EXPECT_TRUE(shows(sprite, c.picture.substr(6)));
        } else {
            EXPECT_EQ(fileOf(sprite), c.picture);
        }
        EXPECT_FLOAT_EQ(sprite.getScale(), c.scale);
        EXPECT_EQ(sprite.getParent(), shot.get());
        EXPECT_EQ(shot->bulletTailStr(), c.tail);
        // A tail is a fixed pool of ten copies made at launch, all hidden until the flight uses
        // them; a shot without a tail picture has an empty pool.
        EXPECT_EQ(shot->bulletTailArray().size(), c.tail.empty() ? 0u : 10u);
        for (const auto& tail : shot->bulletTailArray()) {
            EXPECT_EQ(fileOf(*tail), c.tail);
            EXPECT_TRUE(tail->isBlendAdditive());
            EXPECT_FALSE(tail->isVisible());
            EXPECT_EQ(tail->getParent(), layer_.get());
        }
        shot->removeFromParent();
    }
    // Animated flights step every 0.05 s: the fire ball shows its third frame after 0.1 s.
    const auto fire = launched(101, false);
    // Seven ticks are about 0.117 s, between the third frame's start at 0.1 s and its end at 0.15
    // s.
    tick(7);
    EXPECT_TRUE(shows(*fire->bulletSprite(), "Fireball_03.png"));
}

TEST_F(BulletVisualsTest, TailCopiesTrailBehindAVisibleBulletOnly) {
    const auto shot = launched(101, true);
    shot->update(kFrame);  // the carving frame
    // This is the first frame that moves the bullet, and it uses up one tail copy.
    shot->update(kFrame);
    const auto& tails = shot->bulletTailArray();
    ASSERT_EQ(tails.size(), 10u);
    EXPECT_TRUE(tails[0]->isVisible());
    EXPECT_FALSE(tails[1]->isVisible());
    // Where the bullet was one frame earlier: the launch point.
    EXPECT_NEAR(tails[0]->getPosition().x, 50, 1e-3f);
    EXPECT_NEAR(tails[0]->getPosition().y, 100, 1e-3f);
    EXPECT_EQ(shot->particle()->getPosition(), shot->getPosition());
    for (int i = 0; i < 10; ++i) {
        shot->update(kFrame);
        // update moves the bullet and uses up a copy, while tick runs the fades, so both are
        // needed in each round.
        tick();  // the copies fade within five frames
    }
    EXPECT_TRUE(tails[9]->isVisible());
    EXPECT_EQ(tails[1]->getOpacity(), 0);
    // The ten copies are reused in turn. The eleventh flying frame takes copy 0 again and resets
    // its opacity, while copy 1, last used nine frames before, has faded out.
    EXPECT_GT(tails[0]->getOpacity(), 150);  // a copy on its second lap starts full again
    // Eleven flying frames: the count went round, so the first copy moved on to the latest spot.
    EXPECT_NEAR(tails[0]->getPosition().x, 50 + 120 * 10 * kFrame, 1e-2f);

    const auto hidden = launched(101, true);
    hidden->setHide();
    hidden->update(kFrame);
    hidden->update(kFrame);
    // Three updates cover the carving frame and two flying ones, enough for a visible bullet to
    // have used its tail.
    hidden->update(kFrame);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(hidden->particle()->isVisible());
    for (const auto& tail : hidden->bulletTailArray()) EXPECT_FALSE(tail->isVisible());
    // The trail is not moved along for a hidden bullet, so it still has the position it was
    // created with.
    EXPECT_EQ(hidden->particle()->getPosition(), (platform::Point{0, 0}));
}

TEST_F(BulletVisualsTest, TheTrailIsTintedByElement) {
    struct Case {
        int element;
        Color4B start, end;
    };
    const std::vector<Case> cases{
        {101, {200, 100, 100, 130}, {200, 100, 100, 0}}, {102, {0, 255, 255, 130}, {0, 255, 255, 0}},
        {103, {85, 189, 85, 130}, {85, 189, 85, 0}},     {104, {44, 41, 29, 130}, {44, 41, 29, 0}},
        {105, {255, 255, 255, 255}, {255, 255, 255, 100}},
    };
    const auto near = [](const Color4F& actual, const Color4B& expected) {
        // The table gives bytes and the particle system holds floats from 0 to 1, so 130 is
        // compared as about 0.51. The tolerance is far below one byte step of 0.0039.
        return std::abs(actual.r - expected.r / 255.0f) < 1e-4f && std::abs(actual.g - expected.g / 255.0f) < 1e-4f &&
               std::abs(actual.b - expected.b / 255.0f) < 1e-4f && std::abs(actual.a - expected.a / 255.0f) < 1e-4f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const auto shot = launched(c.element, false);
        ASSERT_NE(shot->particle(), nullptr);
        EXPECT_EQ(shot->particle()->getTag(), UnitBullet::kTrailTag);
        EXPECT_EQ(shot->particle()->getParent(), layer_.get());
        EXPECT_TRUE(near(shot->particle()->startColor, c.start));
        EXPECT_TRUE(near(shot->particle()->endColor, c.end));
    }
    // Without an element no tint is applied and the particle's own colours remain.
    const auto plain = launched(0, false);  // the trail's own grey
    EXPECT_FLOAT_EQ(plain->particle()->startColor.r, 0.7f);
    EXPECT_FLOAT_EQ(plain->particle()->startColor.a, 0.5f);
    EXPECT_FLOAT_EQ(plain->particle()->endColor.a, 0.0f);
}

TEST_F(BulletVisualsTest, ElementHitPlaysItsFramesAndGoesWhileASpecialWaveStays) {
    struct Case {
        int element;
        const char* pattern;
        int frames;
        const char* wave;
        float waveScale;
    };
    const std::vector<Case> cases{
        {101, "FireHit_0%d.png", 6, "Fire_wave.png", 1.0f},
        {102, "WaterHit_0%d.png", 6, "water_ball.png", 1.0f},
        {103, "PoisonHit_0%d.png", 6, "poision_wave.png", 1.0f},
        {104, "EarthHit_0%d.png", 7, "shock-wave.png", 0.1f},
        {105, "Wind_max_explode_%d.png", 13, "shock-wave.png", 0.1f},
    };
    for (const Case& c : cases) {
        for (bool special : {false, true}) {
            SCOPED_TRACE(std::to_string(c.element) + (special ? " special" : ""));
            const auto shot = launched(c.element, special);
            // Ends the flight at once at x 200 on the ground, which is 50 high.
            shot->blendAtX(200, 50);
            EXPECT_FALSE(shot->bulletSprite()->isVisible());
            // The trail stops emitting, but the node need not be gone yet.
            EXPECT_FALSE(shot->particle()->isActive());
            // The cast gives null both for a missing child and for one that is not a sprite, so
            // the assert below covers both. Holding the pointer keeps the hit alive for the parent
            // check after its removal.
            const auto hit = std::dynamic_pointer_cast<platform::Sprite>(shot->getChildByTag(UnitBullet::kHitTag));
            ASSERT_NE(hit, nullptr);
            EXPECT_TRUE(shows(*hit, numbered(c.pattern, 1, 1).front()));
            EXPECT_FLOAT_EQ(hit->getScale(), 0.5f);
            // Each picture lasts 0.08 s. Six of them give 28.8 frames, rounded to 29; thirteen
            // give 62.4, rounded to 62.
            const int lifetime = int(c.frames * 0.08f * 60 + 0.5f);  // frames of the hit animation
            // Two frames before the end the last picture must be showing: for six pictures 27
            // frames are 0.45 s, and the sixth runs from 0.40 to 0.48 s.
            tick(lifetime - 2);
            EXPECT_TRUE(shows(*hit, numbered(c.pattern, c.frames, c.frames).front()));
            EXPECT_EQ(hit->getParent(), shot.get());
            // One frame past the rounded lifetime, so the animation has ended and the hit has been
            // taken out of the tree.
            tick(3);
            EXPECT_EQ(hit->getParent(), nullptr);
            // The wave carries the same tag as the hit, so it is looked up after the hit has gone;
            // before that the tag finds the hit.
            const auto wave = std::dynamic_pointer_cast<platform::Sprite>(shot->getChildByTag(UnitBullet::kHitTag));
            EXPECT_EQ(wave != nullptr, special);
            if (wave) {
                EXPECT_EQ(fileOf(*wave), c.wave);
                EXPECT_EQ(wave->getZOrder(), 2);
            }
            shot->removeFromParent();
        }
    }
}

TEST_F(BulletVisualsTest, TheWaterWavesJoltIsFixedByTheEnginesSeed) {
    const auto waveAfterJolt = [this](std::uint32_t seed) {
        // Seeding comes before the launch, so whatever is drawn from there on follows from the
        // seed.
        platform::Random::seed(seed);
        const auto shot = launched(102, true);
        shot->blendAtX(200, 50);
        const platform::Node::Ptr wave = shot->getChildren().back();  // the wave lies on top
        tick(2);  // both 0.01 s moves done
        // The position is copied before the bullet and its wave are removed.
        const platform::Point moved = wave->getPosition();
        shot->removeFromParent();
        return moved;
    };
    const platform::Point first = waveAfterJolt(11);
    EXPECT_EQ(waveAfterJolt(11), first);
    EXPECT_GE(first.x, 0);
    EXPECT_LE(first.x, 8);
    EXPECT_GE(first.y, 0);
    EXPECT_LE(first.y, 8);
    bool differs = false;
    // Two seeds may give the same small offset, so up to eight are tried and one that differs is
    // enough.
    for (std::uint32_t seed = 12; seed < 20 && !differs; ++seed) differs = !(waveAfterJolt(seed) == first);
    EXPECT_TRUE(differs);
}

TEST_F(BulletVisualsTest, OtherElementsExplodeWithThePlainExplosion) {
    const auto shot = launched(0, true);
    shot->blendAtX(200, 50);
    // The plain explosion is not stored under the hit tag, so it is found by its type among the
    // children.
    EXPECT_EQ(shot->getChildByTag(UnitBullet::kHitTag), nullptr);
    int explosions = 0;
    for (const auto& child : shot->getChildren())
        if (std::dynamic_pointer_cast<NormalExplosionNode>(child)) ++explosions;
    // Exactly one explosion, even though the shot has special power: without a known element there
    // is no added wave.
    EXPECT_EQ(explosions, 1);
    EXPECT_FALSE(shot->bulletSprite()->isVisible());
}

}  // namespace
}  // namespace tavix
