/*
 * Moves rectangular blocks of pixels between a picture stored row by row and buffers stored column
 * by column. Block reads take a pixel-by-pixel path, which yields 0 outside the picture, or a
 * banded path when the block lies wholly inside. Block writes clip to the picture, mark the
 * rectangle they touched and then apply it.
 */
#include "physics/Bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tavix {

namespace {

// A block 20 rows high goes through in bands of 8, 8 and 4 rows, so each run down a column strides
// over at most eight picture rows.
constexpr int kBand = 8;  // rows moved together between a picture and a block buffer

// Goes through memcpy, so the address needs no alignment. The swap on big-endian hosts keeps red
// in the low bits: bytes 1, 2, 3, 4 give 0x04030201 on either kind of machine.
std::uint32_t readPacked(const std::uint8_t* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    if constexpr (std::endian::native == std::endian::big) {
        value = __builtin_bswap32(value);
    }
    return value;
}

void writePacked(std::uint8_t* bytes, std::uint32_t value) {
    if constexpr (std::endian::native == std::endian::big) {
        value = __builtin_bswap32(value);
    }
    std::memcpy(bytes, &value, 4);
}

}  // namespace

std::uint32_t Bitmap::getColorOfImage(const MutablePicture* image, int x, int y) {
    if (image == nullptr || !image->contains(x, y)) {
        return 0;
    }
    return image->pixel(x, y);
}

void Bitmap::getColorsOfImage(const MutablePicture* image, int startX, int startY, int width,
                              int height, std::uint32_t* buffer) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // Two opposite corners are enough to prove a rectangle inside. A null picture fails the test
    // too, so its buffer is filled with 0 rather than left untouched.
    const bool whollyInside = image != nullptr && image->contains(startX, startY) &&
                              image->contains(startX + width - 1, startY + height - 1);
    if (!whollyInside) {
        for (int column = 0; column < width; ++column) {
            for (int row = 0; row < height; ++row) {
                buffer[column * height + row] = getColorOfImage(image, startX + column, startY + row);
            }
        }
        return;
    }
    // Bands of a few rows: the picture is read along its rows and each column of the buffer
    // is written a short run at a time.
    const std::size_t stride = static_cast<std::size_t>(image->width()) * 4;
    const std::uint8_t* origin = image->bytes() + static_cast<std::size_t>(startY) * stride +
                                 static_cast<std::size_t>(startX) * 4;
    for (int band = 0; band < height; band += kBand) {
        const int rows = std::min(kBand, height - band);
        for (int column = 0; column < width; ++column) {
            const std::uint8_t* in = origin + static_cast<std::size_t>(band) * stride +
                                     static_cast<std::size_t>(column) * 4;
            // With a block height of 20, column 3 of the band starting at row 8 begins at index 3
            // * 20 + 8 = 68.
            std::uint32_t* out = buffer + column * height + band;
            for (int row = 0; row < rows; ++row, in += stride) {
                out[row] = readPacked(in);
            }
        }
    }
}

void Bitmap::setColorsForImage(MutablePicture* image, int startX, int startY,
                               const std::uint32_t* buffer, int width, int height) {
    if (image == nullptr) {
        return;
    }
    // Only the part of the block that lies on the picture is written.
    const int left = std::max(startX, 0);
    const int top = std::max(startY, 0);
    const int right = std::min(startX + width, image->width());
    const int bottom = std::min(startY + height, image->height());
    if (right > left && bottom > top) {
        const std::size_t stride = static_cast<std::size_t>(image->width()) * 4;
        for (int band = top; band < bottom; band += kBand) {
            const int rows = std::min(kBand, bottom - band);
            for (int x = left; x < right; ++x) {
                // The index uses the block's full height, not the clipped one, because clipping
                // doesn't change the buffer's layout. With startX = -2 and height 10, picture
                // column 0 reads from index 20 on, past the two columns cut off.
                const std::uint32_t* in = buffer + (x - startX) * height + (band - startY);
                std::uint8_t* out = image->mutableBytes() + static_cast<std::size_t>(band) * stride +
                                    static_cast<std::size_t>(x) * 4;
                for (int row = 0; row < rows; ++row, out += stride) {
                    writePacked(out, in[row]);
                }
            }
        }
        // Has to come before apply, which hands the marked rectangle to the uploader and then
        // empties it; writes through mutableBytes mark nothing themselves.
        image->markChanged({left, top, right - left, bottom - top});
    }
    // Runs even when the block misses the picture entirely, so the apply count rises on each call
    // with a picture.
    image->apply();
}

// The part of this class's interface that only the tests use.

int Bitmap::getRedColorOfImage(const MutablePicture* image, int x, int y) {
    return static_cast<int>(getColorOfImage(image, x, y) & 0xff);
}

void Bitmap::setColorForImage(MutablePicture* image, int x, int y, std::uint32_t color) {
    if (image == nullptr || !image->contains(x, y)) {
        return;
    }
    image->setPixel(x, y, color);
}

}  // namespace tavix
