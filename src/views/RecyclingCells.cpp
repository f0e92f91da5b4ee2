#include "views/RecyclingCells.h"

#include <algorithm>
#include <cmath>

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {
constexpr float kRowTolerance = 1e-3f;  // an offset a hair short of a row's start (a page settled) counts as it
}

RecyclingCells::RecyclingCells(ScrollView& grid, Shape shape, Make make, Fill fill)
    : grid_(grid), shape_(shape), make_(std::move(make)), fill_(std::move(fill)), recycler_(1, 1, 0) {
    shape_.itemsPerRow = std::max(shape_.itemsPerRow, 1);
    shape_.rowsInView = std::max(shape_.rowsInView, 1);
    if (!(shape_.rowExtent > 0)) shape_.rowExtent = 1;
}

int RecyclingCells::rowAtOffset() const {
    const Point offset = grid_.contentOffset();
    const float along = shape_.horizontal ? offset.x : offset.y;
    return std::max(0, int(std::floor(along / shape_.rowExtent + kRowTolerance)));
}

void RecyclingCells::reload(int count) {
    count_ = std::max(count, 0);
    const auto needed = static_cast<std::size_t>(std::min(poolSize(), count_));
    while (cells_.size() < needed) {
        cells_.push_back(make_());
        shown_.push_back(-1);
    }
    // A fresh count of rows from the top, moved to the row at the offset; then every cell anew.
    recycler_ = GridRecycler(1, shape_.itemsPerRow, int(cells_.size()));
    recycler_.scrollTo(float(rowAtOffset()), count_);
    const int first = recycler_.nowRow() * shape_.itemsPerRow;
    const auto& order = recycler_.order();
    for (std::size_t k = 0; k < order.size(); ++k) show(order[k], first + int(k));
}

void RecyclingCells::scrolled() {
    if (follower_) follower_->scrolled();
    const int row = rowAtOffset();
    if (row == recycler_.nowRow()) return;
    for (const auto& refill : recycler_.scrollTo(float(row), count_)) show(refill.view, refill.item);
    // The cells the step left without an item (past either end of the list) show none.
    const int first = recycler_.nowRow() * shape_.itemsPerRow;
    const auto& order = recycler_.order();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int item = first + int(k);
        if (item < 0 || item >= count_) show(order[k], -1);
    }
}

void RecyclingCells::show(int cell, int item) {
    View& view = *cells_.at(std::size_t(cell));
    if (item < 0 || item >= count_) {
        shown_[std::size_t(cell)] = -1;
        view.setHidden(true);
        return;
    }
    shown_[std::size_t(cell)] = item;
    fill_(item, view);
    view.setHidden(false);
}

int RecyclingCells::itemOf(const View& cell) const {
    for (std::size_t k = 0; k < cells_.size(); ++k)
        if (cells_[k].get() == &cell) return shown_[k];
    return -1;
}

View* RecyclingCells::cellOf(int item) const {
    if (item < 0) return nullptr;
    for (std::size_t k = 0; k < cells_.size(); ++k)
        if (shown_[k] == item) return cells_[k].get();
    return nullptr;
}

}  // namespace tavix::views
