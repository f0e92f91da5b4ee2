#include "views/SUIScrollView.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

// ---- the bookkeeping

GridRecycler::GridRecycler(int itemSize, int itemPerRow, int poolSize)
    : itemSize_(std::max(itemSize, 1)), itemPerRow_(std::max(itemPerRow, 1)) {
    for (int i = 0; i < std::max(poolSize, 0); ++i) order_.push_back(i);
}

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

std::vector<GridRecycler::Refill> GridRecycler::scrollTo(float offsetY, int listCount) {
    const int row = int(offsetY / float(itemSize_));  // toward zero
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
        // Down: the top rows' views go to the bottom with the items that come in there.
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
            if (item >= 0) refills.push_back({view, item});
            recycled.push_back(view);
        }
        order_.erase(order_.end() - std::ptrdiff_t(shift), order_.end());
        order_.insert(order_.begin(), recycled.begin(), recycled.end());
    }
    return refills;
}

// ---- the grid

SUIScrollView::SUIScrollView(const Rect& frame, int itemSize, int itemPerRow, std::vector<std::shared_ptr<View>> itemViews,
                             SUISCrollViewDelegate* delegate)
    : ScrollView(frame), recycler_(itemSize, itemPerRow, int(itemViews.size())), pool_(std::move(itemViews)),
      myDelegate_(delegate) {
    for (std::size_t i = 0; i < pool_.size(); ++i) {
        pool_[i]->setCenter(recycler_.centreOf(int(i)));
        addSubview(pool_[i]);
    }
    resetContentSize();
    setBackgroundColor(Color4B{128, 128, 128, 255});
}

void SUIScrollView::setItemList(int count) {
    listCount_ = count;
    auto* delegate = myDelegate_.get();
    for (int k = 0; k < recycler_.poolSize() && k < count; ++k)
        if (delegate != nullptr) delegate->setItemInfo(k, *pool_[std::size_t(recycler_.order()[std::size_t(k)])]);
    resetContentSize();
}

void SUIScrollView::resetContentSize() {
    if (auto* delegate = myDelegate_.get()) setContentSize(recycler_.contentSize(delegate->itemCount()));
}

void SUIScrollView::didScroll() {
    ScrollView::didScroll();
    for (const auto& refill : recycler_.scrollTo(contentOffset().y, listCount_)) {
        View& cell = *pool_[std::size_t(refill.view)];
        if (auto* delegate = myDelegate_.get())
            delegate->setItemInfo(refill.item, cell);
        else
            platform::consoleWarning("ERROR: undefine protocol");
        cell.setCenter(recycler_.centreOf(refill.item));
    }
}

}  // namespace tavix::views
