/*
 * Turns drawing calls in view coordinates into pixel work for the renderer that the canvas holds
 * by pointer. Shapes and images take one path: their corner points go through viewToPixels, and
 * the resulting pixel corners are handed over with a colour and, for images, a source rectangle in
 * texture pixels. Text, clipping and text input are passed on to the same renderer, which does the
 * layout and keeps the state. The image calls that take a texture draw nothing when it is null.
 */
#include "platform/engine/Canvas.h"

#include "platform/engine/RenderImpl.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavix::platform {

using detail::Blend;

// Converts both corners and takes the size as their difference, so rectangles that meet at the
// same view coordinate also meet at the same pixel coordinate.
void Canvas::fillRect(const Rect& rect, Color4B c) {
    auto& r = *renderer_;
    SDL_FPoint a = r.viewToPixels(rect.origin);
    SDL_FPoint b = r.viewToPixels({rect.maxX(), rect.maxY()});
    r.fillPixelRect({a.x, a.y, b.x - a.x, b.y - a.y}, {c.r, c.g, c.b, c.a});
}

void Canvas::line(Point from, Point to, Color4B c, float w) {
    auto& r = *renderer_;
    Point d = to - from;
    float len = d.length();
    // A line of no length has no direction, and the division by len below needs a positive value.
    if (len <= 0) return;
    // The normal, scaled to half the line's width. From (0,0) to (10,0) with w = 2 it is (0,1), so
    // the quad spans y from -1 to 1 and its ends stop exactly at the two points.
    Point n{-d.y / len * w / 2, d.x / len * w / 2};
    SDL_FPoint corners[4] = {r.viewToPixels(from - n), r.viewToPixels(to - n), r.viewToPixels(to + n),
                             r.viewToPixels(from + n)};
    r.drawQuad(nullptr, {0, 0, 0, 0}, corners, {c.r, c.g, c.b, c.a}, Blend::Normal);
}

namespace {

// The source rectangle of a texture's pixels (empty: the whole texture).
SDL_FRect sourcePixels(const detail::TextureData& data, const Rect& source) {
    return source.empty() ? SDL_FRect{0, 0, float(data.width), float(data.height)}
                          : SDL_FRect{source.minX(), source.minY(), source.size.width, source.size.height};
}

// A view rectangle's corners in pixels: bottom-left, bottom-right, top-right, top-left.
std::array<SDL_FPoint, 4> viewCorners(const detail::Renderer& r, const Rect& dst) {
    return {r.viewToPixels({dst.minX(), dst.maxY()}), r.viewToPixels({dst.maxX(), dst.maxY()}),
            r.viewToPixels({dst.maxX(), dst.minY()}), r.viewToPixels({dst.minX(), dst.minY()})};
}

// Clamps before converting, since a float outside the byte's range has no defined conversion.
// Adding 0.5 rounds to nearest: alpha 0.5 gives 128, and 1 gives 255.
SDL_Color tinted(float alpha, std::optional<Color3B> tint) {
    const Color3B t = tint.value_or(Color3B{});
    return {t.r, t.g, t.b, Uint8(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f)};
}

}  // namespace

void Canvas::drawImage(const TexturePtr& texture, const Rect& source, const Rect& dst, float alpha,
                       std::optional<Color3B> tint) {
    if (!texture) return;
    auto& r = *renderer_;
    auto& data = texture->data();
    const auto corners = viewCorners(r, dst);
    r.drawQuad(&data, sourcePixels(data, source), corners.data(), tinted(alpha, tint), Blend::Normal);
}

void Canvas::drawImageScaledOnce(const TexturePtr& texture, const Rect& source, const Rect& dst, float alpha,
                                 TexturePtr& copy) {
    if (!texture) return;
    auto& r = *renderer_;
    // A picture without an alpha channel shown whole replaces what lies under it: a plain copy
    // of its pixels, not a blend.
    const Blend blend = alpha >= 1 && !texture->hasAlpha() ? Blend::None : Blend::Normal;
    r.drawScaledOnce(*texture, sourcePixels(texture->data(), source), viewCorners(r, dst), tinted(alpha, std::nullopt),
                     blend, false, false, copy);
}

void Canvas::drawImageRounded(const TexturePtr& texture, const Rect& source, const Rect& dst, const Rect& clip,
                              float radius, float alpha, std::optional<Color3B> tint) {
    if (!texture) return;
    auto& r = *renderer_;
    auto& data = texture->data();
    const SDL_FRect uv = source.empty() ? SDL_FRect{0, 0, float(data.width), float(data.height)}
                                        : SDL_FRect{source.minX(), source.minY(), source.size.width, source.size.height};
    // The copy is made at the destination's pixel size, so its mask lines up with the screen.
    const SDL_FPoint a = r.viewToPixels(dst.origin);
    const SDL_FPoint b = r.viewToPixels({dst.maxX(), dst.maxY()});
    // The copy needs whole pixels, so a width of 10.4 becomes 10. Anything under half a pixel
    // rounds to 0 and is not drawn.
    const int w = int(std::lround(b.x - a.x)), h = int(std::lround(b.y - a.y));
    if (w <= 0 || h <= 0) return;
    const SDL_FPoint c0 = r.viewToPixels(clip.origin);
    const SDL_FPoint c1 = r.viewToPixels({clip.maxX(), clip.maxY()});
    // Pixels per view unit, taken from the width alone: 200 pixels across 100 units gives 2, so a
    // radius of 8 becomes 16.
    const float scale = (b.x - a.x) / std::max(dst.size.width, 1e-6f);
    // The clip relative to the copy's own top-left corner: a clip starting at pixel 110 in a
    // destination starting at 100 begins at 10.
    const SDL_FRect inside{c0.x - a.x, c0.y - a.y, c1.x - c0.x, c1.y - c0.y};
    detail::TextureData* copy = r.roundedCopy(texture, uv, w, h, inside, radius * scale);
    if (!copy) return;
    // Same corner order as viewCorners. These stay unrounded, so the quad can differ from the
    // copy's size by up to half a pixel.
    const SDL_FPoint corners[4] = {{a.x, b.y}, {b.x, b.y}, {b.x, a.y}, {a.x, a.y}};
    const Color3B t = tint.value_or(Color3B{});
    const auto alphaByte = Uint8(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    r.drawQuad(copy, {0, 0, float(w), float(h)}, corners, {t.r, t.g, t.b, alphaByte}, Blend::Normal);
}

Size Canvas::drawText(std::string_view utf8, const Font& font, Color4B colour, Point topLeft, float wrapWidth,
                      TextAlign align) {
    Size size;
    renderer_->drawTextInView(utf8, font, colour, topLeft, wrapWidth, align, &size);
    return size;
}

Size Canvas::measureText(std::string_view utf8, const Font& font, float wrapWidth) {
    // Uses the renderer's current screen scale, as lineHeight does, and draws nothing.
    return renderer_->layoutText(utf8, font, wrapWidth, renderer_->screenScale()).size;
}

float Canvas::lineHeight(const Font& font) {
    return renderer_->layoutText("", font, 0, renderer_->screenScale()).lineHeight;
}

void Canvas::pushClip(const Rect& rect) { renderer_->pushClip(rect); }
void Canvas::popClip() { renderer_->popClip(); }
void Canvas::startTextInput(const Rect& caret) { renderer_->startTextInput(caret); }
void Canvas::stopTextInput() { renderer_->stopTextInput(); }

// The rest of this class's interface, which the game does not use.

void Canvas::strokeRect(const Rect& rect, Color4B c, float w) {
    // The border lies inside the rectangle. The side strips start below the top one and are 2 * w
    // shorter, so no corner is painted twice: for a height of 50 and w = 2 they are 46 high.
    fillRect({rect.minX(), rect.minY(), rect.size.width, w}, c);
    fillRect({rect.minX(), rect.maxY() - w, rect.size.width, w}, c);
    fillRect({rect.minX(), rect.minY() + w, w, rect.size.height - 2 * w}, c);
    fillRect({rect.maxX() - w, rect.minY() + w, w, rect.size.height - 2 * w}, c);
}

void Canvas::drawImage(const std::string& imageName, const Rect& source, const Rect& destination, float alpha,
                       std::optional<Color3B> tint) {
    drawImage(TextureCache::addImage(imageName), source, destination, alpha, tint);
}

Size Canvas::imagePixelSize(const std::string& imageName) {
    auto texture = TextureCache::tryAddImage(imageName);
    // A picture that gives no texture measures as an empty size, which imagePointSize then halves
    // like any other.
    return texture ? texture->contentSize() : Size{};
}

Size Canvas::imagePointSize(const std::string& imageName) {
    Size s = imagePixelSize(imageName);
    // Counts two pixels to a point, whatever the screen's scale: 200 by 100 pixels gives 100 by
    // 50.
    return {s.width / 2, s.height / 2};
}

bool Canvas::isTextInputActive() const { return renderer_->textInputActive(); }

}  // namespace tavix::platform
