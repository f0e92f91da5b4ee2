/*
 * Draws nodes into a target texture by making it the renderer's current target for a while.
 * begin() pushes the target and end() pops it, with active_ recording that this object's push is
 * outstanding; visitNode() draws only between the two. Clearing and saving to a file open such a
 * pass themselves when none is open. The object's own sprite shares the texture, so it shows
 * whatever was drawn last.
 */
#include "platform/engine/RenderTexture.h"

#include "platform/engine/RenderImpl.h"

#include <SDL_image.h>

#include <cstring>

namespace tavix::platform {

// The sprite becomes a child only here, so an object built by the constructor alone has no child
// showing its texture.
RenderTexture::Ptr RenderTexture::create(int width, int height) {
    auto rt = std::make_shared<RenderTexture>(width, height);
    rt->addChild(rt->sprite_);
    return rt;
}

RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
    auto* r = detail::currentRenderer();
    texture_ = std::make_shared<Texture>(r ? r->makeTexture(width, height, SDL_TEXTUREACCESS_TARGET) : nullptr,
                                         "render texture");
    sprite_ = Sprite::createWithTexture(texture_);
    sprite_->setFlipY(true);
    setContentSize({float(width), float(height)});
    // SDL leaves a new target texture's pixels undefined, so they are made transparent before
    // anything shows them.
    clear({0, 0, 0, 0});
}

void RenderTexture::begin() {
    auto* r = detail::currentRenderer();
    // A second begin() pushes nothing, so passes don't nest and the first end() closes the pass.
    if (!r || !texture_->data().texture || active_) return;
    detail::Renderer::Target t;
    t.texture = texture_->data().texture;
    t.scale = 1;
    t.pointsWide = float(width_);
    t.pointsHigh = float(height_);
    t.bottomUp = true;
    r->pushTarget(t);
    active_ = true;
}

void RenderTexture::beginWithClear(Color4B colour) {
    begin();
    // When begin() could not push the target, clearing would wipe whichever target is current
    // instead.
    if (!active_) return;
    auto* r = detail::currentRenderer();
    SDL_SetRenderDrawBlendMode(r->sdl(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r->sdl(), colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(r->sdl());
}

void RenderTexture::visitNode(Node& node) {
    auto* r = detail::currentRenderer();
    if (!active_ || !r) return;
    node.visit(*r, AffineTransform{}, 1.0f);
}

void RenderTexture::end() {
    if (!active_) return;
    active_ = false;
    if (auto* r = detail::currentRenderer()) r->popTarget();
}

void RenderTexture::clear(Color4B colour) {
    // A pass the caller opened stays open after the clear.
    bool wasActive = active_;
    if (!wasActive) beginWithClear(colour);
    else {
        auto* r = detail::currentRenderer();
        SDL_SetRenderDrawBlendMode(r->sdl(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r->sdl(), colour.r, colour.g, colour.b, colour.a);
        SDL_RenderClear(r->sdl());
    }
    if (!wasActive) end();
}

// The part of this class's interface that only the tests use.

bool RenderTexture::saveToFile(const std::string& pngPath) {
    auto* r = detail::currentRenderer();
    if (!r || !texture_->data().texture) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    begin();
    // SDL reads from the current target, so this must come before end().
    bool ok = SDL_RenderReadPixels(r->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    end();
    if (ok) {
        // Stored bottom row first: the file shows the picture upright.
        SDL_Surface* upright = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        // With a height of 3, row 0 of the file comes from stored row 2. Rows are copied singly
        // because a pitch may exceed width * 4 bytes.
        for (int y = 0; y < height_; ++y)
            std::memcpy(static_cast<Uint8*>(upright->pixels) + y * upright->pitch,
                        static_cast<Uint8*>(s->pixels) + (height_ - 1 - y) * s->pitch, std::size_t(width_) * 4);
        ok = IMG_SavePNG(upright, pngPath.c_str()) == 0;
        SDL_FreeSurface(upright);
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace tavix::platform
