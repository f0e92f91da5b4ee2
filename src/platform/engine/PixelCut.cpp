#include "platform/engine/PixelCut.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace tavix::platform {
namespace {

// One side of a copy: the source's pixels [from, from + length) over the place's [at, at + size).
struct Side {
    int from = 0;
    int length = 0;
    int at = 0;
    int size = 0;
};

// The side cut to the area's pixels [low, high); nullopt when none of it lies there.
std::optional<Side> cutSide(const Side& side, int low, int high, bool mirrored) {
    if (side.size <= 0 || side.length <= 0) return std::nullopt;
    const int start = std::max(side.at, low), end = std::min(side.at + side.size, high);
    if (start >= end) return std::nullopt;
    if (start == side.at && end == side.at + side.size) return side;
    // The kept part's edges as shares of the place, counted from the source's first pixel.
    double first = double(start - side.at) / side.size, last = double(end - side.at) / side.size;
    if (mirrored) std::tie(first, last) = std::pair(1 - last, 1 - first);
    int from = int(std::lround(first * side.length)), to = int(std::lround(last * side.length));
    if (to <= from) {  // less than half a source pixel kept: the one its middle lies over
        from = std::min(int(std::floor((first + last) / 2 * side.length)), side.length - 1);
        to = from + 1;
    }
    return Side{side.from + from, to - from, start, end - start};
}

}  // namespace

std::optional<PixelCopy> cutToArea(const PixelCopy& copy, const PixelBox& area) {
    const auto across = cutSide({copy.source.x, copy.source.width, copy.place.x, copy.place.width}, area.x,
                                area.x + area.width, copy.mirrorX);
    const auto down = cutSide({copy.source.y, copy.source.height, copy.place.y, copy.place.height}, area.y,
                              area.y + area.height, copy.mirrorY);
    if (!across || !down) return std::nullopt;
    return PixelCopy{{across->from, down->from, across->length, down->length},
                     {across->at, down->at, across->size, down->size},
                     copy.mirrorX,
                     copy.mirrorY};
}

}  // namespace tavix::platform
