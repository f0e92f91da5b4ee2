#pragma once
// A vertically scrolling grid of square cells for long item lists that reuses a fixed pool of
// cell views: as the list scrolls by whole rows, the rows of views that leave at one edge move
// to the other edge and are refilled with the items that come into view. What a cell shows is
// the delegate's. A scroll of more rows in one step than the pool holds (a fast fling) refills
// the whole pool from the new top row. Main thread.
//
// GridRecycler is the bookkeeping alone (which pool view shows which item), so it can be
// checked without views.

#include "platform/ui/ScrollView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavix::views {

class GridRecycler {
public:
    // `itemSize`: the side of a cell in points; `itemPerRow`: cells a row; `poolSize`: views.
    GridRecycler(int itemSize, int itemPerRow, int poolSize);

    // The centre of the cell of item `index`.
    platform::Point centreOf(int index) const;
    // The content size for `count` items: at least one row.
    platform::Size contentSize(int count) const;

    // One scroll step to the vertical content offset; `listCount` items in the list. Returns the
    // pool views to refill, in order: each with the item it now shows (it moves to that item's
    // cell). The display order (order()) is updated.
    struct Refill {
        int view;  // pool index (the order of the views given to the grid)
        int item;
    };
    std::vector<Refill> scrollTo(float offsetY, int listCount);

    // The pool in display order: entry k shows item nowRow() * itemPerRow + k.
    const std::vector<int>& order() const { return order_; }
    int nowRow() const { return nowRow_; }
    int itemSize() const { return itemSize_; }
    int itemPerRow() const { return itemPerRow_; }
    int poolSize() const { return int(order_.size()); }

private:
    int itemSize_;
    int itemPerRow_;
    int nowRow_ = 0;
    std::vector<int> order_;
};

class SUIScrollView;

// What fills the grid's cells. Both the delegate and the item list must outlive the grid.
class SUISCrollViewDelegate : public virtual platform::ui::Trackable {
public:
    virtual ~SUISCrollViewDelegate() = default;
    virtual int itemCount() = 0;
    virtual void setItemInfo(int item, platform::ui::View& cell) = 0;  // show item `item` of the list in `cell`
};

class SUIScrollView : public platform::ui::ScrollView {
public:
    // The views become the pool (made and counted by the caller), each placed at the cell of the
    // item of its index.
    SUIScrollView(const platform::Rect& frame, int itemSize, int itemPerRow,
                  std::vector<std::shared_ptr<platform::ui::View>> itemViews, SUISCrollViewDelegate* delegate);

    // A new list of `count` items: the pool refilled from item 0 where items exist; neither the
    // views nor the top row move.
    void setItemList(int count);
    void resetContentSize();

    const GridRecycler& recycler() const { return recycler_; }
    platform::ui::View& poolView(int index) const { return *pool_.at(std::size_t(index)); }

protected:
    void didScroll() override;

private:
    GridRecycler recycler_;
    std::vector<std::shared_ptr<platform::ui::View>> pool_;
    platform::ui::WeakRef<SUISCrollViewDelegate> myDelegate_;
    int listCount_ = 0;
};

}  // namespace tavix::views
