/*
 * Steps animations with the fixture's frames() and checks the presented values, which is what a
 * view shows on its way to the values set inside animate(). A frame is 1/60 s, so 15 frames make a
 * quarter of a second. A completion gets true when its animation ran to the end, and false when
 * another replaced it or its view went away. The tests also cover delays, chaining, repeats and
 * touches on animated views, all through one shared Animator.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"

#include <cmath>
#include <string>
#include <vector>

namespace tavix::platform::ui::test {

using AnimationTest = UiTest;

TEST_F(AnimationTest, ViewsEndAtTheNewValuesAndShowTheWayThere) {
    // change and shown are plain function pointers, so the lambdas in the table can capture
    // nothing and get the view as an argument.
    struct Case {
        const char* name;
        void (*change)(View&);
        float (*shown)(const View&);
        float from;
        float to;
    };
    // The move is measured at the centre: x goes from 0 + 20 to 200 + 20, so half way is 120. The
    // full turn must pass through -3.14 and not be taken for no turn at all, and the flip passes
    // through a scale of 0.
    const Case cases[] = {
        {"move", [](View& v) { v.setFrame({200, 20, 40, 40}); }, [](const View& v) { return v.presentedCenter().x; }, 20,
         220},
        {"fade", [](View& v) { v.setAlpha(0); }, [](const View& v) { return v.presentedAlpha(); }, 1, 0},
        {"scale", [](View& v) { v.setTransform(ViewTransform::scale(1.05f)); },
         [](const View& v) { return v.presentedTransform().scaleX; }, 1, 1.05f},
        {"rotate", [](View& v) { v.setTransform(ViewTransform::rotate(-6.2831853f)); },
         [](const View& v) { return v.presentedTransform().rotation; }, 0, -6.2831853f},
        {"flip through zero", [](View& v) { v.setTransform(ViewTransform::scale(-1, 1)); },
         [](const View& v) { return v.presentedTransform().scaleX; }, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The Animator is shared, so nothing left from the case before may run on into this one.
        Animator::reset();
        auto view = make<View>(Rect{0, 20, 40, 40});
        gl().addSubview(view);
        AnimationOptions options;
        options.duration = 0.5;
        // Only a linear curve makes half the time equal half the way, which the check after 15
        // frames relies on.
        options.curve = AnimationCurve::Linear;
        bool done = false;
        animate(options, [&] { c.change(*view); }, [&](bool finished) { done = finished; });
        EXPECT_NEAR(c.shown(*view), c.from, 1e-4) << "shows where it was until time runs";
        frames(15);
        EXPECT_NEAR(c.shown(*view), (c.from + c.to) / 2, 1e-3) << "half way after half the time";
        EXPECT_FALSE(done);
        frames(15);
        EXPECT_NEAR(c.shown(*view), c.to, 1e-4);
        EXPECT_TRUE(done);
        EXPECT_FALSE(view->isAnimating());
        view->removeFromSuperview();
    }
}

TEST_F(AnimationTest, CompletionsRunInOrderOfEndingAndMayChain) {
    auto view = make<View>(Rect{0, 0, 10, 10});
    gl().addSubview(view);
    std::vector<std::string> order;
    AnimationOptions slow;
    slow.duration = 0.5;
    AnimationOptions quick;
    quick.duration = 0.08;
    AnimationOptions delayed;
    delayed.duration = 0.1;
    delayed.delay = 0.2;
    animate(slow, [&] { view->setAlpha(0.5f); }, [&](bool) { order.push_back("slow"); });
    animate(delayed, [&] { view->setCenter({100, 100}); }, [&](bool) { order.push_back("delayed"); });
    // The pop-in of the dialogs: grow, then settle back in a second animation.
    animate(quick, [&] { view->setTransform(ViewTransform::scale(1.05f)); },
            [&](bool) {
                order.push_back("grow");
                AnimationOptions settle;
                settle.duration = 0.06;
                // Started from inside a completion, so the Animator has to accept a new animation
                // while it is reporting the end of another.
                animate(settle, [&] { view->setTransform({}); }, [&](bool) { order.push_back("settle"); });
            });
    // Ten frames are about 0.17 s, short of the 0.2 s delay, so the centre is still that of the 10
    // by 10 frame.
    frames(10);
    EXPECT_EQ(view->presentedCenter(), (Point{5, 5})) << "a delayed animation waits at its start";
    frames(50);
    // Grow ends at 0.08 s, settle about 0.06 s later, delayed at 0.2 + 0.1 = 0.3 s and slow at 0.5
    // s. This is not the order in which they were started.
    EXPECT_EQ(order, (std::vector<std::string>{"grow", "settle", "delayed", "slow"}));
    EXPECT_EQ(view->presentedTransform(), ViewTransform{});
    EXPECT_EQ(Animator::running(), 0u);
}

TEST_F(AnimationTest, ReplacedAnimationReportsNotFinished) {
    auto view = make<View>(Rect{0, 0, 10, 10});
    gl().addSubview(view);
    std::vector<std::string> log;
    animate(0.5, [&] { view->setAlpha(0); }, [&](bool f) { log.push_back(f ? "first finished" : "first cut"); });
    frames(15);
    // No curve is set here, so the value part of the way is read from the view rather than worked
    // out.
    float shown = view->presentedAlpha();
    animate(0.5, [&] { view->setAlpha(1); }, [&](bool f) { log.push_back(f ? "second finished" : "second cut"); });
    EXPECT_NEAR(view->presentedAlpha(), shown, 1e-5) << "the new one starts where the old one was";
    frames(40);
    // The first animation is reported as cut before the second one ends, and each completion runs
    // once.
    EXPECT_EQ(log, (std::vector<std::string>{"first cut", "second finished"}));
    EXPECT_EQ(view->presentedAlpha(), 1);
}

TEST_F(AnimationTest, RepeatAndAutoreverse) {
    auto view = make<View>(Rect{0, 0, 10, 10});
    gl().addSubview(view);
    AnimationOptions options;
    options.duration = 0.25;
    options.curve = AnimationCurve::Linear;
    options.autoreverse = true;
    // Each cycle goes there and back, so two cycles take 4 x 0.25 s, or 60 frames. After 45 frames
    // done must still be false.
    options.repeatCount = 2;
    bool done = false;
    animate(options, [&] { view->setAlpha(0); }, [&](bool f) { done = f; });
    frames(15);
    EXPECT_NEAR(view->presentedAlpha(), 0, 1e-4) << "there after one duration";
    frames(15);
    EXPECT_NEAR(view->presentedAlpha(), 1, 1e-4) << "and back after two";
    frames(15);
    EXPECT_NEAR(view->presentedAlpha(), 0, 1e-4) << "the second cycle";
    EXPECT_FALSE(done);
    frames(15);
    EXPECT_TRUE(done);
    // The last leg runs back to 1, yet once the animation is over the view shows the 0 that was
    // set.
    EXPECT_EQ(view->presentedAlpha(), 0) << "ends at the new value";

    bool forever = false;
    options.repeatCount = AnimationOptions::kForever;
    options.autoreverse = false;
    animate(options, [&] { view->setTransform(ViewTransform::rotate(-6.2831853f)); }, [&](bool) { forever = true; });
    // Ten seconds, or 40 rounds of 0.25 s, without the completion being called.
    frames(600);
    EXPECT_FALSE(forever);
    EXPECT_TRUE(view->isAnimating());
    // Cancelling runs the completion before it returns, as the next line checks without another
    // frame.
    Animator::cancelAnimations(*view);
    EXPECT_TRUE(forever);
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(AnimationTest, MovingViewTakesNoTouchesUnlessAllowed) {
    auto view = make<Button>(Rect{0, 0, 100, 100});
    int downs = 0;
    view->addAction(TouchDown, [&](Control&) { ++downs; });
    gl().addSubview(view);
    // The button only fades and stays in place, but any running animation is enough to let touches
    // pass it by.
    animate(0.5, [&] { view->setAlpha(0.9f); });
    tap({50, 50});
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(layer->began, 1) << "the touch goes to what lies beneath";
    AnimationOptions options;
    options.duration = 0.5;
    options.allowUserInteraction = true;
    // This animation is still running at the next tap; the option alone makes the button take the
    // touch.
    animate(options, [&] { view->setAlpha(1); });
    tap({50, 50});
    EXPECT_EQ(downs, 1);
}

TEST_F(AnimationTest, GoneViewEndsItsAnimation) {
    // Starts as true, so the false expected below can only have come from the completion. Both
    // variables live outside the inner block because the completion may run after the view has
    // gone.
    bool finished = true;
    int calls = 0;
    {
        auto view = make<View>(Rect{0, 0, 10, 10});
        gl().addSubview(view);
        animate(0.5, [&] { view->setAlpha(0); }, [&](bool f) {
            finished = f;
            ++calls;
        });
        // With the superview's hold gone too, the view dies at the end of this block, long before
        // its 0.5 s are over.
        view->removeFromSuperview();
    }
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(finished);
}

}  // namespace tavix::platform::ui::test
