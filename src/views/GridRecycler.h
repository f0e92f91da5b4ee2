#pragma once
// The bookkeeping of a recycling grid, without views: which view of a fixed pool shows which item
// of a long list as the list scrolls by whole rows. The rows of views that leave at one edge come
// in at the other with the items that come into view; a scroll of more rows in one step than the
// pool holds (a fast fling) refills the whole pool from the new top row. The common grid
// (`SUIScrollView`) and the cells of the owned-item and listing grids (`RecyclingCells`) both
// count on it.

#include "platform/engine/Geometry.h"

#include <vector>

namespace tavix::views {

class GridRecycler {
public:
    // `itemSize`: the side of a cell (or the extent of a row) in points; `itemPerRow`: cells a
    // row; `poolSize`: views.
    GridRecycler(int itemSize, int itemPerRow, int poolSize);

    // One scroll step to the content offset along the rows; `listCount` items in the list.
    // Returns the pool views to refill, in order: each with the item it now shows (it moves to
    // that item's cell). The display order (order()) is updated.
    struct Refill {
        int view;  // pool index (the order of the views given to the grid)
        int item;
    };
    std::vector<Refill> scrollTo(float offset, int listCount);

    // The pool in display order: entry k shows item nowRow() * itemPerRow + k.
    const std::vector<int>& order() const { return order_; }
    int nowRow() const { return nowRow_; }
    int poolSize() const { return int(order_.size()); }

private:
    int itemSize_;
    int itemPerRow_;
    int nowRow_ = 0;
    std::vector<int> order_;

public:
    // The part of this class's interface that only the tests use.
    // The centre of the cell of item `index` (the half cell drops its half point).
    platform::Point centreOf(int index) const;
    // The content size for `count` items: at least one row.
    platform::Size contentSize(int count) const;

    // The rest of this class's interface, which the game does not use.
    int itemSize() const { return itemSize_; }
    int itemPerRow() const { return itemPerRow_; }
};

}  // namespace tavix::views
