/*
 * Sends touches at window points and checks which control events a Button reports, how it looks
 * while it is touched, and whose actions it still runs. Recorder joins the events into one string,
 * so their order is checked as well. The touch tests place the button at 100, 100 with a size of
 * 80 by 40, so it covers x from 100 to 180 and y from 100 to 140. layer->began counts the touches
 * that got past it to the engine.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"

#include <string>

namespace tavix::platform::ui::test {

namespace {

// As a Trackable it can be the target of addTarget(), which ties the actions to its lifetime. The
// space after each word keeps the events apart in the string.
struct Recorder : Trackable {
    std::string events;
    void attach(Button& b) {
        b.addTarget(*this, TouchDown, [this](Control&) { events += "down "; });
        b.addTarget(*this, TouchUpInside, [this](Control&) { events += "up-inside "; });
        b.addTarget(*this, TouchUpOutside, [this](Control&) { events += "up-outside "; });
        b.addTarget(*this, TouchCancel, [this](Control&) { events += "cancel "; });
        b.addTarget(*this, TouchDragExit, [this](Control&) { events += "exit "; });
        b.addTarget(*this, TouchDragEnter, [this](Control&) { events += "enter "; });
    }
};

}  // namespace

using ButtonTest = UiTest;

TEST_F(ButtonTest, ReportsTouchesByWhereTheyEnd) {
    struct Case {
        const char* name;
        bool enabled;
        std::vector<Point> path;  // down, moves..., up
        const char* events;
        int engineTouches;
    };
    // Exit and enter come from moves alone: a release far away with no move before it reports no
    // exit. The point 205, 120 lies 25 beyond the right edge and still counts as inside, while
    // 400, 300 does not.
    const Case cases[] = {
        {"tap", true, {{120, 120}, {130, 125}}, "down up-inside ", 0},
        {"released far outside", true, {{120, 120}, {400, 300}}, "down up-outside ", 0},
        {"dragged out, released outside", true, {{120, 120}, {400, 300}, {400, 300}}, "down exit up-outside ", 0},
        {"slid out and back in", true, {{120, 120}, {400, 300}, {150, 130}, {150, 130}}, "down exit enter up-inside ", 0},
        {"released just outside, within reach", true, {{120, 120}, {205, 120}}, "down up-inside ", 0},
        {"disabled: swallowed, nothing reported", false, {{120, 120}, {130, 125}}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window().reset();
        Director::instance().setOverlay(&window());
        layer->began = 0;
        auto button = make<Button>(Rect{100, 100, 80, 40});
        button->setEnabled(c.enabled);
        gl().addSubview(button);
        Recorder recorder;
        recorder.attach(*button);
        down(c.path.front());
        // A path of two points has no moves, as 1 + 1 < 2 is false and the loop is skipped.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) move(c.path[i]);
        up(c.path.back());
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(layer->began, c.engineTouches);
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST_F(ButtonTest, HighlightsWhileTheTouchIsInside) {
    auto button = make<Button>(Rect{100, 100, 80, 40});
    gl().addSubview(button);
    down({120, 120});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->state(), std::uint32_t(Highlighted));
    move({400, 300});
    EXPECT_FALSE(button->isHighlighted());
    // A cancelled touch gets no up, so the button has to stop tracking here.
    Director::instance().touchesCancelled({1});
    EXPECT_FALSE(button->isTracking());
}

TEST_F(ButtonTest, StateContentFallsBackToNormal) {
    Button b(Rect{0, 0, 10, 10});
    b.setImage(Image::named("normal.png"));
    b.setImage(Image::named("pressed.png"), Highlighted);
    b.setImage(Image::named("off.png"), Disabled);
    b.setTitle("Go");
    b.setTitle("On", Selected);

    struct Case {
        std::uint32_t state;
        const char* image;
        const char* title;
    };
    // States are bits and can be combined. Image and title are looked up separately: Selected with
    // Highlighted takes its image from Highlighted and its title from Selected, since neither has
    // both.
    const Case cases[] = {
        {Normal, "normal.png", "Go"},
        {Highlighted, "pressed.png", "Go"},
        {Disabled, "off.png", "Go"},
        {Selected, "normal.png", "On"},
        {Selected | Highlighted, "pressed.png", "On"},
        {Selected | Disabled, "off.png", "On"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(b.imageForState(c.state).name(), c.image);
        EXPECT_EQ(b.titleForState(c.state), c.title);
    }
}

TEST_F(ButtonTest, ActionOfAGoneTargetIsDroppedNotCalled) {
    auto button = make<Button>(Rect{100, 100, 80, 40});
    gl().addSubview(button);
    int calls = 0;
    auto target = std::make_unique<Recorder>();
    // The action touches only the counter and not the target, so a call made after the target has
    // gone would show up as a count of 2.
    button->addTarget(*target, TouchUpInside, [&calls](Control&) { ++calls; });
    int ownCalls = 0;
    button->addAction(TouchUpInside, [&ownCalls](Control&) { ++ownCalls; });
    tap({120, 120});
    target.reset();
    tap({120, 120});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ownCalls, 2) << "an action without a target lives as long as the button";
}

TEST_F(ButtonTest, ActionMayRemoveTheButton) {
    auto button = make<Button>(Rect{100, 100, 80, 40});
    std::weak_ptr<Button> weak = button;
    gl().addSubview(button);
    button->addAction(TouchUpInside, [](Control& c) { c.removeFromSuperview(); });
    // From here the view tree holds the button, so the action removes it from its last owner while
    // its own event is still being delivered.
    button.reset();
    tap({120, 120});
    EXPECT_TRUE(weak.expired());
    tap({120, 120});
    // The button took the first tap. The second finds nothing in its place and goes on to the
    // engine.
    EXPECT_EQ(layer->began, 1);
}

}  // namespace tavix::platform::ui::test
