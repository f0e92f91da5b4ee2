// The battle field's touches: one finger drags the map within its edges, two fingers zoom by 3 %
// a move about the point between them (never out past the screen, never from coinciding
// points), Ctrl+wheel zooms 10 % a notch about the pointer within the same limits, the HUD in use
// holds the map still, a touch or a Ctrl+wheel stops the camera following a shot; and the voice
// clips of the table.

#include "battle/TurnFixture.h"

#include "battle/PinchZoom.h"
#include "platform/media/VoiceClip.h"
#include "views/Recorder.h"

#include <cmath>

namespace tavix::battle::test {
namespace {

using platform::Point;

TEST(PinchZoomTest, EachMoveZoomsThreePercentAboutThePinchWithinItsLimits) {
    // The table reads against a screen 480 by 320: both sets of limits stop at 2, and only the
    // smallest zoom differs, 0.75 against 1.
    const ZoomLimits battle{0.75f, 2.0f, true};
    const ZoomLimits tutorial{1.0f, 2.0f, false};
    const struct {
        const char* what;
        // q0 and q1 are where the fingers were before the move, p0 and p1 where they are after it.
        // Two rows both keep the distance at 80, yet the shifted pair zooms and the turned pair
        // does not, so distance alone does not decide a step.
        Point q0, q1, p0, p1;
        MapView from;
        platform::Size map;
        ZoomLimits limits;
        // A refused step differs from one held at a limit. Closing from 0.82 on a 600 wide map
        // would give 0.7954, about 477 across and less than 480, so there is no step; the
        // tutorial's close at 1 still returns a view, with scale 1.
        std::optional<float> scale;  // nothing: no step at all
    } cases[] = {
        {"spread from 1", {200, 160}, {280, 160}, {190, 160}, {290, 160}, {{0, 0}, 1.0f}, {800, 400}, battle, 1.03f},
        {"spread at 1.98 stops at 2", {200, 160}, {280, 160}, {190, 160}, {290, 160}, {{0, 0}, 1.98f}, {800, 400}, battle, 2.0f},
        {"close from 1", {190, 160}, {290, 160}, {200, 160}, {280, 160}, {{0, 0}, 1.0f}, {800, 400}, battle, 0.97f},
        {"close at 0.82 on 600 wide: the map would be narrower than the screen", {190, 160}, {290, 160}, {200, 160},
         {280, 160}, {{0, 0}, 0.82f}, {600, 800}, battle, std::nullopt},
        {"the tutorial's close stops at 1", {190, 160}, {290, 160}, {200, 160}, {280, 160}, {{0, 0}, 1.0f}, {720, 720},
         tutorial, 1.0f},
        {"same distance counts as spreading", {200, 160}, {280, 160}, {210, 160}, {290, 160}, {{0, 0}, 1.0f}, {800, 400},
         battle, 1.03f},
        {"turned about their middle", {200, 160}, {280, 160}, {240, 120}, {240, 200}, {{0, 0}, 1.0f}, {800, 400}, battle,
         std::nullopt},
        {"previous points coincide", {240, 160}, {240, 160}, {200, 160}, {280, 160}, {{0, 0}, 1.0f}, {800, 400}, battle,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // The points after the move go in first, the reverse of the order in the rows; swapped,
        // every spread would be tested as a close.
        const auto view = pinchStep(c.p0, c.p1, c.q0, c.q1, c.from, c.map, c.limits);
        // This must be an ASSERT: the comparison below dereferences c.scale, which is only known
        // to hold a value once both sides agree.
        ASSERT_EQ(view.has_value(), c.scale.has_value()) << c.what;
        if (view) {
            EXPECT_FLOAT_EQ(view->scale, *c.scale) << c.what;
        }
    }
}

TEST(PinchZoomTest, EachWheelNotchZoomsTenPercentWithinThePinchsLimits) {
    const ZoomLimits battle{0.75f, 2.0f, true};
    const ZoomLimits tutorial{1.0f, 2.0f, false};
    const struct {
        const char* what;
        int notches;
        float from;
        platform::Size map;
        ZoomLimits limits;
        // Unlike the pinch, the wheel shortens a step that would go too far: out from 0.85 on 600
        // wide gives 0.773, so it lands on 480 / 600 = 0.8. It returns nothing when the scale is
        // already at or past the limit, as from 2.5, which is not pulled back to 2.
        std::optional<float> scale;  // nothing: the scale stays
    } cases[] = {
        {"a notch in", 1, 1.0f, {800, 400}, battle, 1.1f},
        {"a notch out", -1, 1.0f, {1000, 1000}, battle, 1 / 1.1f},
        {"three in", 3, 1.0f, {800, 400}, battle, 1.1f * 1.1f * 1.1f},
        {"in at 1.95 stops at 2", 1, 1.95f, {800, 400}, battle, 2.0f},
        {"in at the largest zoom", 1, 2.0f, {800, 400}, battle, std::nullopt},
        {"in from beyond the largest zoom never zooms out", 1, 2.5f, {800, 400}, battle, std::nullopt},
        {"out at 0.85 on 600 wide stops where the map covers the screen", -1, 0.85f, {600, 800}, battle, 0.8f},
        {"out where the map just covers the screen", -1, 0.8f, {600, 800}, battle, std::nullopt},
        {"out on a large map stops at the smallest zoom", -5, 1.0f, {2000, 2000}, battle, 0.75f},
        {"the tutorial's out stops at 1", -1, 1.0f, {720, 720}, tutorial, std::nullopt},
        {"no notch", 0, 1.0f, {800, 400}, battle, std::nullopt},
        {"no map", 1, 1.0f, {0, 400}, battle, std::nullopt},
    };
    for (const auto& c : cases) {
        // Only the scale is checked here; that the point under the pointer holds still is checked
        // on the real screen further down.
        const auto view = wheelStep({240, 160}, c.notches, {{-100, -40}, c.from}, c.map, c.limits);
        ASSERT_EQ(view.has_value(), c.scale.has_value()) << c.what;
        if (view) {
            EXPECT_FLOAT_EQ(view->scale, *c.scale) << c.what;
        }
    }
}

TEST(PinchZoomTest, TheMapPointUnderTheStillFingerStaysUnderIt) {
    // The first finger stays at (100, 100); the second spreads away.
    const MapView from{{-50, -20}, 1.0f};
    // The fingers go from 150 to 200 apart, one step to 1.03. Zooming about their midpoint instead
    // would slide the map by almost 3 points under the still finger, far beyond the tolerance
    // below.
    const auto view = pinchStep({100, 100}, {300, 100}, {100, 100}, {250, 100}, from, {800, 400}, {0.75f, 2.0f, true});
    ASSERT_TRUE(view);
    // A screen point is position + scale * map point, and this inverts it: (100 + 50, 100 + 20) /
    // 1 = (150, 120). Keeping that point in place at 1.03 needs the position (-54.5, -23.6).
    const Point mapPointBefore = (Point(100, 100) - from.position) * (1 / from.scale);
    const Point mapPointAfter = (Point(100, 100) - view->position) * (1 / view->scale);
    EXPECT_NEAR(mapPointAfter.x, mapPointBefore.x, 0.01);
    EXPECT_NEAR(mapPointAfter.y, mapPointBefore.y, 0.01);
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class BattleTouchesTest : public TurnTest {};

TEST_F(BattleTouchesTest, AFingerDragsTheMapWithinItsEdgesAndTwoFingersZoomIt) {
    auto* screen = myTurn();
    screen->setPosition(-100, -40);
    down(1, {300, 200});
    moveTouch(1, {280, 210});
    // The map moves by the finger's own offset, (-20, +10), from (-100, -40).
    EXPECT_EQ(screen->getPosition(), Point(-120, -30));
    moveTouch(1, {480, 300});  // far right and up: stopped at the map's edges
    EXPECT_EQ(screen->getPosition(), Point(0, 0));
    up(1, {480, 300});

    // A pinch, the two fingers moving in one event.
    down(1, {200, 200});
    down(2, {280, 200});
    pinch({190, 200}, {290, 200});
    EXPECT_FLOAT_EQ(screen->getScale(), 1.03f);
    pinch({200, 200}, {280, 200});
    pinch({210, 200}, {270, 200});
    // 100 to 80 and 80 to 60 each count as one close, however far the fingers travel. The
    // tolerance allows for rounding over three multiplications.
    EXPECT_NEAR(screen->getScale(), 1.03f * 0.97f * 0.97f, 1e-5);
    // Fingers resting on one point before the move: nothing changes.
    const float scale = screen->getScale();
    // Neither this move onto one point nor the next one away from it may zoom: a close and a
    // spread together would leave 0.97 * 1.03 = 0.9991 of the scale, which the check below would
    // notice.
    pinch({240, 200}, {240, 200});
    pinch({230, 200}, {250, 200});
    EXPECT_FLOAT_EQ(screen->getScale(), scale);
    // A division by a zero distance could spoil the position while leaving the scale intact, so
    // the position is checked separately.
    EXPECT_TRUE(std::isfinite(screen->getPosition().x) && std::isfinite(screen->getPosition().y));
    up(2, {250, 200});
    up(1, {230, 200});
}

TEST_F(BattleTouchesTest, CtrlWheelZoomsAsThePinchDoesAboutThePointerWithinTheLimits) {
    auto* screen = myTurn();
    screen->setPosition(-100, -40);
    const Point pointer{300, 200};  // view points; the engine's (300, 120)
    // The wheel takes view points, with y running down, while the screen's position is in engine
    // points, with y running up; the map point has to be worked out in the latter.
    const Point engine = platform::viewToEngine(pointer);
    const Point mapPointBefore = (engine - screen->getPosition()) * (1 / screen->getScale());
    auto& director = platform::Director::instance();
    director.wheel(pointer, {0, 2}, true);  // two notches away from the player: two steps in
    EXPECT_NEAR(screen->getScale(), 1.1f * 1.1f, 1e-5);
    const Point mapPointAfter = (engine - screen->getPosition()) * (1 / screen->getScale());
    EXPECT_NEAR(mapPointAfter.x, mapPointBefore.x, 0.01) << "the map point under the pointer stays under it";
    EXPECT_NEAR(mapPointAfter.y, mapPointBefore.y, 0.01);
    director.wheel(pointer, {0, 1}, false);
    EXPECT_NEAR(screen->getScale(), 1.1f * 1.1f, 1e-5) << "without Ctrl the wheel leaves the field";

    // Far more notches than needed, both ways, so that the limits alone decide where the zoom
    // ends.
    director.wheel(pointer, {0, 40}, true);
    EXPECT_FLOAT_EQ(screen->getScale(), BatleScreen::MAX_ZOOM);
    director.wheel(pointer, {0, -80}, true);
    // Out until the map would show narrower or lower than the screen: 800 x 400 stops at 0.8.
    EXPECT_FLOAT_EQ(screen->getScale(), 320.0f / kMapHeight);
    EXPECT_LE(screen->getPosition().x, 0);
    EXPECT_LE(screen->getPosition().y, 0);
    EXPECT_NE(clientLogText().find("BATTLE ZOOM 2.00"), std::string::npos) << clientLogText();

    // While the HUD is in use, no zoom.
    const float scale = screen->getScale();
    auto* hud = hudOf(screen);
    down(1, middleOf(*hud->btnRight()));
    // The scale is at its smallest here, so three notches in would show if they got through.
    director.wheel(pointer, {0, 3}, true);
    EXPECT_FLOAT_EQ(screen->getScale(), scale);
    up(1, middleOf(*hud->btnRight()));
}

TEST_F(BattleTouchesTest, WhileTheHudIsInUseTheFieldNeitherDragsNorZoomsButStaysOnTheMap) {
    auto* screen = myTurn();
    auto* hud = hudOf(screen);
    down(1, middleOf(*hud->btnRight()));
    // Set directly, so the map really is out of bounds before the second finger moves.
    screen->setPosition(40, 30);  // off the map's edge
    down(2, {300, 200});
    moveTouch(2, {250, 150});
    // A drag of (-50, -50) would have ended at (-10, -20), a valid place, so (0, 0) can only come
    // from the correction.
    EXPECT_EQ(screen->getPosition(), Point(0, 0)) << "not dragged, but brought back onto the map";
    up(2, {250, 150});
    up(1, middleOf(*hud->btnRight()));
}

TEST_F(BattleTouchesTest, ATouchDuringAFollowedShotStopsTheCameraUntilTheFingerLifts) {
    auto* screen = myTurn();
    screen->isFiring = true;
    down(1, {300, 200});
    EXPECT_TRUE(screen->cancelCamera);
    // Taken after the touch, so that only the camera request can change it.
    const Point at = screen->getPosition();
    screen->setCameraTo({600, 120}, false);
    // Enough frames for a camera that had accepted the request to have moved.
    frames(20);
    EXPECT_EQ(screen->getPosition(), at) << "camera requests are ignored";
    up(1, {300, 200});
    EXPECT_FALSE(screen->cancelCamera);
}

TEST_F(BattleTouchesTest, CtrlWheelDuringAFollowedShotStopsTheCameraFollowingIt) {
    auto* screen = myTurn();
    screen->isFiring = true;
    screen->cameraWillFollowBullet = true;
    platform::Director::instance().wheel({300, 200}, {0, 1}, true);
    EXPECT_FALSE(screen->cameraWillFollowBullet) << "the shot is no longer followed";
    // The flag is cleared by a lifting finger, and the wheel has none; left set, it would go on
    // blocking the camera.
    EXPECT_FALSE(screen->cancelCamera) << "no finger is down: camera requests are honoured again";
}

TEST_F(BattleTouchesTest, TheShotGoesOutWithTheDialsAngleAndTheHudsPower) {
    auto* screen = myTurn();
    // Empties the list of requests made so far, so that the check at the end sees the shot alone.
    turnRequests();
    hudOf(screen)->setFirePower(0.75f);
    screen->angleLayer()->moveAngle(50, 50, true);
    screen->doFire();
    EXPECT_EQ(turnRequests(), (Lines{"fire 3 4 50 0.75"}));
}

TEST_F(BattleTouchesTest, ReceivedVoiceClipsPlayButTheOwnIsNotPlayedBack) {
    auto* screen = myTurn();
    std::vector<float> tone(8000);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * float(std::sin(i * 0.3));
    const auto clip = platform::aac::encode(tone);
    ASSERT_TRUE(clip);
    auto* voice = hudOf(screen)->voiceButton();
    // The same clip is sent twice with only the sender changed, so the sender alone accounts for
    // the different counts.
    testing::deliver(testing::Msg(104).byte(50).i32(3).i32(kBoard).i32(kMe).utf("acc").data(*clip));
    EXPECT_EQ(voice->clipsPlaying(), 0);
    testing::deliver(testing::Msg(104).byte(50).i32(3).i32(kBoard).i32(kFoe).utf("acc").data(*clip));
    EXPECT_EQ(voice->clipsPlaying(), 1);
    // Whatever a player sends that is no clip plays nothing.
    const std::vector<std::uint8_t> noise(300, 0x42);
    testing::deliver(testing::Msg(104).byte(50).i32(3).i32(kBoard).i32(kFoe).utf("acc").data(noise));
    // Still 1: the noise adds no clip, and the foe's earlier one is not cut off by it.
    EXPECT_EQ(voice->clipsPlaying(), 1);
}

}  // namespace
}  // namespace tavix::battle::test
