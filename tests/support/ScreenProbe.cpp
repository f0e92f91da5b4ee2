#include "support/ScreenProbe.h"

namespace tavix::testing {

bool regionHas(const platform::MutableTexture& shot, int x, int y, int w, int h,
               const std::function<bool(platform::Color4B)>& wanted) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (wanted(shot.pixelAt(i, j))) return true;
    return false;
}

}  // namespace tavix::testing
