/*
 * Steps an explosion, a water ring and a bullet trail through simulated frames at sixty a second
 * and reads back what each shows. The fixture loads the explosion sheet on top of the shared
 * set-up. Both sprite tests turn the displayed frame into a number and log it only when it
 * changes, so they check order, not how long a frame stays.
 */
#include "UnitsTestSupport.h"

#include "physics/units/ExplosionNodes.h"

namespace tavix {
namespace {


class ExplosionNodesTest : public test::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        platform::SpriteFrameCache::addSpriteFramesWithFile("explosionSprite.plist");
    }
    // Returns the lowest n in 1..last whose frame is on display, or 0 if none is, so a blank or
    // foreign frame also enters the logged sequence.
    static int shownNumber(const platform::Sprite& sprite, const char* pattern, int last) {
        for (int n = 1; n <= last; ++n)
            if (sprite.isFrameDisplayed(test::UnitsTest::frameNamed(pattern, n))) return n;
        return 0;
    }
};

TEST_F(ExplosionNodesTest, PlainExplosionFlashesFramesOneToFourFadesAndLeavesAfterOneSecond) {
    auto parent = platform::Node::create();
    scene_->addChild(parent);
    auto explosion = NormalExplosionNode::create();
    parent->addChild(explosion);
    std::vector<int> shown;
    for (int frame = 0; frame < 48; ++frame) {  // 0.8 s
        tick();
        const int n = shownNumber(*explosion->flash(), "explosion%d.png", 5);
        if (shown.empty() || shown.back() != n) shown.push_back(n);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4}));  // frame 5 never shows
    EXPECT_EQ(explosion->flash()->getOpacity(), 0);    // faded by 0.8 s
    EXPECT_EQ(explosion->getParent(), parent.get());
    // The parent goes first: the pending clean-up still runs and lets the node go.
    std::weak_ptr<platform::Node> watch = explosion;
    parent->removeChild(explosion, false);
    parent->addChild(explosion);
    scene_->removeChild(parent);
    // Dropping the test's own pointers leaves only what the engine holds, which is what the weak
    // pointer then measures.
    parent = nullptr;
    explosion = nullptr;
    EXPECT_FALSE(watch.expired());
    // 48 + 13 = 61 frames, just past one second.
    tick(13);
    EXPECT_TRUE(watch.expired());
}

TEST_F(ExplosionNodesTest, WaterRingFadesInTwoCirclesInTurnOverItsFourFrames) {
    auto ring = WaterElementNode::create();
    scene_->addChild(ring);
    const platform::Size circle = frameNamed("WaterCircle_0%d.png", 1)->rect.size;
    EXPECT_EQ(ring->getContentSize(), (platform::Size{circle.width / 2, circle.height / 2}));  // as drawn
    EXPECT_EQ(ring->firstSprite()->getOpacity(), 0);
    EXPECT_EQ(ring->secondSprite(), nullptr);
    tick(15);  // 0.25 s
    EXPECT_EQ(ring->firstSprite()->getOpacity(), 255);
    // 15 + 28 = 43 frames, about 0.72 s, so still short of the second circle's start.
    tick(28);
    EXPECT_EQ(ring->secondSprite(), nullptr);
    tick(2);  // 0.75 s: the second circle starts fading in
    ASSERT_NE(ring->secondSprite(), nullptr);
    EXPECT_LT(ring->secondSprite()->getOpacity(), 40);
    std::vector<int> first;
    std::vector<int> second;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        tick();
        // Each pair carries a pointer to its list, so the copies made by the loop still append to
        // the outer vectors.
        for (auto [sprite, seen] : {std::pair{ring->firstSprite(), &first}, std::pair{ring->secondSprite(), &second}}) {
            const int n = shownNumber(*sprite, "WaterCircle_0%d.png", 4);
            if (seen->empty() || seen->back() != n) seen->push_back(n);
        }
    }
    EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 5), (std::vector<int>{1, 2, 3, 4, 1}));
    // The second circle goes from frame 1 straight to 3.
    EXPECT_EQ(std::vector<int>(second.begin(), second.begin() + 4), (std::vector<int>{1, 3, 4, 1}));
}

TEST_F(ExplosionNodesTest, AStoppedTrailDrawsItsLivingSpecksUntilTheirLifeEnds) {
    auto trail = BulletParticle::create();
    scene_->addChild(trail);
    tick(60);
    EXPECT_GT(trail->getParticleCount(), 40);
    EXPECT_EQ(trail->positionType, platform::ParticleSystem::PositionType::Relative);
    trail->stopSystem();
    tick(1);
    EXPECT_GT(trail->getParticleCount(), 0);
    // 1.8 s is 108 frames; the extra one carries the run past the last speck's life.
    tick(int(1.8f * 60) + 1);
    EXPECT_EQ(trail->getParticleCount(), 0);
}

}  // namespace
}  // namespace tavix
