#include "views/GridRecycler.h"

#include <algorithm>
#include <cstdlib>

namespace tavix::views {

using namespace platform;

GridRecycler::GridRecycler(int itemSize, int itemPerRow, int poolSize)
    : itemSize_(std::max(itemSize, 1)), itemPerRow_(std::max(itemPerRow, 1)) {
    for (int i = 0; i < std::max(poolSize, 0); ++i) order_.push_back(i);
}

std::vector<GridRecycler::Refill> GridRecycler::scrollTo(float offset, int listCount) {
    const int row = int(offset / float(itemSize_));  // toward zero
    std::vector<Refill> refills;
    if (row == nowRow_) return refills;
    const int pool = poolSize();
    const int moved = std::abs(row - nowRow_);
    if (moved * itemPerRow_ > pool) {
        // More rows than the pool holds: every view shows the items from the new top row on.
        nowRow_ = row;
        for (int k = 0; k < pool; ++k) {
            const int item = row * itemPerRow_ + k;
            if (item >= 0 && item < listCount) refills.push_back({order_[std::size_t(k)], item});
        }
        return refills;
    }
    const auto shift = std::size_t(moved * itemPerRow_);
    std::vector<int> recycled;
    if (row > nowRow_) {
        // Down: the top rows' views go to the bottom with the items that come in there; past the
        // list's end they are neither refilled nor moved.
        const int oldTop = nowRow_;
        nowRow_ = row;
        for (std::size_t g = 0; g < shift; ++g) {
            const int view = order_[g];
            const int item = oldTop * itemPerRow_ + pool + int(g);
            if (item < listCount) refills.push_back({view, item});
            recycled.push_back(view);
        }
        order_.erase(order_.begin(), order_.begin() + std::ptrdiff_t(shift));
        order_.insert(order_.end(), recycled.begin(), recycled.end());
    } else {
        // Up: the bottom rows' views go to the top with the items that come in there.
        nowRow_ = row;
        for (std::size_t j = 0; j < shift; ++j) {
            const int view = order_[std::size_t(pool) - shift + j];
            const int item = row * itemPerRow_ + int(j);
            if (item >= 0 && item < listCount) refills.push_back({view, item});
            recycled.push_back(view);
        }
        order_.erase(order_.end() - std::ptrdiff_t(shift), order_.end());
        order_.insert(order_.begin(), recycled.begin(), recycled.end());
    }
    return refills;
}

// The part of this class's interface that only the tests use.

Point GridRecycler::centreOf(int index) const {
    const int column = index % itemPerRow_;
    const int row = index / itemPerRow_;
    const int half = itemSize_ / 2;  // a half point dropped
    return {float(column * itemSize_ + half), float(row * itemSize_ + half)};
}

Size GridRecycler::contentSize(int count) const {
    const int rows = (count - 1) / itemPerRow_ + 1;  // truncated toward zero: 0 items make one row
    return {float(itemSize_ * itemPerRow_), float(rows * itemSize_)};
}

}  // namespace tavix::views
