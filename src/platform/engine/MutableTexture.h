#pragma once
// A texture whose RGBA pixels live in memory: read and write a pixel at a column and row
// (row 0 is the picture's top row), then upload the changed pixels. Pixels work without a
// window (the terrain reads them in tests); the texture is made on the first upload.

#include "platform/engine/Geometry.h"
#include "platform/engine/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform {

class MutableTexture {
public:
    using Ptr = std::shared_ptr<MutableTexture>;
    static Ptr create(int width, int height);              // fully transparent
    static Ptr createFromImage(const std::string& image);  // null when the image cannot be read
    // The pixels of the picture file read for a place off the main thread (as
    // TextureCache::addImageAsync reads one), handed to `done` on the main thread while `owner`
    // lives; null when it cannot be read. Counted by TextureCache::readsInFlight until then.
    static void readImageAsync(const std::string& image, PicturePlace place, LifeGuard owner,
                               std::function<void(Ptr)> done);
    MutableTexture(int width, int height);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    std::uint8_t* data() { return pixels_.data(); }  // rows top first, 4 bytes a pixel (R, G, B, A)

    void upload();                // sends the pixels to the texture (made on first use)
    // Sends only the rectangle of pixels (column x, row y from the top, w x h), clipped to the
    // picture; the whole picture when nothing was uploaded yet.
    void upload(int x, int y, int w, int h);
    TexturePtr texture();         // uploads first when nothing was uploaded yet; null without a window

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    TexturePtr texture_;

public:
    // The part of this class's interface that only the tests use.
    // Outside the picture a read gives (0, 0, 0, 0) and a write does nothing.
    Color4B pixelAt(int x, int y) const;
    void setPixelAt(int x, int y, Color4B colour);

    // The rest of this class's interface, which the game does not use.
    const std::uint8_t* data() const { return pixels_.data(); }
};

}  // namespace tavix::platform
