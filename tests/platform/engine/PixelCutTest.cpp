// A copy reaching past the drawing area keeps only its part inside, and the source pixels that
// land there, in proportion, from the source's other end where the copy is mirrored.

#include "platform/engine/PixelCut.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace tavix::platform {

// GoogleTest finds PrintTo by the argument's namespace, so both overloads must stay in
// tavix::platform; elsewhere a failure would print raw bytes.
void PrintTo(const PixelBox& box, std::ostream* out) {
    *out << "(" << box.x << ", " << box.y << ") " << box.width << " x " << box.height;
}
void PrintTo(const PixelCopy& copy, std::ostream* out) {
    *out << "source ";
    PrintTo(copy.source, out);
    *out << " over ";
    PrintTo(copy.place, out);
    *out << (copy.mirrorX ? " mirrored across" : "") << (copy.mirrorY ? " mirrored down" : "");
}

}  // namespace tavix::platform

namespace {

using tavix::platform::cutToArea;
using tavix::platform::PixelBox;
using tavix::platform::PixelCopy;

TEST(PixelCut, ACopyKeepsThePartInsideTheAreaAndTheSourcePixelsThatLandThere) {
    // The usual area, in pixels with y growing downwards, so a negative y in a place is past the
    // top.
    const PixelBox screen{0, 0, 480, 320};
    // A copy lists its source box, the box it covers, then the mirror flags, false when left out.
    // An empty cut means nothing lands, which differs from a copy of zero size.
    const struct {
        const char* what;
        PixelCopy copy;
        PixelBox area;
        std::optional<PixelCopy> cut;
    } cases[] = {
        {"wholly inside: as given", {{0, 0, 100, 50}, {10, 10, 300, 150}}, screen, PixelCopy{{0, 0, 100, 50}, {10, 10, 300, 150}}},
        {"touching the area from outside: nothing lands", {{0, 0, 100, 50}, {-100, 10, 100, 50}}, screen, std::nullopt},
        {"an empty area: nothing lands", {{0, 0, 100, 50}, {10, 10, 100, 50}}, {10, 10, 0, 40}, std::nullopt},
        {"at its own size, past the left: pixel for pixel",
         {{0, 0, 100, 50}, {-30, 10, 100, 50}}, screen, PixelCopy{{30, 0, 70, 50}, {0, 10, 70, 50}}},
        {"mirrored across, past the left: the source's left part shows",
         {{0, 0, 100, 50}, {-30, 10, 100, 50}, true}, screen, PixelCopy{{0, 0, 70, 50}, {0, 10, 70, 50}, true}},
        {"a frame of a sheet at twice its size, past the left",
         {{64, 32, 16, 16}, {-8, 0, 32, 32}}, screen, PixelCopy{{68, 32, 12, 16}, {0, 0, 24, 32}}},
        {"the terrain at 3.375 in a 16:9 window, past every side of the game's area",
         {{0, 0, 1600, 560}, {-1000, -300, 5400, 1890}}, {150, 0, 1620, 1080},
         PixelCopy{{341, 89, 480, 320}, {150, 0, 1620, 1080}}},
        {"twice its size, past the top", {{10, 20, 40, 40}, {0, -40, 80, 80}}, screen,
         PixelCopy{{10, 40, 40, 20}, {0, 0, 80, 40}}},
        {"twice its size mirrored down, past the top: the source's top half shows",
         {{10, 20, 40, 40}, {0, -40, 80, 80}, false, true}, screen, PixelCopy{{10, 20, 40, 20}, {0, 0, 80, 40}, false, true}},
        {"half its size, past the right and the bottom", {{0, 0, 200, 100}, {470, 300, 100, 50}}, screen,
         PixelCopy{{0, 0, 20, 40}, {470, 300, 10, 20}}},
        {"half its size mirrored both ways, past the right and the bottom",
         {{0, 0, 200, 100}, {470, 300, 100, 50}, true, true}, screen,
         PixelCopy{{180, 60, 20, 40}, {470, 300, 10, 20}, true, true}},
        {"a sliver of a picture four times its size: the one source pixel under it",
         {{0, 0, 10, 10}, {-39, 0, 40, 40}}, screen, PixelCopy{{9, 0, 1, 10}, {0, 0, 1, 40}}},
        {"the same sliver mirrored across: the source's first pixel",
         {{0, 0, 10, 10}, {-39, 0, 40, 40}, true}, screen, PixelCopy{{0, 0, 1, 10}, {0, 0, 1, 40}, true}},
        {"past a clip inside the screen on both sides", {{0, 0, 300, 10}, {0, 100, 600, 20}}, {100, 0, 200, 320},
         PixelCopy{{50, 0, 100, 10}, {100, 100, 200, 20}}},
    };
    // Source edges falling inside a pixel go to the nearest one. For the terrain, (150 + 1000) /
    // 3.375 = 340.7 gives 341 and (1770 + 1000) / 3.375 = 820.7 gives 821, hence 480 across. For
    // the sliver, 39 / 4 = 9.75 would round to 10 and leave nothing, so the last pixel, 9, is
    // kept. Mirroring counts from the other end: 10 of 100 columns shown from a source 200 wide
    // are its last 20, from 180.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared exactly, mirror flags included: the cut copy must keep them, as its smaller
        // source box is still to be drawn mirrored.
        EXPECT_EQ(cutToArea(c.copy, c.area), c.cut);
    }
}

}  // namespace
