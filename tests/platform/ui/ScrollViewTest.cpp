/*
 * Drives a scroll view with simulated touches and checks where its offset ends and which delegate
 * calls it makes on the way. A recorder logs the calls as short strings, so that a whole gesture
 * can be compared as one sequence. The view is 400 wide over content 1200 wide, which puts the
 * offset at rest between 0 and 800. Movement after a release or an animated change happens only as
 * frames run, so tests step frames before they look at the final state.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

#include <string>
#include <vector>

namespace tavix::platform::ui::test {

namespace {

// Records the delegate calls, with did-scroll runs folded into one "scroll".
struct Calls : ScrollViewDelegate {
    std::vector<std::string> log;
    int scrolls = 0;
    void add(const std::string& s) {
        // Only neighbouring scroll entries are folded; one after another event is logged again,
        // which is how dragging and gliding stay apart in the log.
        if (s == "scroll" && !log.empty() && log.back() == "scroll") return;
        log.push_back(s);
    }
    void scrollViewDidScroll(ScrollView&) override {
        ++scrolls;
        add("scroll");
    }
    void scrollViewWillBeginDragging(ScrollView&) override { add("begin-drag"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        add(decelerate ? "end-drag(glides)" : "end-drag(stops)");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { add("begin-glide"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { add("end-glide"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { add("end-animation"); }
};

class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scroll = make<ScrollView>(Rect{40, 60, 400, 200});
        scroll->setContentSize({1200, 200});  // three pages across
        scroll->setDelegate(&calls);
        gl().addSubview(scroll);
    }
    std::shared_ptr<ScrollView> scroll;
    Calls calls;
};

TEST_F(ScrollViewTest, PagingSettlesOnAPage) {
    scroll->setPagingEnabled(true);
    struct Case {
        const char* name;
        float dragBy;  // finger movement to the left
        int steps;     // frames the drag takes
        float page;    // where it settles
    };
    const Case cases[] = {
        {"a short slow drag falls back", 120, 60, 0},
        {"past half a page settles on the next", 260, 40, 1},
        {"a quick short flick turns one page", 60, 3, 2},
        {"a long fast drag still turns only one", 390, 3, 2},
        {"dragging back past the start edge", -500, 10, 1},
    };
    // The offset carries over, so each case starts on the page where the one before settled. The
    // flick of 60 points starts on page 1 and ends on page 2, and the last drag starts from offset
    // 800.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.log.clear();
        drag({300, 150}, {300 - c.dragBy, 150}, c.steps);
        frames(120);
        // A page is as wide as the view, so page 2 means an offset of 800.
        EXPECT_FLOAT_EQ(scroll->contentOffset().x, c.page * 400);
        EXPECT_FLOAT_EQ(scroll->contentOffset().y, 0);
        EXPECT_FALSE(scroll->isDecelerating());
        const std::vector<std::string> expected = {"begin-drag", "scroll", "end-drag(glides)", "begin-glide", "scroll",
                                                   "end-glide"};
        EXPECT_EQ(calls.log, expected);
    }
    EXPECT_EQ(layer->began, 0);
}

TEST_F(ScrollViewTest, FlickGlidesOnAndStopsInsideTheContent) {
    drag({400, 150}, {250, 150}, 5);
    float released = scroll->contentOffset().x;
    EXPECT_NEAR(released, 150, 0.5) << "the content follows the finger";
    frames(20);
    EXPECT_GT(scroll->contentOffset().x, released + 20) << "glides on after the release";
    frames(600);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_GE(scroll->contentOffset().x, 0);
    // The furthest resting offset is the content's width less the view's: 1200 - 400 = 800.
    EXPECT_LE(scroll->contentOffset().x, 800);
    EXPECT_EQ(calls.log.back(), "end-glide");

    // A hard flick toward the end bounces back to the edge.
    drag({400, 150}, {40, 150}, 2);
    frames(600);
    EXPECT_FLOAT_EQ(scroll->contentOffset().x, 800);
}

TEST_F(ScrollViewTest, WithoutBouncesTheOffsetNeverLeavesTheContent) {
    scroll->setBounces(false);
    // The last argument leaves the finger down, so the offset is checked during the drag; up()
    // then ends the touch.
    drag({100, 150}, {400, 150}, 10, false);
    EXPECT_FLOAT_EQ(scroll->contentOffset().x, 0);
    up({400, 150});
    scroll->setContentOffset({800, 0});
    drag({400, 150}, {100, 150}, 10);
    EXPECT_FLOAT_EQ(scroll->contentOffset().x, 800);
}

TEST_F(ScrollViewTest, DraggingOverAButtonCancelsItsTouch) {
    // With the scroll view at (40, 60) and no offset, the button covers x 240 to 340 and y 110 to
    // 190 on the screen, so both touches at (260, 150) begin on it.
    auto button = make<Button>(Rect{200, 50, 100, 80});  // content coordinates
    scroll->addSubview(button);
    std::string events;
    button->addAction(TouchDown, [&](Control&) { events += "down "; });
    button->addAction(TouchUpInside, [&](Control&) { events += "up "; });
    button->addAction(TouchCancel, [&](Control&) { events += "cancel "; });

    tap({260, 150});
    EXPECT_EQ(events, "down up ") << "a tap still reaches the button";
    events.clear();
    drag({260, 150}, {160, 150}, 10);
    EXPECT_EQ(events, "down cancel ");
    EXPECT_GT(scroll->contentOffset().x, 80);
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsWithItsCall) {
    scroll->setContentOffset({400, 0}, true);
    // An animated change leaves the offset alone until frames run.
    EXPECT_FLOAT_EQ(scroll->contentOffset().x, 0);
    frames(30);
    EXPECT_FLOAT_EQ(scroll->contentOffset().x, 400);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"scroll", "end-animation"}));
}

}  // namespace

}  // namespace tavix::platform::ui::test
