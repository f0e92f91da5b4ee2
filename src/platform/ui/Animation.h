#pragma once
// View animations. Changes made to views inside `changes` (frame, centre, bounds size, alpha,
// transform) take effect at once in the views' own values, while the views are shown moving
// from where they were shown before to the new values over the duration, after the delay,
// along the curve. A perspective flip is a horizontal scale through zero.
//
// Time advances only through Animator::update, which the window calls once per frame with the
// director's fixed step, so animations are exact and repeatable.

#include <cstdint>
#include <functional>
#include <limits>

namespace tavix::platform::ui {

class View;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
    double duration = 0.2;        // seconds per cycle
    double delay = 0;             // seconds before it starts (the starting values show meanwhile)
    AnimationCurve curve = AnimationCurve::EaseInOut;
    double repeatCount = 1;       // cycles; kForever never ends
    bool autoreverse = false;     // each cycle also runs back (twice as long); the view ends at the new values
    bool allowUserInteraction = false;  // otherwise the moving views take no touches meanwhile

    static constexpr double kForever = std::numeric_limits<double>::infinity();
};

// Told whether the animation ran to its end (false: replaced by another animation of the same
// values, cancelled, or its view went).
using AnimationCompletion = std::function<void(bool finished)>;

void animate(const AnimationOptions& options, const std::function<void()>& changes,
             AnimationCompletion completion = {});
void animate(double duration, const std::function<void()>& changes, AnimationCompletion completion = {});

class Animator {
public:
    static void update(double dt);           // main thread, once per frame
    static void cancelAnimations(View& view);  // the view shows its own values at once

    // What animate() does.
    static void start(const AnimationOptions& options, const std::function<void()>& changes,
                      AnimationCompletion completion);
    // Views call this before an animatable value changes.
    static void willChange(View& view);
    static bool recording();

    // The part of this class's interface that only the tests use.
    static std::size_t running();            // animations not yet completed
    static void reset();                     // tests: drops everything without completions
};

}  // namespace tavix::platform::ui
