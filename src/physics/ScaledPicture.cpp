/*
 * Reads image files into pictures of four bytes per pixel and redraws pictures at other sizes.
 * Each new pixel blends the four source pixels around its sample point, summing colours weighted
 * by alpha and dividing by the total alpha at the end, so the hidden colour of clear pixels does
 * not bleed into edges.
 */
#include "physics/ScaledPicture.h"

#include "platform/engine/MutableTexture.h"

#include <algorithm>
#include <cmath>

namespace tavix {

std::shared_ptr<MutablePicture> readPicture(const std::string& nameOrPath) {
    const platform::MutableTexture::Ptr image = platform::MutableTexture::createFromImage(nameOrPath);
    if (image == nullptr) return nullptr;
    const std::size_t bytes = std::size_t(image->pixelWidth()) * std::size_t(image->pixelHeight()) * 4;
    return std::make_shared<MutablePicture>(image->pixelWidth(), image->pixelHeight(),
                                            std::vector<std::uint8_t>(image->data(), image->data() + bytes));
}

MutablePicture scaledPicture(const MutablePicture& picture, int width, int height) {
    // An empty side would divide by zero below or leave no source pixel to read.
    if (width < 1 || height < 1 || picture.width() < 1 || picture.height() < 1) return MutablePicture(0, 0);
    std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height) * 4);
    const std::uint8_t* in = picture.bytes();
    const int sourceWidth = picture.width();
    const int sourceHeight = picture.height();
    const float stepX = float(sourceWidth) / float(width);
    const float stepY = float(sourceHeight) / float(height);
    for (int y = 0; y < height; ++y) {
        // Sample at the source point under the centre of the new pixel.
        const float sy = std::clamp((float(y) + 0.5f) * stepY - 0.5f, 0.0f, float(sourceHeight - 1));
        // Shrinking height 4 to 2 gives stepY 2, so new row 0 samples at 0.5: half of row 0 and
        // half of row 1.
        const int y0 = int(sy);
        // On the last row both neighbours are the same row, which keeps the read inside the
        // picture.
        const int y1 = std::min(y0 + 1, sourceHeight - 1);
        const float fy = sy - float(y0);
        for (int x = 0; x < width; ++x) {
            const float sx = std::clamp((float(x) + 0.5f) * stepX - 0.5f, 0.0f, float(sourceWidth - 1));
            const int x0 = int(sx);
            const int x1 = std::min(x0 + 1, sourceWidth - 1);
            const float fx = sx - float(x0);
            const int corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
            const float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            float colour[3] = {0, 0, 0};
            float alpha = 0;
            for (int c = 0; c < 4; ++c) {
                const std::uint8_t* p = in + (std::size_t(corners[c][1]) * std::size_t(sourceWidth) + std::size_t(corners[c][0])) * 4;
                // An opaque red pixel and a clear one at half weight each give alpha 127.5 and
                // colour 255 x 127.5; the division returns red to 255, and only the alpha drops,
                // to 128.
                const float a = float(p[3]) * weights[c];
                for (int k = 0; k < 3; ++k) colour[k] += float(p[k]) * a;
                alpha += a;
            }
            std::uint8_t* o = out.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            // A fully clear result has no colour to recover, so it is written as 0 instead of
            // dividing by zero.
            for (int k = 0; k < 3; ++k) o[k] = alpha > 0 ? std::uint8_t(std::lround(std::clamp(colour[k] / alpha, 0.0f, 255.0f))) : 0;
            o[3] = std::uint8_t(std::lround(std::clamp(alpha, 0.0f, 255.0f)));
        }
    }
    return MutablePicture(width, height, std::move(out));
}

}  // namespace tavix
