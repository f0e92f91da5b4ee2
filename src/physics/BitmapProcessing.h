#pragma once
// Pixel arithmetic and the crater blend: an explosion's colour picture is painted over the
// terrain picture while the red channel of its mask picture eats into the terrain's alpha.
// The blend runs in tiles of at most 128 x 128 pixels through three scratch buffers kept
// for the whole run, so it is main-thread only and not reentrant.

#include "physics/MutablePicture.h"

#include <cstddef>
#include <cstdint>

namespace tavix {

class BitmapProcessing {
public:
    static constexpr int kTileSize = 128;

    // a x (b + (b >> 7)) >> 8: a x b / 255, exact when b is 0 or 255.
    static int mul255(int a, int b) { return (a * (b + (b >> 7))) >> 8; }
    static int getR32(std::uint32_t pixel) { return static_cast<int>(pixel & 0xff); }
    static int getG32(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xff); }
    static int getB32(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xff); }
    static int getA32(std::uint32_t pixel) { return static_cast<int>(pixel >> 24); }

    // The crater blend: the source's top-left pixel lands on (x, y) of the destination; the
    // mask has the source's size. Clipped to the destination; uploads once per tile.
    static void blendBitmap(const MutablePicture* source, MutablePicture* destination,
                            const MutablePicture* alpha, int x, int y);
    // One tile of at most 128 x 128 pixels.
    static void blend(const MutablePicture* source, MutablePicture* destination,
                      const MutablePicture* alpha, int startX1, int startY1, int startX2,
                      int startY2, int intersectWidth, int intersectHeight);

    // The part of this class's interface that only the tests use.
    // Picture bytes to collision bits: 1 byte per pixel (key 0), 3 or 4 (key 255) as the
    // byte count says; the key in a pixel's first byte sets the bit, rows counted from the
    // picture's bottom. Any other byte count leaves the bits as they are. Returns 0.
    static int copyCollisionMapData(const std::uint8_t* image, std::size_t imageBytes,
                                    std::uint8_t* data, int width, int height);
};

}  // namespace tavix
