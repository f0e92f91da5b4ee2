#pragma once
// The cells of a long list in a scroll view, only as many as its view shows: the rows in view and
// one more have a cell each, and as the list scrolls by whole rows the cells that leave at one
// edge come in at the other with the items that come into view, as the recycling grid does (its
// GridRecycler keeps which cell shows which item). A row is what the list moves by: a row of a
// vertical grid, or a page of a paged horizontal one. A cell without an item is hidden. So a list
// of thousands of items costs the views of a screenful, and opening it costs the same.
//
// The owner makes the cells when first needed (and puts them in the grid), fills a cell with an
// item (and places it there), and calls scrolled() whenever the grid's offset moves, or makes this
// the grid's scroll delegate. A second list on the same grid (the shelves under a grid's rows)
// may follow it. Main thread.

#include "platform/ui/ScrollView.h"
#include "views/GridRecycler.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavix::views {

class RecyclingCells : public platform::ui::ScrollViewDelegate {
public:
    struct Shape {
        bool horizontal = false;  // rows are pages side by side (a paged grid), else rows one below another
        float rowExtent = 1;      // the points a row takes along the scrolling axis
        int itemsPerRow = 1;
        int rowsInView = 1;       // the rows the view shows at once, a part of one counting whole
    };
    using Make = std::function<std::shared_ptr<platform::ui::View>()>;     // a new cell, put in the grid
    using Fill = std::function<void(int item, platform::ui::View& cell)>;  // shows `item` in `cell`, at its place

    RecyclingCells(platform::ui::ScrollView& grid, Shape shape, Make make, Fill fill);

    // A list of `count` items: the cells (made as far as needed) show the rows from the one at
    // the grid's offset on, every one filled anew.
    void reload(int count);
    // The grid's offset moved: the cells of the rows that left show the rows that came in (and
    // the follower's too).
    void scrolled();
    void scrollViewDidScroll(platform::ui::ScrollView&) override { scrolled(); }
    void setFollower(RecyclingCells* follower) { follower_ = follower; }  // not owned; outlives this

    int poolSize() const { return (shape_.rowsInView + 1) * shape_.itemsPerRow; }  // the most cells made
    const std::vector<std::shared_ptr<platform::ui::View>>& cells() const { return cells_; }
    int itemOf(const platform::ui::View& cell) const;  // the item the cell shows; -1 none
    platform::ui::View* cellOf(int item) const;        // the cell showing the item; nullptr out of view

private:
    int rowAtOffset() const;
    void show(int cell, int item);  // fills the cell with the item, or hides it when there is none

    platform::ui::ScrollView& grid_;  // the owner's, which outlives this
    Shape shape_;
    Make make_;
    Fill fill_;
    GridRecycler recycler_;  // counts in rows: a row is one unit of its offset
    std::vector<std::shared_ptr<platform::ui::View>> cells_;
    std::vector<int> shown_;  // per cell, the item it shows; -1 none
    int count_ = 0;
    RecyclingCells* follower_ = nullptr;

public:
    // The part of this class's interface that only the tests use.
    int count() const { return count_; }  // the items of the list
};

}  // namespace tavix::views
