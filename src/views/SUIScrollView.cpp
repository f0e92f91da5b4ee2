#include "views/SUIScrollView.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <cstdlib>

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

// The rest of this class's interface, which the game does not use.

SUIScrollView::SUIScrollView(const Rect& frame, std::int32_t itemSize, std::int32_t itemPerRow,
                             std::vector<std::shared_ptr<View>> itemViews, SUISCrollViewDelegate* delegate)
    : ScrollView(frame), itemPerRow_(std::max(itemPerRow, 1)), itemSize_(std::max(itemSize, 1)),
      itemCreate_(std::int32_t(itemViews.size())), drawingItem_(std::move(itemViews)), myDelegate_(delegate) {
    nowRecyclingItem_.reserve(std::size_t(itemPerRow_));
    for (std::size_t i = 0; i < drawingItem_.size(); ++i) {
        drawingItem_[i]->setCenter(centreOf(std::int32_t(i)));
        addSubview(drawingItem_[i]);
    }
    resetContentSize();
    setBackgroundColor(Color4B{128, 128, 128, 255});
}

Point SUIScrollView::centreOf(std::int32_t index) const {
    const std::int32_t half = itemSize_ / 2;  // a half point dropped
    return {float((index % itemPerRow_) * itemSize_ + half), float((index / itemPerRow_) * itemSize_ + half)};
}

void SUIScrollView::setItemList(std::vector<ItemInfo> items) {
    itemList_ = std::move(items);
    auto* delegate = myDelegate_.get();
    for (std::size_t k = 0; k < drawingItem_.size() && k < itemList_.size(); ++k)
        if (delegate != nullptr) delegate->setItemInfo(itemList_[k], *drawingItem_[k]);
    resetContentSize();
}

void SUIScrollView::resetContentSize() {
    auto* delegate = myDelegate_.get();
    if (delegate == nullptr) return;
    const std::int32_t rows = (delegate->itemCount() - 1) / itemPerRow_ + 1;  // toward zero: no items is one row
    setContentSize({float(itemSize_ * itemPerRow_), float(rows * itemSize_)});
}

void SUIScrollView::didScroll() {
    ScrollView::didScroll();
    scrollViewDidScroll();
}

void SUIScrollView::fill(const std::shared_ptr<View>& cell, std::int32_t item) {
    if (auto* delegate = myDelegate_.get())
        delegate->setItemInfo(itemList_[std::size_t(item)], *cell);
    else
        consoleWarning("ERROR: undefine protocol");
    cell->setCenter(centreOf(item));
}

void SUIScrollView::scrollViewDidScroll() {
    const auto row = std::int32_t(contentOffset().y / float(itemSize_));  // toward zero
    if (row == nowRow_) return;
    const auto count = std::int32_t(itemList_.size());
    const std::int32_t moved = std::abs(row - nowRow_);
    if (moved * itemPerRow_ > itemCreate_) {
        // More rows than the pool holds: every view shows the items from the new top row on.
        nowRow_ = row;
        for (std::int32_t k = 0; k < itemCreate_; ++k) {
            const std::int32_t item = row * itemPerRow_ + k;
            if (item >= 0 && item < count) fill(drawingItem_[std::size_t(k)], item);
        }
        return;
    }
    const auto shift = std::size_t(moved * itemPerRow_);
    nowRecyclingItem_.clear();
    if (row > nowRow_) {
        // Down: the top rows' views go to the bottom with the items that come in there.
        const std::int32_t oldTop = nowRow_;
        nowRow_ = row;
        for (std::size_t g = 0; g < shift; ++g) {
            const std::int32_t item = oldTop * itemPerRow_ + itemCreate_ + std::int32_t(g);
            if (item < count) fill(drawingItem_[g], item);  // past the list's end: neither refilled nor moved
            nowRecyclingItem_.push_back(drawingItem_[g]);
        }
        drawingItem_.erase(drawingItem_.begin(), drawingItem_.begin() + std::ptrdiff_t(shift));
        drawingItem_.insert(drawingItem_.end(), nowRecyclingItem_.begin(), nowRecyclingItem_.end());
    } else {
        // Up: the bottom rows' views go to the top with the items that come in there.
        nowRow_ = row;
        for (std::size_t j = 0; j < shift; ++j) {
            const auto& cell = drawingItem_[std::size_t(itemCreate_) - shift + j];
            const std::int32_t item = row * itemPerRow_ + std::int32_t(j);
            if (item >= 0 && item < count) fill(cell, item);  // above the first item: nothing to show
            nowRecyclingItem_.push_back(cell);
        }
        drawingItem_.erase(drawingItem_.end() - std::ptrdiff_t(shift), drawingItem_.end());
        drawingItem_.insert(drawingItem_.begin(), nowRecyclingItem_.begin(), nowRecyclingItem_.end());
    }
}

}  // namespace tavix::views
