// The battle's camera in a battle of four, on a map much taller than the screen with a plateau
// in it: each turn's fighter is wholly in view, between the HUD's rows, when his turn starts
// (also with a finger still down since the last shot) and in view while he walks (off the
// plateau's edge too); a shot lobbed far above the ground is followed without the view ever
// losing the ground; the next turn's slide brings the view to its fighter.

#include "battle/BattleFixture.h"

#include "platform/engine/Director.h"

#include <cmath>

namespace tavix::battle::test {
namespace {

class BattleCameraTest : public BattleTest {
protected:
    static constexpr int kAlly = 66, kOtherFoe = 99;
    static constexpr int kWidth = 800, kHeight = 1100;
    static constexpr int kLow = 200;  // the low ground's top, well above the HUD's bottom row
    static constexpr int kPlateauFrom = 560, kPlateauTo = 700, kPlateauTop = 400;
    // The HUD's rows: the walk and fire buttons reach this high, the top row starts there.
    static constexpr float kBottomRow = 80, kTopRow = 278;

    void SetUp() override {
        BattleTest::SetUp();
        seat(kAlly, 0, "carl");
        seat(kOtherFoe, 1, "dora");
        CollisionMap map{kWidth, kHeight, BitVector::allocate(std::int64_t{kWidth} * kHeight)};
        for (int x = 0; x < kWidth; ++x) {
            const int top = x >= kPlateauFrom && x < kPlateauTo ? kPlateauTop : kLow;
            for (int y = 0; y < top; ++y) BitVector::setTrue(map.bits.get(), std::int64_t{x} * kHeight + y);
        }
        useMap(map);
    }

    // Four fighters: the player and his ally on the low ground at the left, a foe on the plateau,
    // another on the low ground at the right.
    BatleScreen* beginFour(int first) {
        fight::Settings settings;
        settings.whoFire = first;
        const auto standing = [](int id, float x, float ground) {
            fight::Fighter f = fighter(id, x);
            f.y = ground + 40;
            return f;
        };
        start(settings, {standing(kMe, 120, kLow), standing(kAlly, 260, kLow), standing(kFoe, 600, kPlateauTop),
                         standing(kOtherFoe, 760, kLow)});
        testing::deliver(fight::doneLoading());
        drain();
        settleFighters();
        return battle();
    }

    // Where a map point shows on the screen.
    static platform::Point onScreen(platform::Point at) {
        const auto* screen = battle();
        return {screen->getPosition().x + at.x * screen->getScale(), screen->getPosition().y + at.y * screen->getScale()};
    }
    // The fighter's middle shows between the HUD's rows.
    static bool inView(int id) {
        const Vector2& centre = fighterOf(id)->player().mPosition();
        const platform::Point at = onScreen({centre.x(), centre.y()});
        return at.x >= 0 && at.x <= 480 && at.y >= kBottomRow && at.y <= kTopRow;
    }
    // The fighter's whole figure (his picture, and the bar and name under it) shows between the
    // HUD's rows.
    static bool whollyInView(int id) {
        const auto* c = fighterOf(id);
        const float scale = battle()->getScale();
        const platform::Point corner = onScreen(c->getPosition());  // the picture's lower-left corner
        const platform::Size size = c->getContentSize();
        constexpr float kUnder = 30;  // the bar and the name
        return corner.x >= 0 && corner.x + size.width * scale <= 480 && corner.y - kUnder * scale >= kBottomRow &&
               corner.y + size.height * scale <= kTopRow;
    }
    // Some ground shows between the HUD's rows.
    static bool groundInView() {
        const auto plan = physicsWorld()->mListPlan().front();
        const auto* screen = battle();
        for (float sy = kBottomRow; sy <= kTopRow; sy += 4)
            for (float sx = 0; sx <= 480; sx += 4) {
                const float x = (sx - screen->getPosition().x) / screen->getScale();
                const float y = (sy - screen->getPosition().y) / screen->getScale();
                if (plan->solid(int(x), int(y))) return true;
            }
        return false;
    }

    // The next turn, everyone where he stands.
    void nextTurn(int who) {
        std::vector<fight::State> states;
        for (const auto& c : battle()->characterList()) {
            const Vector2 foot = c->player().mFootPosition(), centre = c->player().mPosition();
            states.push_back({c->playerID(), foot.x(), foot.y(), centre.x(), centre.y(), c->player().heal(), 100, ""});
        }
        testing::deliver(fight::nextTurn(GameController::getRoomID(), kBoard, who, 0, 0, states));
    }
    // A turn's start: applied, and the camera's slide over.
    void turnStarts(int who) {
        nextTurn(who);
        ASSERT_TRUE(stepUntil([who] { return battle()->gameInfo().whoFire() == who; })) << who << "'s turn";
        settleFighters();
    }
    // The walk replayed; every frame of it shows the walker.
    void walkWatched(int who, std::int8_t direction, int steps) {
        testing::deliver(fight::move(GameController::getRoomID(), kBoard, who, 0, 0, {{direction, steps}}));
        int framesOut = 0;
        for (int n = 0; n < 1200 && !battle()->actionList().empty(); ++n) {
            frames(1);
            framesOut += !inView(who);
        }
        ASSERT_TRUE(battle()->actionList().empty()) << "the walk was replayed to its end";
        settleFighters();
        EXPECT_EQ(framesOut, 0) << who << " out of view while he walks";
        EXPECT_TRUE(inView(who)) << who << " after his walk";
    }
    // A lob from the fighter to the ground at `toX`, its top `height` above its start; every frame
    // of it shows ground.
    void lobWatched(int who, float toX, float height) {
        const Vector2& from = fighterOf(who)->player().mPosition();
        const float g = 200, up = std::sqrt(2 * g * height);
        const float drop = from.y() + 20 - kLow;
        const float seconds = (up + std::sqrt(up * up + 2 * g * drop)) / g;
        testing::deliver(fight::fire(GameController::getRoomID(), kBoard, who,
                                     {{-1, (toX - from.x()) / seconds, up, from.x(), from.y() + 20, toX, kLow, seconds, {}}}));
        int skyOnly = 0, followed = 0;
        float highest = 0;
        for (int n = 0; n < 1200 && !battle()->actionList().empty(); ++n) {
            frames(1);
            skyOnly += !groundInView();
            followed += battle()->isFiring;
            highest = std::max(highest, -battle()->getPosition().y);
        }
        ASSERT_TRUE(battle()->actionList().empty()) << "the shot was replayed to its end";
        EXPECT_GT(followed, 60) << "the camera follows the shot";
        EXPECT_EQ(skyOnly, 0) << "frames of nothing but sky while " << who << "'s shot flies";
        EXPECT_GT(highest, 0) << "the view went up with the shot";
    }
};

TEST_F(BattleCameraTest, EachTurnsFighterIsInViewAtItsStartAndWhileHeWalksAndAShotNeverLeavesOnlySky) {
    beginFour(kFoe);
    EXPECT_TRUE(whollyInView(kFoe)) << "the first turn";
    // Off the plateau's edge: he falls 200 points while walking.
    walkWatched(kFoe, 1, 70);
    EXPECT_LT(fighterOf(kFoe)->player().mFootPosition().y(), kLow + 5) << "down on the low ground";
    lobWatched(kFoe, 200, 600);

    turnStarts(kAlly);
    EXPECT_TRUE(whollyInView(kAlly));
    walkWatched(kAlly, 2, 30);
    lobWatched(kAlly, 790, 500);

    turnStarts(kOtherFoe);
    EXPECT_TRUE(whollyInView(kOtherFoe));
    // Up against the plateau's wall and back.
    walkWatched(kOtherFoe, 1, 40);
    lobWatched(kOtherFoe, 40, 700);

    turnStarts(kMe);
    EXPECT_TRUE(whollyInView(kMe));
    turnStarts(kFoe);
    EXPECT_TRUE(whollyInView(kFoe));
}

// A finger on the field during a followed shot stops the following until it lifts. Held down
// across the turn change (the click that brings the window back to the front is such a finger),
// it holds off no slide of the new turn: the turn's fighter shows whole at its start.
TEST_F(BattleCameraTest, AFingerDownSinceTheLastShotKeepsNoTurnsFighterOutOfView) {
    beginFour(kOtherFoe);
    // The foe at the right lobs at the right end, far from the player at the left.
    testing::deliver(fight::fire(GameController::getRoomID(), kBoard, kOtherFoe,
                                 {{-1, 20, 250, 760, kLow + 32, 790, kLow, 2.6f, {}}}));
    ASSERT_TRUE(stepUntil([] { return battle()->isFiring; })) << "the camera follows the shot";
    auto& director = platform::Director::instance();
    director.touchesBegan({{1, {240, 160}}});  // view points, in the middle of the field
    EXPECT_TRUE(battle()->cancelCamera);
    ASSERT_TRUE(stepUntil([] { return battle()->actionList().empty(); })) << "the shot ends";
    EXPECT_FALSE(whollyInView(kMe)) << "the view is where the shot ended, far from the player";
    turnStarts(kMe);
    EXPECT_TRUE(whollyInView(kMe)) << "the turn's slide went, the finger still down";
    director.touchesEnded({{1, {240, 160}}});
    EXPECT_FALSE(battle()->cancelCamera);
}

}  // namespace
}  // namespace tavix::battle::test

