#pragma once
// Pixel access on a mutable picture with packed 32-bit pixels (red in bits 0-7, green 8-15,
// blue 16-23, alpha 24-31). Block buffers run column by column: index = column offset x
// block height + row offset. An absent picture, or a pixel outside it, reads as 0.

#include "physics/MutablePicture.h"

#include <cstdint>

namespace tavix {

class Bitmap {
public:
    static std::uint32_t getColorOfImage(const MutablePicture* image, int x, int y);
    static void getColorsOfImage(const MutablePicture* image, int startX, int startY, int width,
                                 int height, std::uint32_t* buffer);
    // Writes the block in the same column-by-column order, then uploads the picture once.
    static void setColorsForImage(MutablePicture* image, int startX, int startY,
                                  const std::uint32_t* buffer, int width, int height);

    // The part of this class's interface that only the tests use.
    static int getRedColorOfImage(const MutablePicture* image, int x, int y);
    // Writes one pixel (a pixel outside the picture is dropped); does not upload.
    static void setColorForImage(MutablePicture* image, int x, int y, std::uint32_t color);
};

}  // namespace tavix
