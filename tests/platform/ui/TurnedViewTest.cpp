// Views turned about their vertical axis in perspective: where the turn takes a view's corners,
// how an animation carries a turn, and the turned picture as drawn (the near edge taller than the
// far one, the subviews turning with their view, the views around it untouched).

#include "UiFixture.h"

#include "platform/engine/MutableTexture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace tavix::platform::ui::test {

namespace {

constexpr float kEighthTurn = std::numbers::pi_v<float> / 4;

MutableTexture::Ptr turnedViewShot(const std::string& name) {
    auto path = std::filesystem::path(::testing::TempDir()) / name;
    Director::instance().drawFrame();
    if (!Director::instance().saveScreenshot(path.string())) return nullptr;
    return MutableTexture::createFromImage(path.string());
}

bool turnedViewRed(Color4B c) { return c.r > 180 && c.g < 80 && c.b < 80; }
bool turnedViewGreen(Color4B c) { return c.g > 180 && c.r < 80 && c.b < 80; }

// The lit rows of one pixel column, top and bottom; {-1, -1} when none.
std::pair<int, int> turnedViewColumnSpan(const MutableTexture& shot, int x, bool (*wanted)(Color4B)) {
    int top = -1, bottom = -1;
    for (int y = 0; y < shot.pixelHeight(); ++y)
        if (wanted(shot.pixelAt(x, y))) {
            if (top < 0) top = y;
            bottom = y;
        }
    return {top, bottom};
}

}  // namespace

TEST(ViewTransformTurnTest, CornersOfA280By200ViewUnderTheTurnsAndFlatTransforms) {
    struct Case {
        const char* what;
        ViewTransform transform;
        Point corner;  // relative to the centre
        Point shown;
    };
    const Case cases[] = {
        // Shifted 80 right, turned 45 degrees, seen with -1/500: the left edge comes near.
        {"right turn, top left", ViewTransform::turned(kEighthTurn, -0.002f, 80), {-140, -100}, {-46.36f, -109.27f}},
        {"right turn, top right", ViewTransform::turned(kEighthTurn, -0.002f, 80), {140, -100}, {118.65f, -76.27f}},
        {"right turn, bottom right", ViewTransform::turned(kEighthTurn, -0.002f, 80), {140, 100}, {118.65f, 76.27f}},
        {"right turn, bottom left", ViewTransform::turned(kEighthTurn, -0.002f, 80), {-140, 100}, {-46.36f, 109.27f}},
        // Shifted 80 left, the same turn seen with +1.04/500: the right edge comes near.
        {"left turn, top left", ViewTransform::turned(kEighthTurn, 0.00208f, -80), {-140, -100}, {-117.53f, -75.55f}},
        {"left turn, top right", ViewTransform::turned(kEighthTurn, 0.00208f, -80), {140, -100}, {46.53f, -109.68f}},
        {"left turn, bottom left", ViewTransform::turned(kEighthTurn, 0.00208f, -80), {-140, 100}, {-117.53f, 75.55f}},
        // A turn seen without perspective only narrows; perspective without a turn does nothing.
        {"flat turn", ViewTransform::turned(kEighthTurn, 0, 0), {140, -100}, {98.99f, -100}},
        {"perspective alone", ViewTransform::turned(0, -0.002f, 0), {140, -100}, {140, -100}},
        // The flat parts as before.
        {"scale", ViewTransform::scale(0.5f, 2), {140, -100}, {70, -200}},
        {"half turn on screen", ViewTransform::rotate(std::numbers::pi_v<float>), {140, -100}, {-140, 100}},
        {"translation", ViewTransform::translate(10, -5), {140, -100}, {150, -105}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Point shown = c.transform.apply(c.corner);
        EXPECT_NEAR(shown.x, c.shown.x, 0.02f);
        EXPECT_NEAR(shown.y, c.shown.y, 0.02f);
    }
    EXPECT_FALSE(ViewTransform::turned(0, -0.002f, 0).isTurned());
    EXPECT_TRUE(ViewTransform::turned(kEighthTurn, -0.002f, 0).isTurned());
}

TEST(ViewTransformTurnTest, APointBehindTheEyeStaysFinite) {
    const Point shown = ViewTransform::turned(kEighthTurn, 0.01f, 0).apply({-1000, 10});
    EXPECT_TRUE(std::isfinite(shown.x) && std::isfinite(shown.y));
}

class TurnedViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene->addChild(LayerColor::create({0, 0, 0, 255}));
    }
    // A red card 200 x 100 (centre (240, 110)) with a green square on its left end, turned by
    // `turn`, and a flat red bar beside it.
    View& turnedCard(const ViewTransform& turn) {
        auto card = make<View>(Rect{140, 60, 200, 100});
        card->setBackgroundColor(Color4B{230, 20, 20, 255});
        auto square = make<View>(Rect{0, 0, 40, 100});
        square->setBackgroundColor(Color4B{20, 230, 20, 255});
        card->addSubview(square);
        auto bar = make<View>(Rect{20, 250, 100, 20});
        bar->setBackgroundColor(Color4B{230, 20, 20, 255});
        gl().addSubview(card);
        gl().addSubview(bar);
        card->setTransform(turn);
        return *card;
    }
};

TEST_F(TurnedViewTest, AnAnimationTurnsAndShiftsWhileThePerspectiveTermStays) {
    auto view = make<View>(Rect{100, 100, 200, 100});
    gl().addSubview(view);
    view->setTransform(ViewTransform::turned(kEighthTurn, -0.002f, 80));
    animate(1.0, [&] { view->setTransform({}); });
    Animator::update(0.5);
    const ViewTransform half = view->presentedTransform();
    EXPECT_NEAR(half.turn, kEighthTurn / 2, 1e-4f);
    EXPECT_NEAR(half.tx, 40, 1e-3f);
    EXPECT_FLOAT_EQ(half.perspective, -0.002f) << "the turned end's term, not halfway to none";
    Animator::update(0.6);
    EXPECT_EQ(view->presentedTransform(), ViewTransform{});
}

TEST_F(TurnedViewTest, ATurnedViewShowsItsNearEdgeTallerAndTurnsItsSubviewsWithIt) {
    turnedCard(ViewTransform::turned(kEighthTurn, -0.002f, 0));
    auto shot = turnedViewShot("turned-card.png");
    ASSERT_TRUE(shot);

    // Centre (240, 110); the edges show at x 240 -/+ 100 cos 45 / w, w = 1 -/+ 0.002 * 70.7.
    const auto nearGreen = turnedViewColumnSpan(*shot, 240 - 78, turnedViewGreen);  // just inside the near (left) edge
    const auto farRed = turnedViewColumnSpan(*shot, 240 + 59, turnedViewRed);      // just inside the far (right) edge
    ASSERT_GE(nearGreen.first, 0) << "the subview turned with its card, on its near end";
    ASSERT_GE(farRed.first, 0);
    const int nearHeight = nearGreen.second - nearGreen.first + 1;
    const int farHeight = farRed.second - farRed.first + 1;
    EXPECT_GT(nearHeight, 100) << "the near edge grows";
    EXPECT_LT(farHeight, 100) << "the far edge shrinks";
    EXPECT_NEAR(nearHeight, 116, 3);  // 100 / 0.859
    EXPECT_NEAR(farHeight, 88, 3);    // 100 / 1.141
    EXPECT_FALSE(turnedViewRed(shot->pixelAt(240 + 90, 110))) << "the far edge is drawn nearer the centre";
    EXPECT_TRUE(turnedViewGreen(shot->pixelAt(240 - 82, 110)));

    // The flat bar beside it is drawn as ever, crisp on its pixel edges.
    EXPECT_TRUE(turnedViewRed(shot->pixelAt(20, 250)));
    EXPECT_TRUE(turnedViewRed(shot->pixelAt(119, 269)));
    EXPECT_FALSE(turnedViewRed(shot->pixelAt(19, 250)));
    EXPECT_FALSE(turnedViewRed(shot->pixelAt(120, 250)));
}

TEST_F(TurnedViewTest, TheScreensClipCutsTheTurnedPictureButNotTheDrawingOfIt) {
    // The clipping parent (screen x 100 to 280) cuts the turned card where it shows, and the
    // card's own clip, pushed while its picture is drawn, starts afresh in the picture.
    auto clip = make<View>(Rect{100, 40, 180, 200});
    clip->setClipsToBounds(true);
    auto card = make<View>(Rect{40, 20, 200, 100});  // centre (240, 110) on screen
    card->setClipsToBounds(true);
    auto fill = make<View>(Rect{0, 0, 200, 100});  // drawn inside the card's clip
    fill->setBackgroundColor(Color4B{230, 20, 20, 255});
    card->addSubview(fill);
    clip->addSubview(card);
    gl().addSubview(clip);
    card->setTransform(ViewTransform::turned(kEighthTurn, -0.002f, 0));
    auto shot = turnedViewShot("turned-clipped.png");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(turnedViewRed(shot->pixelAt(170, 110))) << "the near end, drawn where the screen's clip is not";
    EXPECT_TRUE(turnedViewRed(shot->pixelAt(170, 60)));
    EXPECT_TRUE(turnedViewRed(shot->pixelAt(279, 110)));
    EXPECT_FALSE(turnedViewRed(shot->pixelAt(281, 110))) << "cut at the parent's right edge";
}

TEST_F(TurnedViewTest, TheLayoutRecordShowsATurnedViewWhereItIsDrawnAndNothingOfItsOffscreenPicture) {
    const auto turn = ViewTransform::turned(kEighthTurn, -0.002f, 0);
    turnedCard(turn).setTag(7);

    const auto path = std::filesystem::path(::testing::TempDir()) / "turned-card-record.png";
    Director::instance().setLayoutRecords(true);
    ASSERT_TRUE(Director::instance().saveScreenshot(path.string()));
    Director::instance().setLayoutRecords(false);
    std::ifstream in(path.string() + ".layout.json");
    const auto record = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(record.is_discarded());

    // Where the turn takes the card's corners about its centre (240, 110).
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point corner : {Point{-100, -50}, Point{100, -50}, Point{100, 50}, Point{-100, 50}}) {
        const Point p = turn.apply(corner);
        x0 = std::min(x0, 240 + p.x);
        y0 = std::min(y0, 110 + p.y);
        x1 = std::max(x1, 240 + p.x);
        y1 = std::max(y1, 110 + p.y);
    }
    int cards = 0, bars = 0, others = 0;
    for (const auto& element : record["elements"]) {
        const auto& f = element["frame"];
        if (element.value("tag", 0) == 7) {
            ++cards;
            EXPECT_NEAR(f[0].get<float>(), x0, 0.5f);
            EXPECT_NEAR(f[1].get<float>(), y0, 0.5f);
            EXPECT_NEAR(f[2].get<float>(), x1 - x0, 0.5f);
            EXPECT_NEAR(f[3].get<float>(), y1 - y0, 0.5f);
            EXPECT_TRUE(element.value("filled", false));
        } else if (f[0].get<float>() == 20 && f[1].get<float>() == 250) {
            ++bars;
        } else if (element.value("kind", "") == "ui::View" && f[2].get<float>() < 400) {
            ++others;  // the square, at its place in the offscreen picture
        }
    }
    EXPECT_EQ(cards, 1) << "the turned card is recorded once, as drawn";
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(others, 0) << "nothing drawn offscreen is recorded:\n" << record["elements"].dump();
}

}  // namespace tavix::platform::ui::test
