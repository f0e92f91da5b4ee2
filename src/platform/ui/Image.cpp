#include "platform/ui/Image.h"

#include "platform/engine/CanvasAccess.h"

namespace tavix::platform::ui {

Image Image::fromTexture(TexturePtr texture, float pixelsPerPoint) {
    Image image;
    image.texture_ = std::move(texture);
    image.triedLoading_ = true;
    image.pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
    return image;
}

TexturePtr Image::texture() const {
    // Textures live on the renderer: nothing can load before one is open.
    if (!texture_ && !triedLoading_ && !name_.empty() && currentCanvas()) {
        texture_ = TextureCache::tryAddImage(name_);
        triedLoading_ = true;
    }
    return texture_;
}

Size Image::size() const {
    if (!source_.empty()) return {source_.size.width / pixelsPerPoint_, source_.size.height / pixelsPerPoint_};
    auto t = texture();
    if (!t) return {};
    return {t->pixelWidth() / pixelsPerPoint_, t->pixelHeight() / pixelsPerPoint_};
}

Image Image::withSource(const Rect& pixels) const {
    Image image = *this;
    image.source_ = pixels;
    return image;
}

// The part of this class's interface that only the tests use.

Image Image::named(std::string name) {
    Image image;
    image.name_ = std::move(name);
    return image;
}

}  // namespace tavix::platform::ui
