/*
 * Scans a rectangle of screenshot pixels, either for one that passes a test or to count those that
 * changed between two shots.
 */
#include "support/ScreenProbe.h"

#include <cstdlib>

namespace tavix::testing {

bool regionHas(const platform::MutableTexture& shot, int x, int y, int w, int h,
               const std::function<bool(platform::Color4B)>& wanted) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (wanted(shot.pixelAt(i, j))) return true;
    return false;
}

int pixelsDiffering(const platform::MutableTexture& before, const platform::MutableTexture& after, int x, int y,
                    int w, int h, int threshold) {
    int count = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const auto a = before.pixelAt(i, j);
            const auto b = after.pixelAt(i, j);
            // Alpha is left out. Channel differences of 20, 20 and 20 make 60, which isn't over a
            // threshold of 60 and so doesn't count.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > threshold) ++count;
        }
    return count;
}

}  // namespace tavix::testing
