/*
 * Draws a ring of spokes that fade behind a leading one and moves that lead on as time passes.
 * update() turns the accumulated time into spoke_, which drawContent() reads; stopping leaves both
 * as they are, so a restarted wheel goes on from where it stood.
 */
#include "platform/ui/ActivityIndicator.h"

#include "platform/ui/Painter.h"

#include <cmath>

namespace tavix::platform::ui {

namespace {
constexpr int kSpokes = 12;
}

ActivityIndicator::ActivityIndicator(IndicatorStyle style) {
    setUserInteractionEnabled(false);
    setStyle(style);
    setHidden(true);
}

void ActivityIndicator::setStyle(IndicatorStyle style) {
    float side = style == IndicatorStyle::WhiteLarge ? 37 : 20;
    setBounds({0, 0, side, side});
    colour_ = style == IndicatorStyle::Gray ? Color4B{128, 128, 128, 255} : Color4B{255, 255, 255, 255};
}

void ActivityIndicator::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicator::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicator::update(double dt) {
    if (!animating_) return;
    elapsed_ += dt;
    // At elapsed_ = 1.3 the product is 15.6, floored to 15, which gives spoke 3.
    spoke_ = int(std::floor(elapsed_ * kSpokes)) % kSpokes;
}

void ActivityIndicator::drawContent(Painter& painter) {
    Rect b = bounds();
    Point c{b.midX(), b.midY()};
    float outer = std::min(b.size.width, b.size.height) / 2;
    float inner = outer * 0.45f;
    float width = std::max(1.5f, outer * 0.18f);
    for (int i = 0; i < kSpokes; ++i) {
        float angle = float(i) * 6.2831853f / kSpokes - 1.5707963f;
        // Adding kSpokes keeps the remainder from going negative: spoke_ 2 and i 11 give age 3.
        int age = (spoke_ - i + kSpokes) % kSpokes;  // 0: the brightest
        Color4B colour = colour_;
        // The oldest spoke, age 11, keeps 0.3125 of the alpha: 255 becomes 79.
        colour.a = std::uint8_t(float(colour_.a) * (1.0f - 0.75f * float(age) / kSpokes));
        painter.line({c.x + inner * std::cos(angle), c.y + inner * std::sin(angle)},
                     {c.x + outer * std::cos(angle), c.y + outer * std::sin(angle)}, colour, width);
    }
}

// The rest of this class's interface, which the game does not use.

void ActivityIndicator::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    // Hides a wheel that had stopped while the flag was off.
    if (on && !animating_) setHidden(true);
}

}  // namespace tavix::platform::ui
