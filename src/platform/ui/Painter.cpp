/*
 * Turns drawing in a view's local points into calls on the canvas in screen points. The current
 * transform and opacity form one state that save and restore stack, and drawing maps its geometry
 * and fades its colours through it. Upright shapes and pictures go to the canvas as rectangles,
 * turned or mirrored ones as four mapped corners. Clips live outside that stack, on the canvas and
 * in rounded_, and need their own matching pops.
 */
#include "platform/ui/Painter.h"

#include "platform/engine/CanvasAccess.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace tavix::platform::ui {

Painter::Painter(Canvas& canvas) : canvas_(&canvas) {}

void Painter::save() { saved_.push_back(state_); }

void Painter::restore() {
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

// `m` applies first, then what was current, so nested views compose from the inside out.
void Painter::concat(const AffineTransform& m) { state_.transform = m.concat(state_.transform); }

void Painter::multiplyAlpha(float alpha) { state_.alpha *= std::clamp(alpha, 0.0f, 1.0f); }

// True when the transform only moves and scales by positive factors. The tolerance takes up the
// rounding that a turn and its reverse can leave in b and c.
bool Painter::axisAligned() const {
    const auto& t = state_.transform;
    return std::fabs(t.b) < 1e-6f && std::fabs(t.c) < 1e-6f && t.a > 0 && t.d > 0;
}

Rect Painter::mapRect(const Rect& r) const { return state_.transform.applyToRect(r); }

Color4B Painter::faded(Color4B c) const {
    return {c.r, c.g, c.b, std::uint8_t(std::lround(c.a * state_.alpha))};
}

void Painter::fillRect(const Rect& rect, Color4B colour) {
    if (rect.empty()) return;
    Color4B c = faded(colour);
    if (c.a == 0) return;
    if (axisAligned()) {
        canvas_->fillRect(mapRect(rect), c);
        return;
    }
    const auto& t = state_.transform;
    Point corners[4] = {t.apply(rect.origin), t.apply({rect.maxX(), rect.minY()}),
                        t.apply({rect.maxX(), rect.maxY()}), t.apply({rect.minX(), rect.maxY()})};
    fillQuad(*canvas_, corners, c);
}

void Painter::strokeRect(const Rect& rect, Color4B colour, float w) {
    // The border lies inside the rectangle. The sides leave out the top and bottom bars, so a
    // translucent colour is not blended twice at the corners: a 10 by 10 rectangle with w 1 has
    // sides 8 high.
    fillRect({rect.minX(), rect.minY(), rect.size.width, w}, colour);
    fillRect({rect.minX(), rect.maxY() - w, rect.size.width, w}, colour);
    fillRect({rect.minX(), rect.minY() + w, w, rect.size.height - 2 * w}, colour);
    fillRect({rect.maxX() - w, rect.minY() + w, w, rect.size.height - 2 * w}, colour);
}

void Painter::fillRoundedRect(const Rect& rect, float radius, Color4B colour) {
    float r = std::min({radius, rect.size.width / 2, rect.size.height / 2});
    if (r <= 0.5f) {
        fillRect(rect, colour);
        return;
    }
    // Rows of the rounded ends, one point high, and the straight middle: none overlap.
    int rows = int(std::ceil(r));
    // The rows fill the radius exactly: 5.5 gives 6 rows of about 0.92.
    float step = r / float(rows);
    for (int i = 0; i < rows; ++i) {
        float y = step * (float(i) + 0.5f);
        float dy = r - y;
        // The circle's edge at the row's middle: with r 10 the first row has dy 9.5 and is inset
        // by about 6.9 points.
        float inset = r - std::sqrt(std::max(0.0f, r * r - dy * dy));
        float w = rect.size.width - 2 * inset;
        fillRect({rect.minX() + inset, rect.minY() + step * float(i), w, step}, colour);
        fillRect({rect.minX() + inset, rect.maxY() - step * float(i + 1), w, step}, colour);
    }
    fillRect({rect.minX(), rect.minY() + r, rect.size.width, rect.size.height - 2 * r}, colour);
}

void Painter::strokeRoundedRect(const Rect& rect, float radius, Color4B colour, float w) {
    float r = std::min({radius, rect.size.width / 2, rect.size.height / 2});
    if (r <= 0.5f) {
        strokeRect(rect, colour, w);
        return;
    }
    // The path runs half a line width inside the edge, so the stroke stays within the rectangle;
    // for w 2 and r 10 the arcs have radius 9.
    float h = w / 2;
    Rect in{rect.minX() + h, rect.minY() + h, rect.size.width - w, rect.size.height - w};
    float ri = std::max(0.0f, r - h);
    line({in.minX() + ri, in.minY()}, {in.maxX() - ri, in.minY()}, colour, w);
    line({in.minX() + ri, in.maxY()}, {in.maxX() - ri, in.maxY()}, colour, w);
    line({in.minX(), in.minY() + ri}, {in.minX(), in.maxY() - ri}, colour, w);
    line({in.maxX(), in.minY() + ri}, {in.maxX(), in.maxY() - ri}, colour, w);
    const Point centres[4] = {{in.maxX() - ri, in.minY() + ri}, {in.maxX() - ri, in.maxY() - ri},
                              {in.minX() + ri, in.maxY() - ri}, {in.minX() + ri, in.minY() + ri}};
    constexpr int kSegments = 6;
    constexpr float kQuarter = 1.5707963f;
    for (int corner = 0; corner < 4; ++corner) {
        // `centres` must keep the same order as these angles. Each corner is a quarter turn drawn
        // as 6 chords of 15 degrees.
        float start = -kQuarter + kQuarter * float(corner);  // top right first, clockwise
        for (int s = 0; s < kSegments; ++s) {
            float a0 = start + kQuarter * float(s) / kSegments, a1 = start + kQuarter * float(s + 1) / kSegments;
            Point c = centres[corner];
            line({c.x + ri * std::cos(a0), c.y + ri * std::sin(a0)}, {c.x + ri * std::cos(a1), c.y + ri * std::sin(a1)},
                 colour, w);
        }
    }
}

void Painter::line(Point from, Point to, Color4B colour, float w) {
    Color4B c = faded(colour);
    if (c.a == 0) return;
    const auto& t = state_.transform;
    // The square root of the area's scale gives one width for uneven scales: 2 by 8 gives 4. The
    // floor of 0.5 keeps thin lines from vanishing when shrunk.
    float scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    canvas_->line(t.apply(from), t.apply(to), c, std::max(0.5f, w * scale));
}

void Painter::drawImage(const Image& image, const Rect& destination, float alpha, std::optional<Color3B> tint) {
    if (destination.size.width == 0 || destination.size.height == 0) return;
    auto texture = image.texture();
    if (!texture) return;
    float a = alpha * state_.alpha;
    if (a <= 0) return;
    if (axisAligned()) {
        const Rect shown = mapRect(destination);
        if (!rounded_.empty()) {
            // Only a picture that reaches into a rounded corner needs the masked copy.
            const RoundedClip& clip = rounded_.back();
            const Rect inner{clip.rect.minX() + clip.radius, clip.rect.minY() + clip.radius,
                             clip.rect.size.width - 2 * clip.radius, clip.rect.size.height - 2 * clip.radius};
            // Lying in the middle band in one direction is enough: with a 100 by 100 clip of
            // radius 10 at the origin, a picture from x 20 to 60 misses all corners whatever its
            // height.
            const bool clearOfCorners = (shown.minX() >= inner.minX() && shown.maxX() <= inner.maxX()) ||
                                        (shown.minY() >= inner.minY() && shown.maxY() <= inner.maxY());
            if (!clearOfCorners) {
                canvas_->drawImageRounded(texture, image.source(), shown, clip.rect, clip.radius, a, tint);
                return;
            }
        }
        canvas_->drawImage(texture, image.source(), shown, a, tint);
        return;
    }
    const auto& t = state_.transform;
    const Rect& d = destination;
    Point corners[4] = {t.apply(d.origin), t.apply({d.maxX(), d.minY()}), t.apply({d.maxX(), d.maxY()}),
                        t.apply({d.minX(), d.maxY()})};
    drawImageQuad(*canvas_, texture, image.source(), corners, a, tint);
}

void Painter::drawImageScaledOnce(const Image& image, const Rect& destination, TexturePtr& copy) {
    if (!axisAligned() || !rounded_.empty()) {
        copy.reset();
        return drawImage(image, destination);
    }
    if (destination.size.width == 0 || destination.size.height == 0 || state_.alpha <= 0) return;
    if (auto texture = image.texture()) canvas_->drawImageScaledOnce(texture, image.source(), mapRect(destination), state_.alpha, copy);
}

Size Painter::drawText(std::string_view utf8, const Font& font, Color4B colour, Point topLeft, float wrapWidth,
                       TextAlign align) {
    Color4B c = faded(colour);
    const auto& t = state_.transform;
    // At scale 1 the font and wrap width hold as given. An invisible text still returns its size.
    if (axisAligned() && std::fabs(t.a - 1) < 1e-4f && std::fabs(t.d - 1) < 1e-4f) {
        if (c.a == 0) return measureText(utf8, font, wrapWidth);
        return canvas_->drawText(utf8, font, c, t.apply(topLeft), wrapWidth, align);
    }
    // Scaled, mirrored or turned: the text keeps upright, scaled by the vertical scale, at
    // the top left of the box its unturned rectangle maps to.
    Size natural = measureText(utf8, font, wrapWidth);
    // The lengths of the mapped axes, so a turn alone leaves both at 1.
    float sx = std::sqrt(t.a * t.a + t.b * t.b), sy = std::sqrt(t.c * t.c + t.d * t.d);
    if (sx < 0.05f || sy < 0.05f || c.a == 0) return natural;
    Font scaled = font;
    // Size 17 at scale 1.3 is 22.1 and becomes 22.
    scaled.size = std::round(font.size * sy * 2) / 2;  // half points: a growing view reuses its text pictures
    Rect box = mapRect({topLeft, {wrapWidth > 0 ? wrapWidth : natural.width, natural.height}});
    canvas_->drawText(utf8, scaled, c, box.origin, wrapWidth > 0 ? wrapWidth * sx : 0, align);
    // The size returned is in local points, not the scaled size drawn.
    return natural;
}

Size Painter::measureText(std::string_view utf8, const Font& font, float wrapWidth) {
    // On the current canvas text is measured through sizeOfText, as Label does for its layout, so
    // the two agree.
    if (canvas_ == currentCanvas()) return sizeOfText(utf8, font, wrapWidth);
    return canvas_->measureText(utf8, font, wrapWidth);
}

void Painter::pushClip(const Rect& rect) {
    canvas_->pushClip(mapRect(rect));
    ++state_.clips;
}

// Must pair with a pushClip at the same save level, since the count is part of the saved state
// while the canvas's clips are not.
void Painter::popClip() {
    canvas_->popClip();
    --state_.clips;
}

void Painter::pushRoundedClip(const Rect& rect, float radius) {
    const auto& t = state_.transform;
    const float scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    // Kept in screen points, so later changes of the transform do not move the clip.
    rounded_.push_back({mapRect(rect), std::max(0.0f, radius * scale)});
}

void Painter::popRoundedClip() {
    if (!rounded_.empty()) rounded_.pop_back();
}

// The rest of this class's interface, which the game does not use.

void Painter::fillVerticalGradient(const Rect& rect, Color4B top, Color4B bottom) {
    int rows = std::max(1, int(std::ceil(rect.size.height)));
    float step = rect.size.height / float(rows);
    for (int i = 0; i < rows; ++i) {
        // The first row is exactly `top` and the last exactly `bottom`: 200 to 100 in 3 rows gives
        // 200, 150, 100. A single row takes `top`, which avoids dividing by zero.
        float f = rows == 1 ? 0 : float(i) / float(rows - 1);
        auto mix = [f](std::uint8_t a, std::uint8_t b) { return std::uint8_t(std::lround(a + (b - a) * f)); };
        fillRect({rect.minX(), rect.minY() + step * float(i), rect.size.width, step},
                 {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)});
    }
}

}  // namespace tavix::platform::ui
