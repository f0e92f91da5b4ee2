/*
 * Checks the pixel work behind terrain pictures: reading and writing packed colours, blending a
 * crater and its mask into a terrain picture, and turning picture bytes into collision bits. Each
 * test builds its own small pictures, mostly through rgba and filled, so no state passes between
 * tests. The blend is looked at from three sides: which rectangles it uploads, how it is clipped
 * at the terrain's edges, and what a single pixel becomes.
 */
#include "physics/Bitmap.h"
#include "physics/BitmapProcessing.h"
#include "physics/BitVector.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavix {
namespace {

// Red sits in the lowest byte, so rgba(1, 2, 3, 4) is 0x04030201. Each channel must be 0 to 255:
// nothing is masked, and a larger value would run into the next channel. The casts come before the
// shifts because 255 << 24 does not fit a signed int.
constexpr std::uint32_t rgba(int r, int g, int b, int a) {
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(a) << 24;
}

// The picture comes back already applied once, so a test that counts uploads has to take its
// starting count after this call.
MutablePicture filled(int width, int height, std::uint32_t pixel) {
    MutablePicture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, pixel);
    picture.apply();
    return picture;
}

TEST(BitmapTest, PackedPixelsAndMul255) {
    MutablePicture picture(3, 2);
    Bitmap::setColorForImage(&picture, 2, 1, rgba(1, 2, 3, 4));
    // Pixels lie row by row, four bytes each: (2, 1) in a picture 3 wide starts at byte (1 * 3 +
    // 2) * 4 = 20, with alpha at 23.
    EXPECT_EQ(picture.bytes()[(1 * 3 + 2) * 4 + 0], 1) << "red is the first byte";
    EXPECT_EQ(picture.bytes()[(1 * 3 + 2) * 4 + 3], 4);
    EXPECT_EQ(Bitmap::getColorOfImage(&picture, 2, 1), rgba(1, 2, 3, 4));
    EXPECT_EQ(Bitmap::getRedColorOfImage(&picture, 2, 1), 1);
    EXPECT_EQ(Bitmap::getColorOfImage(nullptr, 0, 0), 0u) << "an absent picture reads 0";
    EXPECT_EQ(picture.applyCount(), 0) << "a single pixel write does not upload";

    std::uint32_t block[6];
    // The 2 x 2 block from (1, 0) fills four entries in the order (1, 0), (1, 1), (2, 0), (2, 1).
    Bitmap::getColorsOfImage(&picture, 1, 0, 2, 2, block);
    EXPECT_EQ(block[3], rgba(1, 2, 3, 4)) << "column by column: (2, 1) is index 1 x 2 + 1";

    struct Case { int a, b, product; };
    // 100 * 127 / 255 is 49.8 and must give 49, so the product is cut, not rounded. 255 * 255 must
    // stay 255, which a plain shift by 8 would turn into 254.
    const Case cases[] = {{255, 255, 255}, {200, 0, 0}, {0, 255, 0}, {100, 127, 49}, {255, 128, 128}};
    for (const Case& c : cases) EXPECT_EQ(BitmapProcessing::mul255(c.a, c.b), c.product) << c.a << " " << c.b;
    EXPECT_EQ(BitmapProcessing::getB32(rgba(1, 2, 3, 4)), 3);
    EXPECT_EQ(BitmapProcessing::getA32(rgba(1, 2, 3, 250)), 250);
}

TEST(BitmapTest, BlendRunsInTilesOfAtMost128AndUploadsOncePerTile) {
    MutablePicture terrain = filled(400, 300, rgba(10, 20, 30, 255));
    const MutablePicture crater = filled(300, 200, rgba(0, 0, 0, 0));
    const MutablePicture mask = filled(300, 200, rgba(0, 0, 0, 0));
    std::vector<PixelRect> uploads;
    // Set only after filled has applied the picture, so the list holds the blend's uploads alone.
    terrain.setUploader([&](const MutablePicture&, const PixelRect& rect) { uploads.push_back(rect); });
    BitmapProcessing::blendBitmap(&crater, &terrain, &mask, 10, 20);
    // 300 splits into 128 + 128 + 44 and 200 into 128 + 72. The tiles go down one column before
    // the next starts, and the order is part of the check.
    const std::vector<PixelRect> expected = {{10, 20, 128, 128},  {10, 148, 128, 72},
                                             {138, 20, 128, 128}, {138, 148, 128, 72},
                                             {266, 20, 44, 128},  {266, 148, 44, 72}};
    ASSERT_EQ(uploads.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(uploads[i].x, expected[i].x) << i;
        EXPECT_EQ(uploads[i].y, expected[i].y) << i;
        EXPECT_EQ(uploads[i].width, expected[i].width) << i;
        EXPECT_EQ(uploads[i].height, expected[i].height) << i;
    }
}

TEST(BitmapTest, BlendIsClippedAndAPictureWhollyOutsideChangesNothing) {
    MutablePicture terrain = filled(20, 20, rgba(10, 20, 30, 255));
    const MutablePicture crater = filled(10, 10, rgba(0, 0, 0, 0));
    const MutablePicture mask = filled(10, 10, rgba(255, 0, 0, 255));
    const int before = terrain.applyCount();
    // The terrain covers 0 to 19 and the crater is 10 wide. At -11 it ends short of the terrain,
    // and at 20 it starts just past the last pixel.
    for (const auto& [x, y] : {std::pair{-11, 0}, {21, 0}, {0, -11}, {0, 21}, {20, 0}}) {
        BitmapProcessing::blendBitmap(&crater, &terrain, &mask, x, y);
    }
    EXPECT_EQ(terrain.applyCount(), before) << "nothing uploaded";
    EXPECT_EQ(Bitmap::getColorOfImage(&terrain, 19, 0), rgba(10, 20, 30, 255));

    // The crater spans x -5 to 4 and y 15 to 24, which leaves a 5 x 5 overlap. The mask's full red
    // takes all the alpha there, and such a pixel becomes 0 in every channel.
    BitmapProcessing::blendBitmap(&crater, &terrain, &mask, -5, 15);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool eaten = x < 5 && y >= 15;
            EXPECT_EQ(Bitmap::getColorOfImage(&terrain, x, y), eaten ? 0u : rgba(10, 20, 30, 255)) << x << "," << y;
        }
    }
}

TEST(BitmapTest, MaskRedEatsTerrainAlphaAndTheCraterPaintsWhatRemains) {
    struct Case { std::uint32_t terrain, crater, mask, result; };
    // The fourth case by numbers: alpha is 255 - 55 = 200. The crater's alpha 128 leaves 127 for
    // the terrain, so red is 128 + 49 = 177, green 50 * 127 / 255 = 24 and blue 200 * 127 / 255 =
    // 99. A mask above the terrain's alpha (200 against 120) stops at 0 and does not wrap.
    const Case cases[] = {
        {rgba(9, 9, 9, 0), rgba(255, 255, 255, 255), rgba(255, 0, 0, 0), rgba(9, 9, 9, 0)},  // sky stays
        {rgba(9, 9, 9, 120), rgba(255, 0, 0, 255), rgba(120, 0, 0, 0), 0},                  // all eaten
        {rgba(9, 9, 9, 120), rgba(255, 0, 0, 255), rgba(200, 0, 0, 0), 0},
        {rgba(100, 50, 200, 255), rgba(255, 0, 0, 128), rgba(55, 0, 0, 0), rgba(177, 24, 99, 200)},
        {rgba(100, 50, 200, 255), rgba(0, 0, 0, 0), rgba(0, 0, 0, 0), rgba(100, 50, 200, 255)},
    };
    for (const Case& c : cases) {
        MutablePicture terrain = filled(1, 1, c.terrain);
        const MutablePicture crater = filled(1, 1, c.crater);
        const MutablePicture mask = filled(1, 1, c.mask);
        BitmapProcessing::blendBitmap(&crater, &terrain, &mask, 0, 0);
        EXPECT_EQ(Bitmap::getColorOfImage(&terrain, 0, 0), c.result) << std::hex << c.terrain << " " << c.mask;
    }
}

TEST(BitmapTest, PictureToCollisionBitsCountsRowsFromTheBottom) {
    // 2 x 2 pictures; the top-left pixel carries the key.
    const std::vector<std::uint8_t> gray = {0, 9, 9, 9};
    const std::vector<std::uint8_t> rgbaBytes = {255, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Both pictures are 2 x 2, but one has 4 bytes and the other 16: one byte a pixel against
    // four.
    for (const auto* picture : {&gray, &rgbaBytes}) {
        // Starting from all ones shows both that empty pixels are cleared and that the four spare
        // bits are kept. Bits count from the highest, so bit 1 is 0x40.
        std::uint8_t bits[1] = {0xff};
        EXPECT_EQ(BitmapProcessing::copyCollisionMapData(picture->data(), picture->size(), bits, 2, 2), 0);
        EXPECT_EQ(bits[0] & 0xf0, 0x40) << "column 0, row 1 is bit 1; the other pixels cleared";
        EXPECT_EQ(bits[0] & 0x0f, 0x0f) << "bits beyond the picture untouched";
    }
}

}  // namespace
}  // namespace tavix
