/*
 * Checks how a fighter's body (foot, centre, hit points, strength) and its pictures (figure, bar,
 * name, floating number, arrow) stay in step. Tests put a fighter on one shared test ground, call
 * what the battle would call, then let time pass. The body takes a new value at once while the
 * drawing catches up over later frames, so many tests check the same change twice. Time passes
 * either through frames(), which moves the body and runs the engine, or through tick() alone,
 * which runs the engine's animations without the fighter's own update.
 */
#include "UnitsTestSupport.h"

#include "core/model/Player.h"
#include "handlers/BattleUnits.h"
#include "physics/units/UnitCharacter.h"

#include <cmath>
#include <limits>

namespace tavix {
namespace {

using test::kFrame;

// Ground 50 rows deep, a wall ten rows above it at columns 100 to 104 and a gap at 200 to 219.
CollisionMap testGround() {
    // Bits are stored column by column, bottom row first: the point (x, y) is bit x * 200 + y.
    // Column 100, for instance, has bits 20000 to 20059 set, which makes it solid from row 0 to
    // row 59.
    CollisionMap map{300, 200, BitVector::allocate(300 * 200)};
    for (int x = 0; x < 300; ++x) {
        // On plain ground rows 0 to 49 are solid and a landed foot rests at y = 51, which is why
        // so many tests start their fighter there. The gap is empty down to row 0, so nothing in
        // it can stop a fall.
        const int top = (x >= 200 && x < 220) ? 0 : (x >= 100 && x < 105) ? 60 : 50;
        for (int y = 0; y < top; ++y) BitVector::setTrue(map.bits.get(), std::int64_t{x} * 200 + y);
    }
    return map;
}

class UnitCharacterTest : public test::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        map_ = addMap(testGround());
        scene_->addChild(map_);
        // The two listed players are on opposite sides, 0 and 1. Other ids used below are
        // unlisted: their names come from the boss name and their team by id is -1.
        listPlayer(1, 0, "Ana");
        listPlayer(2, 1, "Bodolforth");
    }
    // A fighter put on the map as the battle does it.
    UnitCharacter::Ptr fighter(int id, float x, float y, int hp = 100, int strength = 50, int bossType = BOSS_PLAYER,
                               const std::string& bossName = "Valkyrie of the north") {
        // Hit points, strength and boss details go in before the shooter is built and the fighter
        // is put on the map. The starting hit points also become the maximum the bar is measured
        // against: with 100, a later 40 fills 24 of its 60 points. The boss name is passed for
        // ordinary players too, but they show their listed name.
        auto character = UnitCharacter::initwithPlayerID(id, Vector2(x, y), 12, 12, true);
        character->player().setHeal(hp);
        character->player().setStrength(strength);
        character->setBossType(bossType);
        character->setBossName(bossName);
        character->initShooter("1");
        character->addPlayerToMap();
        scene_->addChild(character);
        return character;
    }
    // The battle's frame: the fighter's update, then the engine's step.
    static void frames(UnitCharacter& character, int count) {
        // The body moves first and the engine's step follows, so actions and drawing in a frame
        // work from the position just reached.
        for (int i = 0; i < count; ++i) {
            character.update(kFrame);
            tick();
        }
    }
    static bool colourIs(const platform::Node& node, platform::Color3B colour) {
        const platform::Color3B c = node.getColor();
        return c.r == colour.r && c.g == colour.g && c.b == colour.b;
    }

    std::shared_ptr<UnitMap> map_;
};

TEST_F(UnitCharacterTest, FallsAtSixtyTwoAndAHalfPointsASecondAndStandsOnLanding) {
    const auto character = fighter(1, 50, 150);
    EXPECT_TRUE(character->isDroping());
    // Sixty frames are one second. The whole fall from 150 to 51 is 99 points, about 1.58 s or 95
    // frames, so the 40 further frames below are enough to land.
    frames(*character, 60);
    EXPECT_NEAR(character->player().mFootPosition().y(), 150 - 62.5f, 0.6f);
    EXPECT_EQ(character->shooter()->animation_type(), ANIM_FALL_DOWN);
    // The picture follows the falling body at once.
    EXPECT_FLOAT_EQ(character->getPosition().y, character->player().mPosition().y() - 28.8f);
    frames(*character, 40);
    EXPECT_FALSE(character->isDroping());
    EXPECT_FLOAT_EQ(character->player().mFootPosition().y(), 51);
    EXPECT_EQ(character->shooter()->animation_type(), ANIM_STAND);

    // A fighter still drawing its damage does not stand on landing.
    const auto hurt = fighter(2, 250, 54);
    // Ninety hit points at ten a frame keep the bar busy for nine frames, so the single frame that
    // follows ends while the damage is still being drawn.
    hurt->damdage(90, false);
    frames(*hurt, 1);
    EXPECT_NE(hurt->shooter()->animation_type(), ANIM_STAND);
}

TEST_F(UnitCharacterTest, StepsCostStrengthOnlyWhenTheyMoveOrFall) {
    struct Case {
        const char* name;
        float x;
        int strength;
        bool right;
        bool fallingFirst;
        int strengthAfter, countAfter;
        float footXAfter;
        bool fallingAfter;
    };
    // The wall case starts at column 99, next to the first wall column, and the edge case at 199,
    // next to the first column of the gap. A blocked step costs nothing, while a step into the gap
    // is paid for like a level one and leaves the fighter falling at x = 200.
    const std::vector<Case> cases{
        {"a level step", 60, 50, true, false, 49, 1, 61, false},
        {"no strength: turns and stays", 60, 0, false, false, 0, 0, 60, false},
        {"blocked by a wall of ten rows", 99, 50, true, false, 50, 0, 99, false},
        {"off the edge: a fall that costs", 199, 50, true, false, 49, 1, 200, true},
        {"while falling: ignored", 60, 50, false, true, 50, 0, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto character = fighter(1, c.x, 51, 100, c.strength);
        frames(*character, 1);  // lands where it stands
        ASSERT_FALSE(character->isDroping());
        // Sets the landed fighter falling again, so the step is asked for in mid-air.
        if (c.fallingFirst) character->resetOrbir();
        if (c.right) character->moveRight(); else character->moveLeft();
        // The facing is checked in the refused cases too: a fighter that cannot step still ends up
        // facing the way it was told to go. The figure is drawn facing right and mirrored for
        // left.
        EXPECT_EQ(character->faceDir(), c.right ? 1 : 0);
        EXPECT_EQ(character->shooter()->nowSprite()->isFlipX(), !c.right);
        EXPECT_EQ(character->player().strength(), c.strengthAfter);
        EXPECT_EQ(character->moveCount(), c.countAfter);
        EXPECT_FLOAT_EQ(character->player().mFootPosition().x(), c.footXAfter);
        EXPECT_EQ(character->isDroping(), c.fallingAfter);
        // The scene holds its own reference to the fighter, so without this the figure would stay
        // in the scene during the next case.
        character->removeFromParent();
    }
}

TEST_F(UnitCharacterTest, AServerPushStepsWithoutStrengthThenPlacesTheCentre) {
    const auto character = fighter(1, 60, 51, 100, 0);
    frames(*character, 1);
    const Vector2 foot = character->player().mFootPosition();
    // A count other than 0 makes the reset by the final push visible.
    character->setMoveCount(5);
    // With the last argument at 3 the push takes one step towards the target and returns false;
    // with 0, below, it returns true, puts the centre exactly on the target and clears the step
    // count. Only the first call moves the foot, from 60 to 61.
    EXPECT_FALSE(character->pushTo(Vector2(80, 70), 2, 3));
    EXPECT_EQ(character->player().strength(), -1);  // pushes cost strength even below 1
    EXPECT_FLOAT_EQ(character->player().mFootPosition().x(), 61);
    EXPECT_EQ(character->shooter()->animation_type(), ANIM_DAMAGED);
    EXPECT_TRUE(character->pushTo(Vector2(80, 70), 2, 0));
    EXPECT_EQ(character->moveCount(), 0);
    EXPECT_FLOAT_EQ(character->player().mPosition().x(), 80);
    EXPECT_FLOAT_EQ(character->player().mPosition().y(), 70);
    EXPECT_FLOAT_EQ(character->player().mFootPosition().x(), foot.x() + 1);  // the foot stays
}

TEST_F(UnitCharacterTest, TheTurnSnapGlidesToTheServersPlaceWithinAQuarterSecond) {
    const auto character = fighter(1, 60, 51);
    frames(*character, 2);
    // The body is moved at once, but the node glides there. The centre passed in is not kept as it
    // is, so the expected place must be read back from the body before the frames run; 15 frames
    // are the quarter second.
    character->resetPlayerPosition(Vector2(150, 51), Vector2(150, 63));
    const Vector2 centre = character->player().mPosition();  // worked out anew from the foot and slope
    frames(*character, 15);
    EXPECT_NEAR(character->getPosition().x, centre.x() - 28.8f, 1e-3f);
    EXPECT_NEAR(character->getPosition().y, centre.y() - 28.8f, 1e-3f);

    character->transformToPosX(250, 51, 251, 70);  // a teleport jumps at once, the centre as given
    EXPECT_FLOAT_EQ(character->getPosition().x, 251 - 28.8f);
    EXPECT_FLOAT_EQ(character->player().mPosition().y(), 70);
}

TEST_F(UnitCharacterTest, TutorialZoomKeepsTheFigureBetweenOnePointTwoAndOnePointFiveTimesItsScale) {
    const auto character = fighter(1, 60, 51);
    // The factor is held between 1.2 and 1.5 and applied to the base scale of 0.45, not to the
    // current scale. The same fighter is zoomed three times in a row, and 1.3 gives 0.585 although
    // the call before it had left 0.54.
    for (auto [factor, expected] : {std::pair{1.0f, 1.2f}, {1.3f, 1.3f}, {2.0f, 1.5f}}) {
        character->scalePlayer(factor);
        EXPECT_FLOAT_EQ(character->shooter()->nowSprite()->getScaleX(), 0.45f * expected);
        EXPECT_FLOAT_EQ(character->shooter()->nowSprite()->getScaleY(), 0.45f * expected);
    }
}

TEST_F(UnitCharacterTest, DamageShowsARedNumberAndShrinksTheBarTenHitPointsAFrame) {
    const auto character = fighter(1, 60, 51);
    frames(*character, 1);
    ASSERT_FLOAT_EQ(character->healFrameWidth(), 60);
    EXPECT_FLOAT_EQ(character->healWidth(), 60);
    character->damdage(25, false);
    EXPECT_EQ(character->player().heal(), 75);  // the body holds the final value at once
    EXPECT_EQ(character->lbDamage()->getString(), "-25");
    EXPECT_TRUE(colourIs(*character->lbDamage(), {255, 0, 0}));
    // The node sits 28.8 points left of and below the body's centre, so this place is over the
    // centre and 20 points above it.
    EXPECT_EQ(character->lbDamage()->getPosition(), (platform::Point{28.8f, 48.8f}));
    EXPECT_EQ(character->shooter()->animation_type(), ANIM_DAMAGED);
    std::vector<float> widths;
    for (int i = 0; i < 4; ++i) {
        tick();
        widths.push_back(character->healWidth());
    }
    // A hit point is 0.6 points of bar here. The loss of 25 is drawn as 10, 10 and 5, giving 54,
    // 48 and 45, and the fourth frame finds nothing left to draw.
    EXPECT_EQ(widths, (std::vector<float>{54, 48, 45, 45}));
    // Above half, green stays full and red grows with the loss: a quarter lost gives 255 * 2 *
    // 0.25 = 127.5, cut to 127.
    EXPECT_TRUE(colourIs(*character->healNow(), {127, 255, 76}));
    // The fill keeps its left edge on the frame's.
    EXPECT_FLOAT_EQ(character->healNow()->getPosition().x - 45.0f / 2, character->healFrame()->getPosition().x - 30);
    // With the four ticks above these make 120 frames, the full 2 s.
    tick(116);  // the number rises 40 points in 2 s, then hides
    EXPECT_FALSE(character->lbDamage()->isVisible());
}

// The floating number of a hit (or of the strength a walk spent) rises from above the head for
// 2 s; the turn's bobbing arrow stands above the whole of its way, so neither ever covers the other.
TEST_F(UnitCharacterTest, TheFloatingNumberRisesClearOfTheTurnArrow) {
    const auto character = fighter(1, 60, 51);
    frames(*character, 1);
    character->isPLayerTurn();
    ASSERT_TRUE(character->nowPlayer() && character->nowPlayer()->isVisible());
    for (const bool strength : {false, true}) {
        if (strength) {
            character->setStrength(40);
        } else {
            // Drawing 1257 hit points at ten a frame takes 126 frames, so the death that follows
            // the bar does not come within the 120 frames in which this number rises.
            character->damdage(1257, false);
        }
        ASSERT_TRUE(character->lbDamage()->isVisible());
        for (int frame = 0; frame < 120 && character->lbDamage()->isVisible(); ++frame) {
            const platform::Rect number = character->lbDamage()->boundingBox(), arrow = character->nowPlayer()->boundingBox();
            // A label without glyphs would have an empty box, and the overlap check would then say
            // little.
            ASSERT_GT(number.size.width, 0);
            EXPECT_FALSE(number.intersects(arrow)) << "frame " << frame << ": the number's top " << number.maxY()
                                                   << ", the arrow's bottom " << arrow.minY();
            tick();
        }
    }
}

TEST_F(UnitCharacterTest, PoisonDamageIsGreenWithoutAHurtPoseAndClearsThePoisonAfterwards) {
    const auto character = fighter(1, 60, 51);
    frames(*character, 1);
    character->setTrungDoc(true);
    ASSERT_NE(character->poisonMode(), nullptr);
    EXPECT_TRUE(character->poisonMode()->isVisible());
    // The argument is the hit points left after the poison, not the loss. Equal or higher values
    // are ignored, so 130 does not heal; 80 is a loss of 20.
    character->setPoison(100);  // no loss: nothing happens
    character->setPoison(130);
    EXPECT_FALSE(character->lbDamage()->isVisible());
    EXPECT_EQ(character->player().heal(), 100);
    character->setPoison(80);
    EXPECT_EQ(character->lbDamage()->getString(), "-20");
    EXPECT_TRUE(colourIs(*character->lbDamage(), {0, 255, 0}));
    EXPECT_EQ(character->shooter()->animation_type(), ANIM_STAND);
    // Two frames draw the 20 points, and once nothing is left to draw the poison mark is dropped.
    // The next ordinary hit therefore brings back the hurt pose.
    tick(4);
    EXPECT_FALSE(character->isPoison());
    character->damdage(10, false);
    EXPECT_EQ(character->shooter()->animation_type(), ANIM_DAMAGED);
}

TEST_F(UnitCharacterTest, DeathWaitsForTheBarThenTheFighterDropsAndHealingBringsItBack) {
    auto ring = platform::Node::create();
    UnitCharacter::setRingMaker([&ring](int element, platform::Size size) {
        EXPECT_EQ(element, 104);
        EXPECT_EQ(size, (platform::Size{50, 50}));
        return ring;
    });
    // Built by hand because the element type has to be set before the shooter is built, which
    // fighter() leaves no room for.
    auto character = UnitCharacter::initwithPlayerID(1, Vector2(60, 51), 12, 12, true);
    character->player().setHeal(100);
    character->setElementType(104);
    character->initShooter("1");
    character->addPlayerToMap();
    scene_->addChild(character);
    // The maker is shared by the whole class and refers to this test's local variable, so it must
    // be gone before the test returns. The fighter keeps the node it was given.
    UnitCharacter::setRingMaker({});
    ASSERT_EQ(character->background(), ring);
    EXPECT_EQ(ring->getZOrder(), 1);
    frames(*character, 1);

    character->damdage(150, false);
    // Five frames draw 50 of the 150 points. The bar counts the whole hit, not just the 100 hit
    // points the fighter had.
    tick(5);
    EXPECT_FALSE(character->shooter()->isDie());  // the bar is still shrinking
    EXPECT_FALSE(character->isDroping());
    tick(12);  // 15 frames of 10 HP, then the step that finds nothing left to draw
    EXPECT_TRUE(character->shooter()->isDie());
    // Only the engine is stepped here, so the fall has been started but the body has not yet been
    // moved to a landing.
    EXPECT_TRUE(character->isDroping());  // the dead fighter drops to the ground below
    for (const platform::Node* look : {static_cast<platform::Node*>(character->healFrame().get()),
                                       static_cast<platform::Node*>(character->healNow().get()), ring.get(),
                                       static_cast<platform::Node*>(character->playerNameStroke().get())})
        EXPECT_FALSE(look->isVisible());
    EXPECT_FALSE(character->shooter()->nowSprite()->isVisible());

    character->setHeal(40);
    EXPECT_FALSE(character->shooter()->isDie());
    EXPECT_TRUE(character->shooter()->nowSprite()->isVisible());
    EXPECT_TRUE(character->healFrame()->isVisible());
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(character->playerNameStroke()->isVisible());
    // The maximum is still 100 after death and revival: 40 of 100 on a bar 60 wide is 24.
    EXPECT_FLOAT_EQ(character->healWidth(), 24);
}

TEST_F(UnitCharacterTest, NamesShowEightCharactersAndAMarkWhenCutInTheirSidesColour) {
    const auto ally = fighter(1, 60, 51);
    const auto enemy = fighter(2, 160, 51);
    const auto boss = fighter(9, 260, 51, 100, 50, BOSS_FIGURE);
    EXPECT_EQ(ally->playerNameStroke()->getString(), "Ana");
    EXPECT_TRUE(colourIs(*ally->playerNameStroke(), {255, 255, 255}));
    EXPECT_EQ(enemy->playerNameStroke()->getString(), "Bodolfor...");
    EXPECT_EQ(enemy->pNameByID(), "Bodolfor...");
    EXPECT_TRUE(colourIs(*enemy->playerNameStroke(), {255, 100, 0}));
    EXPECT_EQ(boss->playerNameStroke()->getString(), "Valkyrie...");
    // Cut between whole letters, however many bytes each takes; eight letters fit whole.
    const auto keeper = fighter(10, 360, 51, 100, 50, BOSS_FIGURE, "Ng\xC6\xB0\xE1\xBB\x9Di Gi\xE1\xBB\xAF Th\xC3\xA0nh");
    // The first eight letters, counting the space, take 11 bytes; a cut after eight bytes would
    // keep fewer letters.
    EXPECT_EQ(keeper->playerNameStroke()->getString(), "Ng\xC6\xB0\xE1\xBB\x9Di Gi...");
    // The literal is split because c is a hexadecimal digit and would otherwise be read as part of
    // the escape before it. The name has exactly eight letters in 10 bytes and is shown without
    // the mark.
    const auto eight = fighter(11, 460, 51, 100, 50, BOSS_FIGURE, "Ng\xE1\xBB\x8D" "c Anh");
    EXPECT_EQ(eight->playerNameStroke()->getString(), "Ng\xE1\xBB\x8D" "c Anh");
    EXPECT_EQ(boss->teamByID(), -1);
    enemy->setWhiteName(true);
    EXPECT_TRUE(colourIs(*enemy->playerNameStroke(), {255, 255, 255}));
    EXPECT_FLOAT_EQ(ally->playerNameStroke()->getScale(), 0.35f);
}

TEST_F(UnitCharacterTest, InvisibilityHidesEnemiesWholeAndShowsAlliesFaintly) {
    struct Case {
        const char* name;
        int viewer;  // the signed-in player's id
        int fighterId;
        bool nodeShown;
        int opacity;
        bool arrow;
    };
    // Whether a fighter is an ally depends on comparing the viewer's side with its own. Ids 77 and
    // 78 are both unlisted, so both sides come out as -1 and match. An enemy's node is hidden
    // whole, so its figure keeps the full opacity of 255.
    const std::vector<Case> cases{
        {"an ally", 1, 1, true, 100, true},
        {"an enemy", 1, 2, false, 255, false},
        {"both sides unknown count as allies", 77, 78, true, 100, true},
    };
    UIController::setMyInfo(std::make_shared<Player>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIController::myInfo()->setIDDB(c.viewer);
        const auto character = fighter(c.fighterId, 60, 51);
        character->setAnThan(true);
        EXPECT_EQ(character->isVisible(), c.nodeShown);
        EXPECT_EQ(character->shooter()->nowSprite()->getOpacity(), c.opacity);
        // The arrow may not have been created yet, so a null one counts as hidden.
        EXPECT_EQ(character->nowPlayer() != nullptr && character->nowPlayer()->isVisible(), c.arrow);
        character->setAnThan(false);
        EXPECT_TRUE(character->isVisible());
        EXPECT_EQ(character->shooter()->nowSprite()->getOpacity(), 255);
        character->removeFromParent();
    }
    // Freezing ends invisibility; an invisible fighter's turn shows no arrow and keeps its count.
    UIController::myInfo()->setIDDB(1);
    const auto enemy = fighter(2, 160, 51);
    enemy->setAnThan(true);
    enemy->isPLayerTurn();
    EXPECT_FALSE(enemy->nowPlayer() != nullptr && enemy->nowPlayer()->isVisible());
    // A visible fighter's turn copies the body's strength into this count as the limit for the
    // turn. The invisible turn skips that and leaves 0; the turn after freezing sets 50.
    EXPECT_EQ(enemy->currentStrength(), 0);
    enemy->setDongBang(true);
    EXPECT_TRUE(enemy->isVisible());
    EXPECT_FALSE(enemy->isAnThan());
    ASSERT_NE(enemy->frozen(), nullptr);
    EXPECT_TRUE(enemy->frozen()->isVisible());
    EXPECT_EQ(enemy->frozen()->getZOrder(), 6);
    EXPECT_FLOAT_EQ(enemy->frozen()->getScale(), 0.5f);
    enemy->isPLayerTurn();
    EXPECT_TRUE(enemy->nowPlayer()->isVisible());
    EXPECT_EQ(enemy->currentStrength(), 50);
}

TEST_F(UnitCharacterTest, StrengthSpentShowsOnlyWhenItChanges) {
    const auto character = fighter(1, 60, 51, 100, 50);
    character->isPLayerTurn();
    character->setStrength(50);  // the limit itself
    // The number is the difference from the value shown last, which starts at the turn's limit: 50
    // against 50 shows nothing, 44 shows -6.
    EXPECT_FALSE(character->lbDamage()->isVisible());
    character->setStrength(44);
    EXPECT_EQ(character->lbDamage()->getString(), "-6");
    EXPECT_TRUE(colourIs(*character->lbDamage(), {0, 0, 255}));
    // Hidden first, so that a visible number after the repeated 44 could only come from that
    // second call.
    character->hideDamage();
    character->setStrength(44);  // the value already shown
    EXPECT_FALSE(character->lbDamage()->isVisible());
    EXPECT_EQ(character->player().strength(), 44);
}

TEST_F(UnitCharacterTest, HitPointsDamageAndStrengthAtTheEndsOfTheIntRangeSaturate) {
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    // Five above the least int, so taking away the most an int holds would overflow in plain int
    // arithmetic. The result stops at the least value, and the damage total likewise stays at the
    // most after the second hit.
    const auto hurt = fighter(1, 60, 51, kLeast + 5);
    hurt->damdage(kMost, false);
    EXPECT_EQ(hurt->player().heal(), kLeast);
    EXPECT_EQ(hurt->damaged(), kMost);
    hurt->damdage(kMost, false);
    EXPECT_EQ(hurt->damaged(), kMost);
    EXPECT_EQ(hurt->lbDamage()->getString(), "-" + std::to_string(kMost));
    const auto healed = fighter(2, 160, 51, kMost - 5);
    // Negative damage heals, here by more than an int can add, so the hit points stop at the top.
    healed->damdage(kLeast, false);
    EXPECT_EQ(healed->player().heal(), kMost);
    // The hit points are reduced by the loss instead of being set to the argument. The loss from
    // the most to the least int is cut to the most, and the most less itself is 0.
    healed->setPoison(kLeast);  // a loss past the int range
    EXPECT_EQ(healed->player().heal(), 0);  // kMost less the saturated loss
    // Strength spent past the int range shows the most an int holds.
    const auto tired = fighter(3, 100, 51);
    tired->isPLayerTurn();
    // Spending from 50 down to the least int is a difference of over two thousand million, more
    // than an int holds, so the shown amount is cut.
    tired->setStrength(kLeast);
    EXPECT_EQ(tired->lbDamage()->getString(), "-" + std::to_string(kMost));
}

TEST_F(UnitCharacterTest, ABarWithoutMaximumOrAboveItStaysWithinItsFrame) {
    const auto empty = fighter(1, 60, 51, 0);
    EXPECT_EQ(empty->maxHeal(), 0);
    // Measured against 1, 50 is far over full and is cut to the frame's 60 points. Dividing by the
    // real maximum of 0 would give the bar no finite width or place.
    empty->setHeal(50);  // a maximum of 0 counts as 1
    EXPECT_FLOAT_EQ(empty->healWidth(), 60);
    EXPECT_TRUE(colourIs(*empty->healNow(), {0, 255, 76}));
    empty->damdage(30, false);
    tick(5);
    EXPECT_GE(empty->healWidth(), 0);
    EXPECT_TRUE(std::isfinite(empty->healNow()->getPosition().x));

    const auto strong = fighter(2, 160, 51, 100);
    strong->setHeal(250);
    EXPECT_FLOAT_EQ(strong->healWidth(), 60);
    EXPECT_TRUE(colourIs(*strong->healNow(), {0, 255, 76}));
    // The 250 above did not raise the maximum: 50 still counts as half of 100, where red and green
    // are both full. At 0 the green is gone and only red and the fixed blue of 76 remain.
    strong->setHeal(50);
    EXPECT_TRUE(colourIs(*strong->healNow(), {255, 255, 76}));
    strong->setHeal(0);
    EXPECT_TRUE(colourIs(*strong->healNow(), {255, 0, 76}));
}

TEST_F(UnitCharacterTest, TheInstalledMakerBuildsEachFighterOfTheStartMessage) {
    installBattleUnits();
    FighterSetup player;
    player.playerId = 2;
    player.x = 40;
    player.y = 90;
    player.radiusR1 = 11;
    player.radiusR2 = 13;
    player.hp = 320;
    player.strength = 60;
    player.armor = 5;
    player.elementType = 103;
    player.checkX = 41;
    player.checkY = 88;
    player.gravityEffect = 1;
    // Ordinary players get their name and side from the table's list, so this text must not reach
    // the fighter: its boss name is expected to be empty below.
    player.bossName = "not sent";
    FighterSetup boss = player;
    // Id 900 is not on the table's list, so the boss's side and names have to come from the
    // message itself.
    boss.playerId = 900;
    boss.bossType = BOSS_ORB_WATER;
    boss.isBoss = true;
    boss.bossName = "Orb";
    boss.bossAvatar = "orb";
    boss.teamID = 1;
    const auto made = BattleUnits::makeCharacter(player);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->playerID(), 2);
    EXPECT_EQ(made->teamID(), 1);  // from the table's list
    EXPECT_EQ(made->playerName(), "Bodolforth");
    EXPECT_EQ(made->player().heal(), 320);
    EXPECT_EQ(made->player().strength(), 60);
    EXPECT_EQ(made->player().armor(), 5);
    EXPECT_FLOAT_EQ(made->player().mRadius(), 11);
    EXPECT_FLOAT_EQ(made->player().mFootLength(), 13);
    // The message's x and y are the foot's place, not the centre's.
    EXPECT_FLOAT_EQ(made->player().mFootPosition().y(), 90);
    EXPECT_EQ(made->elementType(), 103);
    EXPECT_FLOAT_EQ(made->posCheck().x(), 41);
    EXPECT_EQ(made->bossName(), "");
    const auto madeBoss = BattleUnits::makeCharacter(boss);
    EXPECT_EQ(madeBoss->bossType(), BOSS_ORB_WATER);
    EXPECT_EQ(madeBoss->bossName(), "Orb");
    EXPECT_EQ(madeBoss->bossAvatar(), "orb");
    EXPECT_EQ(madeBoss->teamID(), 1);
    // The maker is static and would otherwise stay installed for tests that run later in the same
    // process.
    BattleUnits::setCharacterMaker({});
}

}  // namespace
}  // namespace tavix
