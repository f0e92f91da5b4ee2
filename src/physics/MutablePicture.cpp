/*
 * Holds a picture's pixels in memory and tracks which part has changed. Changes merge into one
 * bounding rectangle, which apply passes to the uploader, if there is one, and then resets.
 */
#include "physics/MutablePicture.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace tavix {

// Negative sides become 0. The byte count uses the clamped members, which are declared ahead of
// bytes_ and so are initialized first.
MutablePicture::MutablePicture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      bytes_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

MutablePicture::MutablePicture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), bytes_(std::move(rgba)) {
    // A short buffer is padded with clear pixels rather than read past its end.
    bytes_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

// The caller must check the bounds first; the assert vanishes in builds with NDEBUG.
std::uint32_t MutablePicture::pixel(int x, int y) const {
    assert(contains(x, y));
    std::uint32_t value;
    std::memcpy(&value, bytes_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4, 4);
    if constexpr (std::endian::native == std::endian::big) {
        value = __builtin_bswap32(value);
    }
    return value;
}

void MutablePicture::markChanged(const PixelRect& rect) {
    if (rect.empty()) {
        return;
    }
    if (changed_.empty()) {
        changed_ = rect;
        return;
    }
    // The union is a bounding box and may take in untouched pixels: {0, 0, 10, 10} with {20, 5, 4,
    // 4} gives {0, 0, 24, 10}.
    const int left = std::min(changed_.x, rect.x);
    const int top = std::min(changed_.y, rect.y);
    const int right = std::max(changed_.x + changed_.width, rect.x + rect.width);
    const int bottom = std::max(changed_.y + changed_.height, rect.y + rect.height);
    changed_ = {left, top, right - left, bottom - top};
}

void MutablePicture::apply() {
    ++applyCount_;
    if (uploader_) {
        uploader_(*this, changed_);
    }
    // Emptied after the upload, because the uploader receives a reference to this same rectangle.
    changed_ = {};
}

// The part of this class's interface that only the tests use.

void MutablePicture::setPixel(int x, int y, std::uint32_t packed) {
    assert(contains(x, y));
    std::uint8_t* out = bytes_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    // Storing byte by byte gives red, green, blue, alpha order on any host, with no swap.
    out[0] = static_cast<std::uint8_t>(packed);
    out[1] = static_cast<std::uint8_t>(packed >> 8);
    out[2] = static_cast<std::uint8_t>(packed >> 16);
    out[3] = static_cast<std::uint8_t>(packed >> 24);
    markChanged({x, y, 1, 1});
}

}  // namespace tavix
