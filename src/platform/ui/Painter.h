#pragma once
// Drawing for views: the canvas seen through the current view's coordinates and opacity.
// Views that draw themselves (drawContent) use it with their own bounds' coordinates.

#include "platform/engine/Canvas.h"
#include "platform/ui/Image.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tavix::platform::ui {

class Painter {
public:
    explicit Painter(Canvas& canvas);

    Canvas& canvas() { return *canvas_; }
    const AffineTransform& transform() const { return state_.transform; }  // local points to screen
    float alpha() const { return state_.alpha; }

    void save();
    void restore();
    void concat(const AffineTransform& localToCurrent);
    void multiplyAlpha(float alpha);

    void fillRect(const Rect& rect, Color4B colour);
    void strokeRect(const Rect& rect, Color4B colour, float lineWidth = 1);
    void fillRoundedRect(const Rect& rect, float radius, Color4B colour);
    void strokeRoundedRect(const Rect& rect, float radius, Color4B colour, float lineWidth = 1);
    void line(Point from, Point to, Color4B colour, float lineWidth = 1);
    void drawImage(const Image& image, const Rect& destination, float alpha = 1,
                   std::optional<Color3B> tint = std::nullopt);
    // The same, drawn upright and outside rounded clips from `copy`, the picture scaled once to
    // the pixels it covers (Canvas::drawImageScaledOnce); otherwise as drawImage, letting the
    // copy go.
    void drawImageScaledOnce(const Image& image, const Rect& destination, TexturePtr& copy);
    // Text with its first line's top at `topLeft`; wraps at words to `wrapWidth` when above 0.
    Size drawText(std::string_view utf8, const Font& font, Color4B colour, Point topLeft, float wrapWidth = 0,
                  TextAlign align = TextAlign::Left);
    Size measureText(std::string_view utf8, const Font& font, float wrapWidth = 0);

    // Clips to the rectangle (in local points; a turned view clips to its enclosing box).
    void pushClip(const Rect& rect);
    void popClip();
    // Pictures drawn until the matching pop keep only what lies inside the rounded rectangle
    // (local points, corners of `radius` points); the innermost one counts. Mirrored or turned
    // pictures are drawn unclipped.
    void pushRoundedClip(const Rect& rect, float radius);
    void popRoundedClip();

private:
    struct RoundedClip {
        Rect rect;  // screen points
        float radius = 0;
    };
    struct State {
        AffineTransform transform;
        float alpha = 1;
        int clips = 0;
    };
    bool axisAligned() const;
    Rect mapRect(const Rect& r) const;  // the screen box around a local rectangle
    Color4B faded(Color4B c) const;

    Canvas* canvas_;
    State state_;
    std::vector<State> saved_;
    std::vector<RoundedClip> rounded_;

public:
    // The rest of this class's interface, which the game does not use.
    // Top to bottom colour ramp.
    void fillVerticalGradient(const Rect& rect, Color4B top, Color4B bottom);
};

}  // namespace tavix::platform::ui
