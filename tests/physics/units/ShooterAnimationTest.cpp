#include "UnitsTestSupport.h"

#include "physics/units/Shooter.h"

namespace tavix {
namespace {

using platform::Color4B;

class ShooterAnimationTest : public test::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        // A figure with one piece in each of its nine poses.
        std::string cut;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const int x = column * 128, y = row * 128;
                cut += std::to_string(column * 8) + " " + std::to_string(row * 8) + " " + std::to_string(column * 8 + 8) +
                       " " + std::to_string(row * 8 + 8) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                       std::to_string(x + 128) + " " + std::to_string(y + 128) + " ";
            }
        addPart(-6, 24, 24, {200, 0, 0, 255}, cut);
        listParts();
    }

    // The animation the character unit asks for, then `frames` frames with its per-frame call.
    static void want(Shooter& shooter, int animation, int frames) {
        shooter.setAnimation_type(animation);
        play(shooter, frames);
    }
    static void play(Shooter& shooter, int frames) {
        for (int i = 0; i < frames; ++i) {
            shooter.updateAnimation();
            tick();
        }
    }
    // A fighter's picture as the character unit shows it: its sprites in the running scene.
    std::shared_ptr<Shooter> shown(const std::string& avatar, int type) {
        auto shooter = Shooter::initWithAvata(avatar, type);
        for (const auto& sprite : {shooter->nowSprite(), shooter->deadSprite(), shooter->wingSprite()})
            if (sprite != nullptr) scene_->addChild(sprite);
        return shooter;
    }
    static bool showsPose(const Shooter& shooter, int x, int y) {
        return shooter.nowSprite()->isFrameDisplayed(shooter.getFrameAtX(x, y));
    }
};

TEST_F(ShooterAnimationTest, StandingOrbPlaysItsSevenFramesOverPointEightSecondsAndStartsAgain) {
    const auto orb = shown("", BOSS_ORB_WATER);
    play(*orb, 1);
    EXPECT_TRUE(shows(*orb->nowSprite(), "water_2.png"));
    play(*orb, 20);  // a third of a second: the fourth frame of the seven
    EXPECT_TRUE(shows(*orb->nowSprite(), "water_4.png"));
    play(*orb, 30);  // past 0.8 s: the stand animation has started again
    EXPECT_TRUE(shows(*orb->nowSprite(), "water_2.png") || shows(*orb->nowSprite(), "water_3.png"));
    EXPECT_EQ(orb->lastAnimationStarted(), ANIM_STAND);
    EXPECT_FLOAT_EQ(orb->animationTime(), 0.8f);
}

TEST_F(ShooterAnimationTest, ReadyAndFirePlayOnceAndKeepTheirLastPoseWhileStillWanted) {
    const auto doll = shown("1", BOSS_PLAYER);
    play(*doll, 2);  // the queued first update stands the doll
    EXPECT_TRUE(showsPose(*doll, 0, 0));
    want(*doll, ANIM_READY_FIRE, 10);
    EXPECT_TRUE(showsPose(*doll, 1, 0));
    play(*doll, 170);  // almost three seconds: no second start
    EXPECT_TRUE(showsPose(*doll, 2, 0));
    EXPECT_EQ(doll->lastAnimationStarted(), ANIM_READY_FIRE);
    want(*doll, ANIM_FIRE, 10);
    EXPECT_TRUE(showsPose(*doll, 0, 1));
    play(*doll, 120);
    EXPECT_TRUE(showsPose(*doll, 1, 1));
    want(*doll, ANIM_MOVE, 2);
    EXPECT_TRUE(showsPose(*doll, 1, 2));
    EXPECT_FLOAT_EQ(doll->animationTime(), 0.1f);
}

TEST_F(ShooterAnimationTest, ImmortalFighterIgnoresHurtAndHoldsTheImmortalFrame) {
    const auto boss = shown("", BOSS_POISON);
    boss->setIsImortal(true);
    want(*boss, ANIM_MOVE, 2);
    want(*boss, ANIM_DAMAGED, 30);
    EXPECT_FALSE(shows(*boss->nowSprite(), "poison_12.png") || shows(*boss->nowSprite(), "poison_13.png"));
    EXPECT_EQ(boss->lastAnimationStarted(), ANIM_DAMAGED);  // remembered, though nothing played
    want(*boss, ANIM_STAND, 60);  // a whole second: the normal hold would have shown frame 2
    EXPECT_TRUE(shows(*boss->nowSprite(), "poison_1.png"));
    boss->setIsImortal(false);
    want(*boss, ANIM_DAMAGED, 2);
    EXPECT_TRUE(shows(*boss->nowSprite(), "poison_12.png"));
}

TEST_F(ShooterAnimationTest, DeathIsStickyUntilRebirth) {
    for (int type : {int(BOSS_PLAYER), int(BOSS_POISON)}) {
        SCOPED_TRACE(type);
        auto holder = platform::Node::create();  // the character unit the sprites live in
        const auto shooter = Shooter::initWithAvata("1", type);
        holder->addChild(shooter->nowSprite());
        if (shooter->deadSprite() != nullptr) holder->addChild(shooter->deadSprite());
        EXPECT_EQ(shooter->deadSprite() != nullptr, type != BOSS_PLAYER);  // a doll's comes at its first death
        play(*shooter, 2);
        want(*shooter, ANIM_REBORN, 2);  // a living fighter is not reborn
        EXPECT_NE(shooter->lastAnimationStarted(), ANIM_REBORN);
        EXPECT_FALSE(shooter->isDie());

        want(*shooter, ANIM_DIE, 2);
        EXPECT_TRUE(shooter->isDie());
        EXPECT_FALSE(shooter->nowSprite()->isVisible());
        ASSERT_NE(shooter->deadSprite(), nullptr);
        EXPECT_TRUE(shooter->deadSprite()->isVisible());
        EXPECT_EQ(shooter->deadSprite()->getParent(), holder.get());
        want(*shooter, ANIM_MOVE, 30);
        want(*shooter, ANIM_DAMAGED, 30);
        EXPECT_TRUE(shooter->isDie());
        EXPECT_FALSE(shooter->nowSprite()->isVisible());
        EXPECT_EQ(shooter->lastAnimationStarted(), ANIM_DIE);

        want(*shooter, ANIM_REBORN, 1);
        EXPECT_FALSE(shooter->isDie());
        EXPECT_TRUE(shooter->nowSprite()->isVisible());
        EXPECT_FALSE(shooter->deadSprite()->isVisible());
        EXPECT_EQ(shooter->animation_type(), ANIM_STAND);
        play(*shooter, 1);  // the stand animation starts on the next call
        EXPECT_EQ(shooter->lastAnimationStarted(), ANIM_STAND);
    }
}

TEST_F(ShooterAnimationTest, ValkyrieWingsLoopTheLatestAnimationsWingFrames) {
    const auto valkyrie = shown("", BOSS_VALKYRIE);
    const auto& wings = *valkyrie->wingSprite();
    want(*valkyrie, ANIM_MOVE, 1);
    std::set<std::string> seen;
    for (int frame = 0; frame < 120; ++frame) {  // two loops of the 0.8 s wing cycle and more
        play(*valkyrie, 1);
        for (const auto& name : numbered("Boss_Valkyrie_Firewings_%d.png", 1, 11))
            if (shows(wings, name)) seen.insert(name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Boss_Valkyrie_Firewings_1.png", "Boss_Valkyrie_Firewings_2.png",
                                           "Boss_Valkyrie_Firewings_3.png", "Boss_Valkyrie_Firewings_4.png",
                                           "Boss_Valkyrie_Firewings_5.png"}));
    EXPECT_TRUE(shows(*valkyrie->nowSprite(), "Boss_Valkyrie_Fire_10.png") ||
                shows(*valkyrie->nowSprite(), "Boss_Valkyrie_Fire_11.png"));
    want(*valkyrie, ANIM_READY_FIRE, 200);  // played once on the body, looped on the wings
    EXPECT_TRUE(shows(wings, "Boss_Valkyrie_Firewings_6.png") || shows(wings, "Boss_Valkyrie_Firewings_7.png"));
    EXPECT_EQ(wings.numberOfRunningActions(), 1u);
    EXPECT_EQ(Shooter::initWithAvata("", BOSS_MINI)->wingSprite(), nullptr);
}

}  // namespace
}  // namespace tavix
