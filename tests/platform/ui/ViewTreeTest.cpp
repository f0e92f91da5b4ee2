/*
 * Checks the tree of overlay views: which view a touch reaches, how siblings are ordered, who owns
 * a subview, and how points convert between views, window and engine. Touches enter through the
 * director, and the tests compare counts kept by views with those of the engine layer beneath, so
 * a touch that leaks through or is swallowed shows up as a wrong number. Many tests stack views
 * over the same area, which leaves sibling order alone to decide who is hit. Controller
 * presentation and the main-thread check on view changes are covered at the end.
 */
#include "UiFixture.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <cmath>
#include <thread>

namespace tavix::platform::ui::test {

namespace {

// A plain view that counts the touches that reach it.
class TouchCounter : public View {
public:
    using View::View;
    // Counts without calling the base class, so the touch is not handed on to a superview and each
    // counter sees only what stops at it.
    void touchesBegan(const ViewTouch&) override { ++began; }
    void touchesEnded(const ViewTouch&) override { ++ended; }
    int began = 0;
    int ended = 0;
};

}  // namespace

using ViewTreeTest = UiTest;

TEST_F(ViewTreeTest, OverlayViewsTakeTouchesBeforeTheEngineAndSwallowThem) {
    auto panel = make<TouchCounter>(Rect{100, 100, 200, 100});
    gl().addSubview(panel);

    tap({150, 150});
    EXPECT_EQ(panel->began, 1);
    EXPECT_EQ(panel->ended, 1);
    EXPECT_EQ(layer->began, 0) << "a touch an overlay view took never reaches the engine";

    // Outside the panel, which starts at (100, 100), so only the engine view lies under this
    // point.
    tap({10, 10});
    EXPECT_EQ(layer->began, 1) << "a touch on the bare engine view is the engine's";
    EXPECT_EQ(layer->ended, 1);
    EXPECT_EQ(panel->began, 1);
}

TEST_F(ViewTreeTest, ViewsThatCannotBeTouchedLetTouchesThrough) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*prepare)(View&);
    };
    const Case cases[] = {
        {"hidden", [](View& v) { v.setHidden(true); }},
        {"interaction off", [](View& v) { v.setUserInteractionEnabled(false); }},
        {"fully transparent", [](View& v) { v.setAlpha(0); }},
        {"moved away", [](View& v) { v.setCenter({1000, 1000}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the last case's views and sets the window as overlay again, so each case runs with
        // just its own pair.
        window().reset();
        Director::instance().setOverlay(&window());
        auto below = make<TouchCounter>(Rect{0, 0, 480, 320});
        auto top = make<TouchCounter>(Rect{100, 100, 100, 100});
        gl().addSubview(below);
        gl().addSubview(top);
        c.prepare(*top);
        tap({150, 150});
        EXPECT_EQ(top->began, 0);
        // The lower view covers the whole screen, so it gets the tap whether the upper one is
        // passed over or, as in the last case, no longer lies under the point.
        EXPECT_EQ(below->began, 1) << "the view beneath gets it";
    }
}

TEST_F(ViewTreeTest, TouchesOnAPlainSubviewReachItsSuperview) {
    auto dialog = make<TouchCounter>(Rect{0, 0, 480, 320});
    auto backdrop = make<View>(Rect{0, 0, 480, 320});
    auto label = make<Label>(Rect{50, 50, 100, 20}, "text");
    dialog->addSubview(backdrop);
    dialog->addSubview(label);
    gl().addSubview(dialog);

    tap({60, 60});    // on the label: it takes no touches, the backdrop does and hands it up
    tap({300, 300});  // on the backdrop
    // Both children lie above the dialog at the tapped points, so its count also proves that a
    // plain view in front does not use up the touch.
    EXPECT_EQ(dialog->began, 2);
    EXPECT_EQ(layer->began, 0);
}

TEST_F(ViewTreeTest, LastAddedSubviewIsOnTopAndOrderCanChange) {
    auto a = make<TouchCounter>(Rect{0, 0, 100, 100});
    auto b = make<TouchCounter>(Rect{0, 0, 100, 100});
    auto c = make<TouchCounter>(Rect{0, 0, 100, 100});
    gl().addSubview(a);
    gl().addSubview(b);
    // The three views share one frame, so order alone decides the hits. This gives c, a, b from
    // back to front.
    gl().insertSubviewBelow(c, a.get());
    ASSERT_EQ(gl().subviews().size(), 3u);
    EXPECT_EQ(gl().subviews()[0], c);
    EXPECT_EQ(gl().subviews()[2], b);

    tap({50, 50});
    EXPECT_EQ(b->began, 1);
    // Now c, b, a: a view already in the tree is moved, and the next tap goes to a.
    gl().bringSubviewToFront(a.get());
    tap({50, 50});
    EXPECT_EQ(a->began, 1);
    // Now b, a, c, with c taken from the very back to the front.
    gl().insertSubviewAbove(c, a.get());
    tap({50, 50});
    EXPECT_EQ(c->began, 1);
    EXPECT_EQ(gl().subviews().back(), c);
}

TEST_F(ViewTreeTest, ViewsKeptInFrontStayAboveTheOthersWhateverComesLater) {
    // A notice kept furthest in front, a wait kept in front of all but it, and ordinary views.
    auto notice = make<TouchCounter>(Rect{0, 0, 100, 100});
    // Set before the view is added, so the level already counts when its place among the siblings
    // is chosen.
    notice->setFrontLevel(2);
    auto wait = make<TouchCounter>(Rect{0, 0, 100, 100});
    wait->setFrontLevel(1);
    auto a = make<TouchCounter>(Rect{0, 0, 100, 100});
    auto b = make<TouchCounter>(Rect{0, 0, 100, 100});
    gl().addSubview(notice);
    gl().addSubview(a);
    gl().addSubview(wait);
    const auto order = [&] {
        std::vector<View*> views;
        for (const auto& v : gl().subviews()) views.push_back(v.get());
        return views;
    };
    // Higher levels lie further in front, whatever the order of adding: the notice came first and
    // is still last in the list. Views of equal level keep the order they were put in.
    EXPECT_EQ(order(), (std::vector<View*>{a.get(), wait.get(), notice.get()}));
    // Added, brought to the front, or inserted above a kept view: below the kept ones all the same.
    gl().addSubview(b);
    EXPECT_EQ(order(), (std::vector<View*>{a.get(), b.get(), wait.get(), notice.get()}));
    gl().bringSubviewToFront(a.get());
    EXPECT_EQ(order(), (std::vector<View*>{b.get(), a.get(), wait.get(), notice.get()}));
    // Asks for a place above the furthest kept view, but b has level 0 and stops at the top of the
    // ordinary views, just over a.
    gl().insertSubviewAbove(b, notice.get());
    EXPECT_EQ(order(), (std::vector<View*>{a.get(), b.get(), wait.get(), notice.get()}));
    // Index 4 is past the last of the four views; a ends up at index 1, the highest place open to
    // level 0.
    gl().insertSubview(a, 4);
    EXPECT_EQ(order(), (std::vector<View*>{b.get(), a.get(), wait.get(), notice.get()}));
    // Below a kept view is open to all; a kept view goes anywhere below the views kept further.
    gl().insertSubviewBelow(b, a.get());
    EXPECT_EQ(order(), (std::vector<View*>{b.get(), a.get(), wait.get(), notice.get()}));
    // Front for a view of level 1 means just under level 2, so the wait does not pass the notice.
    gl().bringSubviewToFront(wait.get());
    EXPECT_EQ(order(), (std::vector<View*>{b.get(), a.get(), wait.get(), notice.get()}));
    gl().bringSubviewToFront(notice.get());
    EXPECT_EQ(order().back(), notice.get());
    tap({50, 50});
    EXPECT_EQ(notice->began, 1) << "the front-most takes the touch";
}

TEST_F(ViewTreeTest, TagsFindTheFirstViewDepthFirst) {
    auto outer = make<View>(Rect{0, 0, 10, 10});
    auto inner = make<View>(Rect{0, 0, 10, 10});
    auto sibling = make<View>(Rect{0, 0, 10, 10});
    inner->setTag(110);
    sibling->setTag(110);
    outer->addSubview(inner);
    gl().addSubview(outer);
    gl().addSubview(sibling);
    // The inner view is deeper but its parent comes before the sibling, so a depth-first search
    // meets it first; a search level by level would return the sibling.
    EXPECT_EQ(gl().viewWithTag(110), inner.get());
    EXPECT_EQ(gl().viewWithTag(7), nullptr);
    inner->removeFromSuperview();
    EXPECT_EQ(gl().viewWithTag(110), sibling.get());
    // Removal clears both links. The test still holds the view, so it can be asked.
    EXPECT_EQ(inner->superview(), nullptr);
    EXPECT_EQ(inner->window(), nullptr);
}

TEST_F(ViewTreeTest, SuperviewOwnsItsSubviews) {
    std::weak_ptr<View> child;
    {
        auto parent = make<View>(Rect{0, 0, 10, 10});
        auto c = make<View>(Rect{0, 0, 5, 5});
        child = c;
        parent->addSubview(c);
        // Leaves the superview as the only owner, so the weak pointer now tells whether the
        // superview keeps it alive.
        c.reset();
        EXPECT_FALSE(child.expired()) << "kept by its superview";
    }
    EXPECT_TRUE(child.expired()) << "goes with its superview";

    auto kept = make<View>(Rect{0, 0, 5, 5});
    {
        auto parent = make<View>(Rect{0, 0, 10, 10});
        parent->addSubview(kept);
    }
    // The link upwards does not own the superview, so it must be cleared when the superview is
    // destroyed; otherwise it would point at freed memory.
    EXPECT_EQ(kept->superview(), nullptr) << "a subview someone else holds forgets its gone superview";
}

TEST_F(ViewTreeTest, CoordinatesFollowFramesBoundsAndTransforms) {
    auto outer = make<View>(Rect{100, 50, 200, 100});
    auto inner = make<View>(Rect{10, 20, 40, 40});
    outer->addSubview(inner);
    gl().addSubview(outer);

    struct Case {
        const char* name;
        Rect outerBounds;
        ViewTransform outerTransform;
        Point local;
        Point expected;
    };
    // The inner origin is at (100 + 10, 50 + 20) = (110, 70), and a bounds origin of (30, 10) is
    // subtracted from that. Transforms work about the outer centre (200, 100), from which the
    // point is (-90, -30) away: scale 2 makes that (-180, -60) and gives (20, 40), the mirror
    // gives (90, -30) and so (290, 70), and the half turn gives (90, 30) and so (290, 130).
    const Case cases[] = {
        {"plain frames add up", {0, 0, 200, 100}, {}, {0, 0}, {110, 70}},
        {"a bounds origin scrolls the content", {30, 10, 200, 100}, {}, {0, 0}, {80, 60}},
        {"scale is about the centre", {0, 0, 200, 100}, ViewTransform::scale(2), {0, 0}, {20, 40}},
        {"a mirror flips about the centre", {0, 0, 200, 100}, ViewTransform::scale(-1, 1), {0, 0}, {290, 70}},
        {"a half turn", {0, 0, 200, 100}, ViewTransform::rotate(float(M_PI)), {0, 0}, {290, 130}},
        {"translation", {0, 0, 200, 100}, ViewTransform::translate(5, -5), {0, 0}, {115, 65}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bounds and transform are both set in every case, so nothing carries over from the one
        // before. The size stays 200 x 100, which keeps the centre in place.
        outer->setBounds(c.outerBounds);
        outer->setTransform(c.outerTransform);
        Point w = inner->convertToWindow(c.local);
        EXPECT_NEAR(w.x, c.expected.x, 1e-3);
        EXPECT_NEAR(w.y, c.expected.y, 1e-3);
        // The way back must undo the bounds origin and the transform; each transform used here can
        // be inverted.
        Point back = inner->convertFromWindow(w);
        EXPECT_NEAR(back.x, c.local.x, 1e-3);
        EXPECT_NEAR(back.y, c.local.y, 1e-3);
    }
}

TEST_F(ViewTreeTest, EngineAndViewCoordinatesConvertOneWay) {
    // One conversion between the engine's bottom-left points and the views' top-left points.
    EXPECT_EQ(engineToView({10, 300}), (Point{10, 20}));
    // The flip on a 320-high screen is y = 320 - y, which turns 300 into 20 and undoes itself when
    // applied twice.
    EXPECT_EQ(viewToEngine(engineToView({33, 44})), (Point{33, 44}));
}

TEST_F(ViewTreeTest, IgnoringInteractionSwallowsEveryTouch) {
    auto panel = make<TouchCounter>(Rect{0, 0, 100, 100});
    gl().addSubview(panel);
    Window::beginIgnoringInteractionEvents();
    // Begins and ends are counted, not switched on and off: after two begins the first end still
    // leaves touches ignored.
    Window::beginIgnoringInteractionEvents();
    tap({50, 50});
    tap({300, 300});
    Window::endIgnoringInteractionEvents();
    tap({300, 300});
    EXPECT_EQ(panel->began, 0);
    // Ignored touches are swallowed whole: they do not fall through to the engine, even at (300,
    // 300) where no panel lies.
    EXPECT_EQ(layer->began, 0) << "still ignoring after one of two ends";
    Window::endIgnoringInteractionEvents();
    tap({50, 50});
    tap({300, 300});
    EXPECT_EQ(panel->began, 1);
    EXPECT_EQ(layer->began, 1);
}

TEST_F(ViewTreeTest, PresentedControllerLiesAboveTheEngineViewUntilDismissed) {
    auto below = make<TouchCounter>(Rect{0, 0, 480, 320});
    gl().addSubview(below);
    auto modal = std::make_shared<ViewController>();
    // Presented without animation, so the tap below can follow at once with no frames run between.
    window().rootViewController().presentModalViewController(modal, false);
    EXPECT_EQ(window().rootViewController().presentedViewController(), modal.get());
    EXPECT_EQ(modal->presentingViewController(), &window().rootViewController());
    tap({10, 10});
    EXPECT_EQ(below->began, 0) << "the presented view covers the screen";

    // Called on the presented controller itself, which ends its own presentation.
    modal->dismissModalViewControllerAnimated(true);
    // The dismissal is animated, so the view is checked only after enough frames for it to finish
    // and leave the tree.
    frames(30);
    EXPECT_EQ(window().rootViewController().presentedViewController(), nullptr);
    EXPECT_EQ(modal->view().superview(), nullptr);
    tap({10, 10});
    EXPECT_EQ(below->began, 1);
}

#ifndef NDEBUG
// Compiled only when NDEBUG is not defined, since the check is expected only in builds with
// assertions.
TEST_F(ViewTreeTest, ChangingAViewOffTheMainThreadIsCaught) {
    // This style runs the test binary anew for the death check instead of only forking, which
    // matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto view = make<View>(Rect{0, 0, 10, 10});
    // The statement runs in a child process that must die with "main thread" in its error output;
    // the view in this process is not changed.
    EXPECT_DEATH(
        {
            std::thread t([&] { view->setFrame({1, 1, 1, 1}); });
            t.join();
        },
        "main thread");
}
#endif

}  // namespace tavix::platform::ui::test
