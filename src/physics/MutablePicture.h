#pragma once
// A picture whose pixels are read and written in memory and then uploaded ("applied"): the
// terrain picture and the crater pictures. Four bytes per pixel (red, green, blue, alpha),
// row 0 at the top. Uploading goes through an uploader set by whoever shows the picture
// (the map unit hands it to the engine's mutable texture); without one, apply only counts.

#include <cstdint>
#include <functional>
#include <vector>

namespace tavix {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // columns and rows, row 0 at the top
    bool empty() const { return width <= 0 || height <= 0; }
};

class MutablePicture {
public:
    using Uploader = std::function<void(const MutablePicture&, const PixelRect& changed)>;

    MutablePicture(int width, int height);                               // all pixels 0
    MutablePicture(int width, int height, std::vector<std::uint8_t> rgba);  // rgba: w x h x 4 bytes

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // The four bytes of the pixel at (x, y) packed: red in bits 0-7 ... alpha in bits 24-31.
    std::uint32_t pixel(int x, int y) const;
    void markChanged(const PixelRect& rect);

    const std::uint8_t* bytes() const { return bytes_.data(); }
    std::uint8_t* mutableBytes() { return bytes_.data(); }

    void setUploader(Uploader uploader) { uploader_ = std::move(uploader); }
    void apply();                                         // uploads what changed since the last apply

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
    Uploader uploader_;
    PixelRect changed_;
    int applyCount_ = 0;

public:
    // The part of this class's interface that only the tests use.
    void setPixel(int x, int y, std::uint32_t packed);   // marks the pixel changed
    int applyCount() const { return applyCount_; }        // how many uploads ran

    // The rest of this class's interface, which the game does not use.
    PixelRect changedRect() const { return changed_; }    // what the next apply uploads
};

}  // namespace tavix
