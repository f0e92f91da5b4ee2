/*
 * Draws through a canvas's renderer what Canvas has no call for: filled or textured quads with
 * free corners, and pictures made offscreen and drawn back as a mesh of triangles. A picture
 * starts in beginOffscreen, which pushes a render target that endOffscreen must pop; drawing
 * between the two lands in the picture, which drawImageMesh then bends through the caller's map.
 * Picture size and texture coordinates both rest on the renderer's screenScale, so the two steps
 * must see the same scale.
 */
#include "platform/engine/CanvasAccess.h"

#include "platform/engine/RenderImpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavix::platform {

Canvas* currentCanvas() {
    auto* renderer = detail::currentRenderer();
    return renderer && renderer->isOpen() ? &renderer->canvas() : nullptr;
}

void fillQuad(Canvas& canvas, const Point corners[4], Color4B c) {
    auto& r = canvas.renderer();
    // The corners go over in reverse, bottom-left first and top-left last. drawImageQuad keeps the
    // same order; without the reversal there its picture would come out upside down.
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
    // Adding 0.5 rounds to the nearest step: an alpha of 0.5 gives 127.5 + 0.5 = 128.
    auto a = Uint8(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    r.drawQuad(&data, uv, px, {t.r, t.g, t.b, a}, detail::Blend::Normal);
}

namespace {

SDL_Point offscreenPixels(const detail::Renderer& r, Size size) {
    const float scale = r.screenScale();
    // Rounding up keeps a fractional edge inside the picture: 33.3 points at scale 1.5 are 49.95
    // pixels, so 50 are made.
    return {std::max(1, int(std::ceil(size.width * scale))), std::max(1, int(std::ceil(size.height * scale)))};
}

}  // namespace

bool beginOffscreen(Canvas& canvas, Size size, TexturePtr& picture) {
    auto& r = canvas.renderer();
    if (!r.isOpen() || size.width <= 0 || size.height <= 0) return false;
    const SDL_Point px = offscreenPixels(r, size);
    if (!picture || !picture->data().texture || picture->pixelWidth() != px.x || picture->pixelHeight() != px.y) {
        auto data = r.makeTexture(px.x, px.y, SDL_TEXTUREACCESS_TARGET);
        // Leaving here changes neither `picture` nor the target stack, so a caller that gets false
        // must not call endOffscreen.
        if (!data) return false;
        picture = std::make_shared<Texture>(std::move(data), "offscreen view");
    }
    detail::Renderer::Target target;
    target.texture = picture->data().texture;
    target.scale = r.screenScale();
    target.pointsWide = size.width;
    target.pointsHigh = size.height;
    r.pushTarget(target);
    // A reused picture still holds its last drawing. The clear has to follow pushTarget, since SDL
    // clears whichever target is current.
    SDL_SetRenderDrawBlendMode(r.sdl(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r.sdl(), 0, 0, 0, 0);
    SDL_RenderClear(r.sdl());
    return true;
}

void endOffscreen(Canvas& canvas) { canvas.renderer().popTarget(); }

bool drawsToScreen(Canvas& canvas) { return canvas.renderer().drawsToScreen(); }

void drawImageMesh(Canvas& canvas, const TexturePtr& picture, Size size, const std::function<Point(Point)>& map,
                   float alpha, int columns, int rows) {
    if (!picture || !picture->data().texture || size.width <= 0 || size.height <= 0) return;
    auto& r = canvas.renderer();
    const auto a = Uint8(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    if (a == 0) return;
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    // The picture's used part: its pixel size may round up past the points' size.
    const float usedU = size.width * r.screenScale() / float(picture->pixelWidth());
    // For 33.3 points at scale 1.5 in a 50 pixel picture this is 49.95 / 50 = 0.999, which leaves
    // out the unused sliver at the edge.
    const float usedV = size.height * r.screenScale() / float(picture->pixelHeight());
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(std::size_t(columns + 1) * std::size_t(rows + 1));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            const float fu = float(i) / float(columns), fv = float(j) / float(rows);
            SDL_Vertex v{};
            v.position = r.viewToPixels(map({size.width * fu, size.height * fv}));
            v.color = {255, 255, 255, a};
            v.tex_coord = {fu * usedU, fv * usedV};
            vertices.push_back(v);
        }
    std::vector<int> indices;
    indices.reserve(std::size_t(columns) * std::size_t(rows) * 6);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const int topLeft = j * (columns + 1) + i, bottomLeft = topLeft + columns + 1;
            // Cells share their corner vertices, stored row by row. With 2 columns a row has 3
            // vertices, so the first cell has topLeft 0 and bottomLeft 3 and gives the triangles
            // 0, 1, 4 and 0, 4, 3.
            for (int k : {topLeft, topLeft + 1, bottomLeft + 1, topLeft, bottomLeft + 1, bottomLeft}) indices.push_back(k);
        }
    SDL_SetTextureBlendMode(picture->data().texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r.sdl(), picture->data().texture, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
}

}  // namespace tavix::platform
