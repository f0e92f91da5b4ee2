/*
 * Keeps a picture as RGBA bytes in memory and copies them, whole or by rectangle, into a streaming
 * texture. Changing the bytes does not change the texture until an upload. Both ways of reading a
 * file end in pixelsOf, which brings the decoded surface to one byte order with tightly packed
 * rows.
 */
#include "platform/engine/MutableTexture.h"

#include "platform/engine/RenderImpl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/OffMain.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace tavix::platform {

// Negative sizes become 0. The members are declared in this order, so the clamped sizes are ready
// when pixels_ is sized.
MutableTexture::MutableTexture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::size_t(width_) * height_ * 4, 0) {}

MutableTexture::Ptr MutableTexture::create(int width, int height) {
    return std::make_shared<MutableTexture>(width, height);
}

namespace {

// The pixels of a decoded picture; null without one.
MutableTexture::Ptr pixelsOf(SDL_Surface* loaded) {
    // The caller keeps ownership of the loaded surface; only the converted copy is freed here.
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    auto t = MutableTexture::create(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because a surface's pitch may be larger than its width times
    // 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(t->data() + std::size_t(y) * std::size_t(t->pixelWidth()) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch, std::size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

}  // namespace

MutableTexture::Ptr MutableTexture::createFromImage(const std::string& image) {
    auto path = ResourcePaths::resolve(image);
    if (path.empty()) return nullptr;
    SDL_Surface* loaded = detail::loadPicture(path.string());
    auto pixels = pixelsOf(loaded);
    if (loaded) SDL_FreeSurface(loaded);
    return pixels;
}

void MutableTexture::readImageAsync(const std::string& image, PicturePlace place, LifeGuard owner,
                                    std::function<void(Ptr)> done) {
    const std::string path = ResourcePaths::resolve(image).string();  // search paths are main-thread state
    // The reading step works on its own copies of path and place. underWay is captured only for
    // its lifetime, which ends with the callback that holds it.
    OffMain::run(
        "Reading the picture " + escapeLogText(image), std::move(owner),
        [path, place] { return pixelsOf(detail::loadPictureOffMain(path, place).get()); },
        [done = std::move(done), underWay = detail::pictureReadUnderWay()](Ptr pixels) {
            if (done) done(std::move(pixels));
        });
}

void MutableTexture::upload() {
    auto* r = detail::currentRenderer();
    if (!r || width_ == 0 || height_ == 0) return;
    // The texture object can outlast its SDL texture. A new object is then made, so a TexturePtr
    // handed out earlier still refers to the old one.
    if (!texture_ || !texture_->data().texture) {
        auto data = r->makeTexture(width_, height_, SDL_TEXTUREACCESS_STREAMING);
        if (!data) return;
        texture_ = std::make_shared<Texture>(std::move(data), "mutable");
    }
    SDL_UpdateTexture(texture_->data().texture, nullptr, pixels_.data(), width_ * 4);
}

void MutableTexture::upload(int x, int y, int w, int h) {
    if (!texture_ || !texture_->data().texture) {
        upload();
        return;
    }
    // In a 64 x 64 picture, a request for x -4, y 60, 10 x 10 is clipped to columns 0 to 5 and
    // rows 60 to 63, a 6 x 4 rectangle.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    // The pointer starts at the rectangle's first pixel, but the pitch is a whole picture row, so
    // that SDL steps to the same column in the next row.
    SDL_UpdateTexture(texture_->data().texture, &r, pixels_.data() + (std::size_t(y0) * width_ + x0) * 4, width_ * 4);
}

TexturePtr MutableTexture::texture() {
    // Only a missing texture triggers an upload here; pixels changed later need their own upload
    // call.
    if (!texture_) upload();
    return texture_;
}

// The part of this class's interface that only the tests use.

Color4B MutableTexture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = pixels_.data() + (std::size_t(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Writes to memory only, so an upload must follow before the change can be seen.
void MutableTexture::setPixelAt(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = pixels_.data() + (std::size_t(y) * width_ + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

}  // namespace tavix::platform
