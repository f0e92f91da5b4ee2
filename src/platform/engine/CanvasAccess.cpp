#include "platform/engine/CanvasAccess.h"

#include "platform/engine/RenderImpl.h"

#include <algorithm>

namespace tavix::platform {

Canvas* currentCanvas() {
    auto* renderer = detail::currentRenderer();
    return renderer && renderer->isOpen() ? &renderer->canvas() : nullptr;
}

void fillQuad(Canvas& canvas, const Point corners[4], Color4B c) {
    auto& r = canvas.renderer();
    SDL_FPoint px[4] = {r.viewToPixels(corners[3]), r.viewToPixels(corners[2]), r.viewToPixels(corners[1]),
                        r.viewToPixels(corners[0])};
    r.drawQuad(nullptr, {0, 0, 0, 0}, px, {c.r, c.g, c.b, c.a}, detail::Blend::Normal);
}

void drawImageQuad(Canvas& canvas, const TexturePtr& texture, const Rect& source, const Point corners[4],
                   float alpha, std::optional<Color3B> tint) {
    if (!texture) return;
    auto& r = canvas.renderer();
    auto& data = texture->data();
    SDL_FRect uv = source.empty() ? SDL_FRect{0, 0, float(data.width), float(data.height)}
                                  : SDL_FRect{source.minX(), source.minY(), source.size.width, source.size.height};
    SDL_FPoint px[4] = {r.viewToPixels(corners[3]), r.viewToPixels(corners[2]), r.viewToPixels(corners[1]),
                        r.viewToPixels(corners[0])};
    Color3B t = tint.value_or(Color3B{});
    auto a = Uint8(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    r.drawQuad(&data, uv, px, {t.r, t.g, t.b, a}, detail::Blend::Normal);
}

}  // namespace tavix::platform
