/*
 * Draws views through the real renderer and checks the pixels that come out. Tests build views,
 * let frames run, save a screenshot through the director and read it back as a texture, whose
 * pixels are then compared with expected colours or scanned for ink. One picture pixel stands for
 * one view point, with y counted downwards from the top, so view frames serve directly as pixel
 * coordinates. The fixture puts an opaque black layer under the views, which is what gives "lit"
 * and "bare" pixels their meaning. A view changed after a capture shows up only in a later frame
 * and a new capture.
 */
#include "UiFixture.h"

#include "platform/engine/MutableTexture.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"

#include <filesystem>
#include <string>

namespace tavix::platform::ui::test {

namespace {

// The frame as drawn now, read back from its PNG.
MutableTexture::Ptr capture(const std::string& name) {
    // Gives null when the screenshot can't be saved, so callers assert on the result before they
    // read pixels from it. The file stays in the test temp directory under the given name, and one
    // test copies it from there.
    auto path = std::filesystem::path(::testing::TempDir()) / name;
    if (!Director::instance().saveScreenshot(path.string())) return nullptr;
    return MutableTexture::createFromImage(path.string());
}

// One channel above 60 is enough, so coloured ink counts as well as white. On the black ground
// this leaves out faint antialiased fringes: (60, 60, 60) is still unlit, (61, 0, 0) is lit.
bool lit(Color4B c) { return c.r > 60 || c.g > 60 || c.b > 60; }

// Compares channel by channel and leaves alpha out. With the default tolerance a red of 235
// accepts 223 to 247; a single channel further off fails the whole match.
bool near(Color4B a, Color4B b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

// Fixture for the pixel tests. The base set-up has to run first, because the black layer is added
// to the scene right after it; tests that want another ground add their own layers on top.
class RenderingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene->addChild(LayerColor::create({0, 0, 0, 255}));
    }
};

// Checks that text measuring and text drawing agree: each label gets exactly the measured size,
// and the ink found in the screenshot has to start and end where the measurement says.
TEST_F(RenderingTest, MeasuredWidthsMatchDrawnWidths) {
    struct Case {
        const char* text;
        float size;
    };
    const Case cases[] = {
        {"Windsor", 13},
        {"Ti\xE1\xBA\xBFn v\xC3\xA0o ph\xC3\xB2ng", 17},  // accented letters
        {"1234567890", 10},
        {"WWWW iiii MMMM", 20},
    };
    float y = 10;
    // Labels are kept together with their measured sizes, so that one frame and one screenshot
    // serve for the whole table of cases.
    std::vector<std::pair<std::shared_ptr<Label>, Size>> labels;
    for (const auto& c : cases) {
        Font font = gameFont(c.size);
        Size measured = sizeOfText(c.text, font);
        ASSERT_GT(measured.width, 0);
        auto label = make<Label>(Rect{20, y, measured.width, measured.height}, c.text);
        label->setFont(font);
        label->setTextColor({255, 255, 255, 255});
        EXPECT_EQ(label->shownText(), c.text) << "a label of the measured width shows the whole text";
        gl().addSubview(label);
        labels.emplace_back(label, measured);
        // The gap of 12 keeps the rows apart, so that the scan of one label's rows doesn't pick up
        // ink from its neighbour.
        y += measured.height + 12;
    }
    frames(1);
    auto shot = capture("measure.png");
    ASSERT_TRUE(shot);
    for (auto& [label, measured] : labels) {
        SCOPED_TRACE(label->text());
        Rect f = label->frame();
        // Starting values that a found pixel replaces: right stays at -1 if no pixel is lit, which
        // the assertion after the scan turns into a clear failure. The scan covers the full
        // picture width, so ink spilling out of the label's frame is found too.
        int right = -1, left = 10000;
        for (int py = int(f.minY()); py < int(f.maxY()); ++py)
            for (int px = 0; px < shot->pixelWidth(); ++px)
                if (lit(shot->pixelAt(px, py))) {
                    right = std::max(right, px);
                    left = std::min(left, px);
                }
        ASSERT_GE(right, 0) << "the text was drawn";
        // Ink ends within the glyphs' side bearings of the measured advance.
        EXPECT_NEAR(float(right + 1), f.minX() + measured.width, 3.0f);
        // For a label at x 20 with a measured width of 50, the first lit column may be 17 to 23
        // and the last 66 to 72, since right + 1 is compared with the edge at 70.
        EXPECT_NEAR(float(left), f.minX(), 3.0f);
    }
}

// Checks wrapping in two ways: the measured height has to match the number of lines really drawn,
// and a line limit has to shorten the text so that it still fits.
TEST_F(RenderingTest, WrappedMeasureGivesTheDrawnLines) {
    Font font = gameFont(12);
    const char* text = "A long line of words that has to wrap inside a narrow label, several times over.";
    float line = lineHeightOf(font);
    Size wrapped = sizeOfText(text, font, 120);
    // The height is a multiple of the line height only up to float error, so the quotient is
    // rounded; plain truncation could lose a line.
    int lines = int(std::lround(wrapped.height / line));
    EXPECT_GE(lines, 4);
    EXPECT_LE(wrapped.width, 120);

    auto label = make<Label>(Rect{20, 20, 120, wrapped.height}, text);
    label->setFont(font);
    // Zero sets no limit on the lines, which the full wrapped text needs here.
    label->setNumberOfLines(0);
    label->setTextColor({255, 255, 255, 255});
    gl().addSubview(label);
    frames(1);
    auto shot = capture("wrap.png");
    ASSERT_TRUE(shot);
    int inkedLines = 0;
    // Looks two lines further than measured, so that a label drawing more lines than the
    // measurement gave is caught as well as one drawing fewer.
    for (int i = 0; i < lines + 2; ++i) {
        bool any = false;
        // Band i covers the rows from 20 + i * line up to the next band, 20 being the label's top.
        // One lit pixel settles a band, and both loops then stop.
        for (int py = int(20 + i * line); py < int(20 + (i + 1) * line) && !any; ++py)
            for (int px = 0; px < 480 && !any; ++px) any = lit(shot->pixelAt(px, py));
        inkedLines += any;
    }
    EXPECT_EQ(inkedLines, lines);

    // Three lines at most: the rest is cut with an ellipsis that still fits.
    label->setNumberOfLines(3);
    // The frame is made much taller than three lines, so the cut comes from the line limit and not
    // from a lack of height.
    label->setFrame({20, 20, 120, 200});
    EXPECT_EQ(label->shownText().substr(label->shownText().size() - 3), "...");
    // Measures the shortened text again at the same width; the half point allows for float
    // rounding.
    EXPECT_LE(sizeOfText(label->shownText(), font, 120).height, 3 * line + 0.5f);
}

// Draws a whole dialog over an engine scene, probes single pixels for the flat areas and counts
// ink for the texts, then shows an alert on top and checks the dimming. Child frames are relative
// to the dialog at (60, 30), whereas the probes use screen points.
TEST_F(RenderingTest, SampleDialogWithAlertOverAnEngineScene) {
    // The engine's scene: a green field with a darker band, as a battle or menu would draw.
    scene->addChild(LayerColor::create({40, 120, 60, 255}));
    auto band = LayerColor::create({20, 70, 40, 255}, 480, 80);
    scene->addChild(band);

    auto dialog = make<View>(Rect{60, 30, 360, 250});
    dialog->setBackgroundColor(Color4B{235, 225, 200, 255});
    dialog->setCornerRadius(12);
    dialog->setBorderWidth(3);
    dialog->setBorderColor({120, 80, 40, 255});
    gl().addSubview(dialog);

    auto title = make<Label>(Rect{20, 14, 320, 30}, "Create a room");
    title->setFont(gameFont(20));
    title->setTextAlignment(TextAlign::Center);
    title->setTextColor({90, 50, 20, 255});
    dialog->addSubview(title);

    auto prompt = make<Label>(Rect{24, 56, 312, 40}, "Give the room a name; other players will see it in the list.");
    prompt->setFont(gameFont(12));
    prompt->setNumberOfLines(2);
    prompt->setTextColor({40, 40, 40, 255});
    dialog->addSubview(prompt);

    auto icon = MutableTexture::create(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            icon->setPixelAt(x, y, ((x / 8 + y / 8) % 2) ? Color4B{200, 60, 40, 255} : Color4B{250, 200, 60, 255});
    auto iconView = make<ImageView>(Image::fromTexture(icon->texture()));
    iconView->setFrame({24, 104, 32, 32});
    dialog->addSubview(iconView);

    auto field = make<TextField>(Rect{66, 104, 270, 32});
    field->setBorderStyle(BorderStyle::RoundedRect);
    field->setFont(gameFont(15));
    field->setPlaceholder("Room name");
    field->setTextColor({20, 20, 20, 255});
    dialog->addSubview(field);
    // Typed text goes to the first responder, so the field has to take that role before the input
    // is sent.
    field->becomeFirstResponder();
    Director::instance().textInput("Friday night");
    field->resignFirstResponder();

    auto makeButton = [&](Rect frame, const char* text, Color4B fill) {
        auto b = make<Button>(frame);
        b->setBackgroundColor(fill);
        b->setCornerRadius(8);
        b->setTitle(text);
        b->setTitleFont(gameFont(16));
        b->setTitleColor({255, 255, 255, 255});
        dialog->addSubview(b);
        return b;
    };
    auto ok = makeButton({40, 180, 120, 44}, "OK", {60, 140, 60, 255});
    auto cancel = makeButton({200, 180, 120, 44}, "Cancel", {170, 60, 50, 255});

    frames(2);
    auto before = capture("sample_dialog.png");
    ASSERT_TRUE(before);
    struct Probe {
        const char* what;
        Point at;
        Color4B colour;
    };
    // Each point lies in a flat part of its item, away from text and rounded corners. The OK
    // button, for example, starts at 60 + 40 = 100 and 30 + 180 = 210, so (110, 232) is 10 points
    // in from its left edge at half its height. The border probe at x 61 falls within the 3 points
    // from 60 to 63.
    const Probe plain[] = {
        {"the engine's field around the dialog", {20, 20}, {40, 120, 60, 255}},
        {"the engine's band at the bottom", {20, 300}, {20, 70, 40, 255}},
        {"the dialog's panel", {70, 160}, {235, 225, 200, 255}},
        {"the dialog's border", {61, 150}, {120, 80, 40, 255}},
        {"the OK button", {110, 232}, {60, 140, 60, 255}},
        {"the Cancel button", {370, 232}, {170, 60, 50, 255}},
        {"the text field", {390, 150}, {255, 255, 255, 255}},
        {"the icon's first square", {86, 136}, {250, 200, 60, 255}},
        {"the icon's second square", {95, 136}, {200, 60, 40, 255}},
    };
    for (const auto& p : plain) {
        SCOPED_TRACE(p.what);
        Color4B c = before->pixelAt(int(p.at.x), int(p.at.y));
        EXPECT_TRUE(near(c, p.colour)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    // Titles and typed text are drawn: dark ink inside the light field, light ink on buttons.
    auto inkIn = [](const MutableTexture::Ptr& picture, Rect r, bool dark) {
        int n = 0;
        for (int y = int(r.minY()); y < int(r.maxY()); ++y)
            for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
                Color4B c = picture->pixelAt(x, y);
                n += dark ? (c.r < 100 && c.g < 100 && c.b < 100) : (c.r > 200 && c.g > 200 && c.b > 200);
            }
        return n;
    };
    // The limits are low floors that show text is present; they don't check its shape.
    EXPECT_GT(inkIn(before, {130, 138, 150, 28}, true), 30) << "typed text";
    EXPECT_GT(inkIn(before, {140, 218, 40, 30}, false), 15) << "OK title";
    EXPECT_GT(inkIn(before, {80, 44, 320, 30}, true), 50) << "dialog title";

    AlertViewDelegate handler;
    auto alert = make<AlertView>("Leave the room?", "The others will have to find a new player.", &handler, "Stay",
                                 std::vector<std::string>{"Leave"});
    alert->show();
    frames(15);
    auto shot = capture("sample_overlay.png");
    ASSERT_TRUE(shot);
    // Overwriting has to be allowed, as copy_file otherwise reports an error when an earlier run
    // has left its picture in the working directory.
    std::filesystem::copy_file(std::filesystem::path(::testing::TempDir()) / "sample_overlay.png",
                               std::filesystem::current_path() / "ui_sample_overlay.png",
                               std::filesystem::copy_options::overwrite_existing);

    // Under the alert everything is dimmed; the alert's panel lies in the middle.
    Color4B ground = shot->pixelAt(20, 20);
    // The field's green is 120 when undimmed. Below 100 shows that something darkens it, and above
    // 40 that the scene still shines through.
    EXPECT_LT(ground.g, 100) << "the engine's field is dimmed";
    EXPECT_GT(ground.g, 40);
    Rect a = alert->frame();
    // Taken 8 points in from the left edge at half height, with a tolerance of 30 instead of 12.
    Color4B panel = shot->pixelAt(int(a.minX() + 8), int(a.midY()));
    EXPECT_TRUE(near(panel, {18, 34, 82, 255}, 30)) << int(panel.r) << "," << int(panel.g) << "," << int(panel.b);
    EXPECT_GT(inkIn(shot, {a.minX() + 12, a.minY() + 10, a.size.width - 24, 24}, false), 40) << "alert title";
    (void)ok;
    (void)cancel;
}

}  // namespace tavix::platform::ui::test

namespace tavix::platform::ui::test {

// Checks that transforms reach the drawing and act about the view's centre, using one rotated and
// one mirrored view.
TEST_F(RenderingTest, TurnedAndMirroredViewsDrawTurned) {
    // A square turned by 45 degrees covers points beyond its upright corners' edges.
    auto square = make<View>(Rect{100, 100, 60, 60});
    square->setBackgroundColor(Color4B{250, 40, 40, 255});
    // The angle is in radians. The centre is (130, 130) and half the diagonal about 42.4, so the
    // top corner reaches y 87.6 and covers (130, 92), above the upright edge at 100. The point
    // (103, 103) lies 27 + 27 = 54 from the centre counted along both axes, beyond 42.4, and is
    // left bare.
    square->setTransform(ViewTransform::rotate(0.785398f));
    gl().addSubview(square);
    // A picture with a yellow left half and a red right half, mirrored.
    auto halves = MutableTexture::create(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            halves->setPixelAt(x, y, x < 8 ? Color4B{250, 220, 0, 255} : Color4B{0, 0, 250, 255});
    auto picture = make<ImageView>(Rect{300, 100, 64, 64});
    picture->setImage(Image::fromTexture(halves->texture()));
    // Mirrors about the centre at x 332, so screen x 310 shows what would stand at 354 unmirrored.
    // That is column 13 of the picture, in the blue half.
    picture->setTransform(ViewTransform::scale(-1, 1));
    gl().addSubview(picture);
    frames(1);
    auto shot = capture("turned.png");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(near(shot->pixelAt(130, 92), {250, 40, 40, 255})) << "a corner pokes out above";
    EXPECT_TRUE(near(shot->pixelAt(103, 103), {0, 0, 0, 255})) << "the upright corner is bare";
    EXPECT_TRUE(near(shot->pixelAt(310, 130), {0, 0, 250, 255})) << "the right half shows on the left";
    EXPECT_TRUE(near(shot->pixelAt(354, 130), {250, 220, 0, 255}));
}

}  // namespace tavix::platform::ui::test

namespace tavix::platform::ui::test {

// Images loaded by name count two pixels to a point. The test's own screenshot serves as a picture
// of known size, so no extra image file is needed.
TEST_F(RenderingTest, NamedImagesMeasureHalfTheirPixels) {
    frames(1);
    auto path = std::filesystem::path(::testing::TempDir()) / "half.png";
    ASSERT_TRUE(Director::instance().saveScreenshot(path.string()));  // 480 x 320 pixels
    EXPECT_EQ(Image::named(path.string()).size(), (Size{240, 160}));
    auto view = make<ImageView>(Image::named(path.string()));
    EXPECT_EQ(view->frame(), (Rect{0, 0, 240, 160})) << "a view made from an image takes its size in points";
    // A missing file gives an image of zero size instead of an error.
    EXPECT_EQ(Image::named("no-such-picture.png").size(), (Size{}));
    // The source rectangle is given in pixels and halved like the whole picture: 100 x 50 pixels
    // become 50 x 25 points.
    EXPECT_EQ(Image::named(path.string()).withSource({0, 0, 100, 50}).size(), (Size{50, 25}));
}

}  // namespace tavix::platform::ui::test

namespace tavix::platform::ui::test {

// Pictures inside a clipping view with rounded corners lose their corners; without clipping the
// radius rounds only the background and the border.
TEST_F(RenderingTest, RoundedClippingViewsCutTheirPicturesCorners) {
    auto solid = MutableTexture::create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) solid->setPixelAt(x, y, {40, 200, 60, 255});
    const Image green = Image::fromTexture(solid->texture());

    struct Case {
        const char* what;
        Rect frame;
        bool clips;
        bool asSubview;  // the picture is an image view inside a plain rounded view
        bool cornerCut;
    };
    const Case cases[] = {
        {"an image view clipped to its own corners", {20, 20, 80, 60}, true, false, true},
        {"an image view inside a rounded clipping view", {140, 20, 80, 60}, true, true, true},
        {"a radius without clipping", {260, 20, 80, 60}, false, false, false},
    };
    for (const auto& c : cases) {
        // The view that carries the radius and the clipping: a plain view around the picture, or
        // the image view itself. Both are set up alike after the branch.
        std::shared_ptr<View> holder;
        if (c.asSubview) {
            holder = make<View>(c.frame);
            auto picture = make<ImageView>(Rect{0, 0, c.frame.size.width, c.frame.size.height});
            picture->setImage(green);
            holder->addSubview(picture);
        } else {
            auto picture = make<ImageView>(c.frame);
            picture->setImage(green);
            holder = picture;
        }
        holder->setCornerRadius(14);
        holder->setClipsToBounds(c.clips);
        gl().addSubview(holder);
    }
    // A picture that stays clear of the corners is drawn as it is.
    auto rounded = make<View>(Rect{20, 120, 200, 100});
    rounded->setCornerRadius(10);
    rounded->setClipsToBounds(true);
    // Lands at (80, 140) on the screen, far from the rounded view's corners, so the probe at (81,
    // 141) is one pixel inside the picture's own square corner.
    auto middle = make<ImageView>(Rect{60, 20, 80, 60});
    middle->setImage(green);
    rounded->addSubview(middle);
    gl().addSubview(rounded);
    frames(1);

    auto shot = capture("rounded.png");
    ASSERT_TRUE(shot);
    const Color4B picture{40, 200, 60, 255};
    const Color4B bare{0, 0, 0, 255};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int x0 = int(c.frame.minX()), y0 = int(c.frame.minY());
        // The last pixel inside lies one before the frame's far edge: a frame from 20 to 100 ends
        // at pixel 99. The corner probes go one further in, to 21 and 98, where an arc of radius
        // 14 still cuts.
        const int x1 = int(c.frame.maxX()) - 1, y1 = int(c.frame.maxY()) - 1;
        for (auto [x, y] : {std::pair{x0 + 1, y0 + 1}, {x1 - 1, y0 + 1}, {x0 + 1, y1 - 1}, {x1 - 1, y1 - 1}})
            EXPECT_TRUE(near(shot->pixelAt(x, y), c.cornerCut ? bare : picture)) << x << "," << y;
        // Edges between the corners, and the middle, keep the picture.
        for (auto [x, y] : {std::pair{(x0 + x1) / 2, y0}, {x0, (y0 + y1) / 2}, {x1, (y0 + y1) / 2}, {(x0 + x1) / 2, y1},
                            {(x0 + x1) / 2, (y0 + y1) / 2}})
            EXPECT_TRUE(near(shot->pixelAt(x, y), picture)) << x << "," << y;
        // Just inside the arc, 14 points round: the point (4, 4) from the corner is outside the arc,
        // (6, 6) inside.
        EXPECT_TRUE(near(shot->pixelAt(x0 + 6, y0 + 6), picture));
    }
    EXPECT_TRUE(near(shot->pixelAt(81, 141), picture)) << "a picture clear of the corners keeps its own corners";
}

// An image view that keeps a scaled copy draws what one scaled in every frame draws, at every
// size, turned (drawn from the picture itself), after its picture changes, and for a picture
// without an alpha channel (whose copy is drawn without blending).
TEST_F(RenderingTest, AnImageViewScaledOnceDrawsAsOneScaledInEveryFrame) {
    // 80 x 60 pixels: colour ramps across and down, the right quarter half transparent.
    const auto ramp = [](std::uint8_t blue) {
        auto pixels = MutableTexture::create(80, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                pixels->setPixelAt(x, y, {std::uint8_t(x * 3), std::uint8_t(y * 4), blue, std::uint8_t(x < 60 ? 255 : 128)});
        return Image::fromTexture(pixels->texture());
    };
    const Image first = ramp(90), second = ramp(250);
    const Image jpeg = Image::named(std::string(TAVIX_BUNDLE_DIR) + "/background.jpg");  // no alpha channel
    ASSERT_TRUE(jpeg.texture());
    auto everyFrame = make<ImageView>(Rect{20, 0, 40, 30}), once = make<ImageView>(Rect{260, 0, 40, 30});
    once->setKeepsScaledCopy(true);
    EXPECT_TRUE(once->keepsScaledCopy());
    for (auto* view : {everyFrame.get(), once.get()}) {
        view->setImage(first);
        // The loop holds plain pointers, while the parent view takes a shared one.
        gl().addSubview(view->shared_from_this());
    }
    const struct {
        const char* what;
        Size size;
        float turn;  // degrees
        const Image* picture;
    } cases[] = {
        {"at half its pixels", {40, 30}, 0, &first},
        {"stretched", {60, 90}, 0, &first},
        {"turned", {60, 45}, 30, &first},
        {"larger than its pixels", {200, 150}, 0, &first},
        {"another picture", {200, 150}, 0, &second},
        {"a picture without an alpha channel, drawn without blending", {200, 150}, 0, &jpeg},
    };
    // The same two views go through the cases in order, so a copy left over from the case before
    // would show. "another picture" keeps the size and changes only the blue, from 90 to 250.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto* view : {everyFrame.get(), once.get()}) {
            view->setFrame({view->frame().minX(), 10, c.size.width, c.size.height});
            // Turns degrees into the radians that rotate takes: 30 becomes about 0.524.
            view->setTransform(ViewTransform::rotate(c.turn * 3.14159265f / 180));
            view->setImage(*c.picture);
        }
        frames(1);
        auto shot = capture("scaled-once.png");
        ASSERT_TRUE(shot);
        int differing = 0, drawn = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 240; ++x) {
                // The views stand at x 20 and 260, so the same spot in the second one is 240
                // pixels to the right.
                const Color4B a = shot->pixelAt(x, y), b = shot->pixelAt(x + 240, y);
                differing += !near(a, b, 2);
                // Counts lit pixels too, since two empty halves would also match without a
                // difference.
                drawn += lit(b);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(drawn, 300) << "the picture is drawn";
    }
}

}  // namespace tavix::platform::ui::test
