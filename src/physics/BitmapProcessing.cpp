/*
 * Paints one picture over another while a mask lowers the target's alpha. blendBitmap clips the
 * source to the destination and cuts the overlap into tiles; blend loads each tile's three blocks
 * into shared scratch buffers, combines them pixel by pixel and writes the result back. A separate
 * routine turns picture bytes into collision bits.
 */
#include "physics/BitmapProcessing.h"

#include "physics/BitVector.h"
#include "physics/Bitmap.h"

#include <algorithm>
#include <array>

namespace tavix {

namespace {

// 128 * 128 = 16384 pixels, the capacity of each scratch buffer.
constexpr int kTilePixels = BitmapProcessing::kTileSize * BitmapProcessing::kTileSize;

struct ScratchBuffers {
    std::array<std::uint32_t, kTilePixels> source;
    std::array<std::uint32_t, kTilePixels> mask;
    std::array<std::uint32_t, kTilePixels> destination;
};

// Built on the first call and reused afterwards. Old contents do no harm, because blend fills
// every entry it will read, even where a picture is absent.
ScratchBuffers& scratch() {
    static ScratchBuffers buffers;
    return buffers;
}

}  // namespace

void BitmapProcessing::blendBitmap(const MutablePicture* source, MutablePicture* destination,
                                   const MutablePicture* alpha, int x, int y) {
    if (source == nullptr || destination == nullptr) {
        return;
    }
    const int sourceWidth = source->width();
    const int sourceHeight = source->height();
    const int destinationWidth = destination->width();
    const int destinationHeight = destination->height();
    // Rejects pictures wholly outside. One that merely touches an edge, such as x ==
    // destinationWidth, passes here and is caught below by its zero overlap.
    if (x + sourceWidth < 0 || x > destinationWidth || y + sourceHeight < 0 || y > destinationHeight) {
        return;
    }
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + sourceWidth, destinationWidth);
    const int y1 = std::min(y + sourceHeight, destinationHeight);
    if (x1 - x0 <= 0 || y1 - y0 <= 0) {
        return;
    }
    // The source columns and rows cut off at the left and top. With x = -30, painting starts at
    // source column 30 and destination column 0.
    const int sourceX = std::max(-x, 0);
    const int sourceY = std::max(-y, 0);
    // An overlap 300 pixels wide gives strips at 0, 128 and 256, with widths 128, 128 and 44.
    for (int strip = 0; strip * kTileSize < x1 - x0; ++strip) {
        const int stripX = strip * kTileSize;
        const int width = std::min(kTileSize, x1 - x0 - stripX);
        for (int tile = 0; tile * kTileSize < y1 - y0; ++tile) {
            const int tileY = tile * kTileSize;
            const int height = std::min(kTileSize, y1 - y0 - tileY);
            blend(source, destination, alpha, sourceX + stripX, sourceY + tileY, x0 + stripX,
                  y0 + tileY, width, height);
        }
    }
}

void BitmapProcessing::blend(const MutablePicture* source, MutablePicture* destination,
                             const MutablePicture* alpha, int startX1, int startY1, int startX2,
                             int startY2, int intersectWidth, int intersectHeight) {
    // The upper limits keep the pixel count within the scratch buffers.
    if (intersectWidth <= 0 || intersectHeight <= 0 || intersectWidth > kTileSize ||
        intersectHeight > kTileSize) {
        return;
    }
    ScratchBuffers& buffers = scratch();
    Bitmap::getColorsOfImage(source, startX1, startY1, intersectWidth, intersectHeight,
                             buffers.source.data());
    // The mask is read at the source's coordinates, not the destination's. An absent mask reads as
    // 0, so the colours are still painted but no alpha is removed.
    Bitmap::getColorsOfImage(alpha, startX1, startY1, intersectWidth, intersectHeight,
                             buffers.mask.data());
    Bitmap::getColorsOfImage(destination, startX2, startY2, intersectWidth, intersectHeight,
                             buffers.destination.data());
    const int count = intersectWidth * intersectHeight;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t d = buffers.destination[i];
        const int destinationAlpha = getA32(d);
        if (destinationAlpha == 0) {
            continue;  // nothing is painted into the sky
        }
        // The mask's red is subtracted from the terrain's alpha: 255 with a mask of 100 leaves
        // 155, and with a mask of 255 leaves nothing.
        const int remaining = destinationAlpha - getR32(buffers.mask[i]);
        if (remaining <= 0) {
            // Colour is cleared along with alpha, and a later blend skips the pixel because its
            // alpha is 0.
            buffers.destination[i] = 0;
            continue;
        }
        const std::uint32_t s = buffers.source[i];
        const int sourceAlpha = getA32(s);
        const int keep = 255 - sourceAlpha;
        // Weighted by the source's alpha. With terrain red 200, source red 100 and source alpha
        // 128, keep is 127 and the sum is 99 + 50 = 149. The two weights, as mul255 adjusts them,
        // add up to 256, so a channel can't exceed 255.
        const int red = mul255(getR32(d), keep) + mul255(getR32(s), sourceAlpha);
        const int green = mul255(getG32(d), keep) + mul255(getG32(s), sourceAlpha);
        const int blue = mul255(getB32(d), keep) + mul255(getB32(s), sourceAlpha);
        // The new alpha is what the mask left, between 1 and 255; the source's alpha acts only as
        // a paint weight.
        buffers.destination[i] = (static_cast<std::uint32_t>(red) & 0xff) |
                                 ((static_cast<std::uint32_t>(green) & 0xff) << 8) |
                                 ((static_cast<std::uint32_t>(blue) & 0xff) << 16) |
                                 (static_cast<std::uint32_t>(remaining) << 24);
    }
    Bitmap::setColorsForImage(destination, startX2, startY2, buffers.destination.data(),
                              intersectWidth, intersectHeight);
}

// The part of this class's interface that only the tests use.

int BitmapProcessing::copyCollisionMapData(const std::uint8_t* image, std::size_t imageBytes,
                                           std::uint8_t* data, int width, int height) {
    if (image == nullptr || data == nullptr || width <= 0 || height <= 0) {
        return 0;
    }
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::size_t pixelSize = 0;
    std::uint8_t key = 0;
    // The byte count alone picks the format: a 10 x 10 picture is read as one byte per pixel at
    // 100 bytes, four at 400 and three at 300.
    if (imageBytes == pixels) {
        pixelSize = 1;
        key = 0;
    } else if (imageBytes == pixels * 4) {
        pixelSize = 4;
        key = 255;
    } else if (imageBytes == pixels * 3) {
        pixelSize = 3;
        key = 255;
    } else {
        return 0;
    }
    for (int x = 0; x < width; ++x) {
        for (int row = 0; row < height; ++row) {
            const std::size_t offset = pixelSize * (static_cast<std::size_t>(x) +
                                                    static_cast<std::size_t>(width) * row);
            // Turns row-by-row pixels into column-by-column bits and flips them vertically. With
            // height 10, the top pixel of column 2 goes to bit 2 * 10 + 9 = 29.
            const std::int64_t bit = static_cast<std::int64_t>(x) * height + (height - 1 - row);
            // Both outcomes write the bit, so the array's earlier contents don't show through.
            if (image[offset] == key) {
                BitVector::setTrue(data, bit);
            } else {
                BitVector::setFalse(data, bit);
            }
        }
    }
    return 0;
}

}  // namespace tavix
