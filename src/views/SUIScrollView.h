#pragma once
// A vertically scrolling grid of square cells for long item lists that reuses a fixed pool of
// cell views: as the list scrolls by whole rows, the rows of views that leave at one edge move
// to the other edge and are refilled with the items that come into view. What a cell shows is
// the delegate's. A scroll of more rows in one step than the pool holds (a fast fling) refills
// the whole pool from the new top row. The grid keeps its own copy of the item list; the
// delegate is not owned and may go first (the grid then fills nothing). The bookkeeping is the
// shared GridRecycler's. Main thread.

#include "core/model/ItemInfo.h"
#include "platform/ui/ScrollView.h"
#include "views/GridRecycler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavix::views {

class SUIScrollView;

// What fills the grid's cells.
class SUISCrollViewDelegate : public virtual platform::ui::Trackable {
public:
    virtual ~SUISCrollViewDelegate() = default;
    virtual std::int32_t itemCount() = 0;                                             // items of the list
    virtual void setItemInfo(const ItemInfo& item, platform::ui::View& itemImage) = 0;  // show the item in the cell
};

class SUIScrollView : public platform::ui::ScrollView {
protected:
    void didScroll() override;  // the platform's scroll hook: scrollViewDidScroll

private:
    void fill(const std::shared_ptr<platform::ui::View>& cell, std::int32_t item);  // refilled and moved there

    std::int32_t itemPerRow_;
    std::int32_t itemSize_;
    std::int32_t itemCreate_;
    std::int32_t nowRow_ = 0;
    std::vector<std::shared_ptr<platform::ui::View>> nowRecyclingItem_;  // the views the last step refilled
    std::vector<std::shared_ptr<platform::ui::View>> drawingItem_;
    std::vector<std::shared_ptr<platform::ui::View>> pool_;  // the views in the order given: the recycler's indices
    GridRecycler recycler_;                                  // which view shows which item
    std::vector<ItemInfo> itemList_;
    platform::ui::WeakRef<SUISCrollViewDelegate> myDelegate_;

public:
    // The rest of this class's interface, which the game does not use.
    // initWithFrame:itemSize:itemPerRow:itemViews:delegate: the views become the pool (made and
    // counted by the caller), each placed at the cell of the item of its index.
    SUIScrollView(const platform::Rect& frame, std::int32_t itemSize, std::int32_t itemPerRow,
                  std::vector<std::shared_ptr<platform::ui::View>> itemViews, SUISCrollViewDelegate* delegate);

    // A new list: the pool refilled from item 0 where items exist; neither the views nor the top
    // row move.
    void setItemList(std::vector<ItemInfo> items);
    void resetContentSize();  // one row per started row of the delegate's count, at least one
    // The recycling step, on every scroll movement.
    void scrollViewDidScroll();

    // The centre of the cell of item `index` (the half cell drops its half point).
    platform::Point centreOf(std::int32_t index) const;
    std::int32_t nowRow() const { return nowRow_; }
    // The pool in display order: entry k shows item nowRow() * itemPerRow + k.
    const std::vector<std::shared_ptr<platform::ui::View>>& drawingItem() const { return drawingItem_; }
    const std::vector<ItemInfo>& itemList() const { return itemList_; }
};

}  // namespace tavix::views
