#pragma once
// The drawing surface handed to the overlay (native-style views drawn above the engine's
// frame). Coordinates are view points: origin at the top left of the 480 x 320 screen, y down.

#include "platform/engine/Geometry.h"
#include "platform/engine/Texture.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavix::platform {

namespace detail {
class Renderer;
}

enum class TextAlign { Left, Center, Right };

struct Font {
    std::string name = "Windsor";  // the game font; unknown names fall back to it
    float size = 13;               // points
};

class Canvas {
public:
    explicit Canvas(detail::Renderer& renderer) : renderer_(&renderer) {}

    void fillRect(const Rect& rect, Color4B colour);
    void line(Point from, Point to, Color4B colour, float lineWidth = 1);

    void drawImage(const TexturePtr& texture, const Rect& source, const Rect& destination,
                   float alpha = 1, std::optional<Color3B> tint = std::nullopt);
    // The same from `copy`, the source scaled once to the pixels the destination covers, made
    // when it is missing or of another size (a change of the window's size): a big picture drawn
    // at a steady size (the town's) costs a copy of its pixels in each frame, not a scaling; one
    // without an alpha channel, drawn whole, is drawn without blending. Where no copy pays (see
    // DrawContext::drawTextureScaledOnce) the picture itself is drawn.
    void drawImageScaledOnce(const TexturePtr& texture, const Rect& source, const Rect& destination, float alpha,
                             TexturePtr& copy);
    // The same, keeping only what lies inside the rounded rectangle `clip` (view points, corners
    // of `radius` points): thumbnails and item pictures clipped to their corner radius.
    void drawImageRounded(const TexturePtr& texture, const Rect& source, const Rect& destination, const Rect& clip,
                          float radius, float alpha = 1, std::optional<Color3B> tint = std::nullopt);

    // Draws UTF-8 text with its first line's top at `topLeft.y`. With a wrap width above 0 the
    // text breaks at words to that width and each line is aligned inside [x, x + wrapWidth];
    // without, explicit line breaks still apply and alignment is inside the widest line.
    // Returns the size the text took, equal to measureText's answer.
    Size drawText(std::string_view utf8, const Font& font, Color4B colour, Point topLeft,
                  float wrapWidth = 0, TextAlign align = TextAlign::Left);
    Size measureText(std::string_view utf8, const Font& font, float wrapWidth = 0);
    float lineHeight(const Font& font);

    // Clipping rectangles nest: each push intersects with the one in force.
    void pushClip(const Rect& rect);
    void popClip();

    // The platform's text input (keyboard and input-method events reach the overlay's
    // textInput / textEditing); `caret` is where the composition window may show.
    void startTextInput(const Rect& caret = {});
    void stopTextInput();

    detail::Renderer& renderer() { return *renderer_; }

private:
    detail::Renderer* renderer_;

public:
    // The rest of this class's interface, which the game does not use.
    void strokeRect(const Rect& rect, Color4B colour, float lineWidth = 1);

    // Draws the source rectangle (image pixels; empty = the whole image) into the destination
    // rectangle (view points). A missing image draws the placeholder. `tint` multiplies the
    // colours, `alpha` (0..1) the opacity.
    void drawImage(const std::string& imageName, const Rect& source, const Rect& destination,
                   float alpha = 1, std::optional<Color3B> tint = std::nullopt);
    // Pixel size of an image (0 x 0 when missing) and its size in points (half of it).
    Size imagePixelSize(const std::string& imageName);
    Size imagePointSize(const std::string& imageName);
    bool isTextInputActive() const;
};

}  // namespace tavix::platform
