/*
 * Keeps a fixed pool of cell views filled with the items at the scroll offset. Each scroll
 * movement reaches scrollViewDidScroll, which asks the recycler which cells change and passes
 * those to the delegate through fill. pool_ keeps its order because the recycler names views by
 * their index in it, while drawingItem_ is reordered to follow the display. The content size
 * follows the delegate's itemCount but refills are bounded by itemList_, so both must describe the
 * same list.
 */
#include "views/SUIScrollView.h"

#include "platform/foundation/Log.h"

#include <algorithm>

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

// The rest of this class's interface, which the game does not use.

SUIScrollView::SUIScrollView(const Rect& frame, std::int32_t itemSize, std::int32_t itemPerRow,
                             std::vector<std::shared_ptr<View>> itemViews, SUISCrollViewDelegate* delegate)
    : ScrollView(frame), itemPerRow_(std::max(itemPerRow, 1)), itemSize_(std::max(itemSize, 1)),
      itemCreate_(std::int32_t(itemViews.size())), drawingItem_(itemViews), pool_(std::move(itemViews)),
      recycler_(itemSize_, itemPerRow_, itemCreate_), myDelegate_(delegate) {
    nowRecyclingItem_.reserve(std::size_t(itemPerRow_));
    for (std::size_t i = 0; i < drawingItem_.size(); ++i) {
        drawingItem_[i]->setCenter(centreOf(std::int32_t(i)));
        addSubview(drawingItem_[i]);
    }
    resetContentSize();
    setBackgroundColor(Color4B{128, 128, 128, 255});
}

Point SUIScrollView::centreOf(std::int32_t index) const { return recycler_.centreOf(index); }

void SUIScrollView::setItemList(std::vector<ItemInfo> items) {
    itemList_ = std::move(items);
    auto* delegate = myDelegate_.get();
    for (std::size_t k = 0; k < drawingItem_.size() && k < itemList_.size(); ++k)
        if (delegate != nullptr) delegate->setItemInfo(itemList_[k], *drawingItem_[k]);
    resetContentSize();
}

// Without a delegate there is no count to go by, and the content size stays as it was.
void SUIScrollView::resetContentSize() {
    auto* delegate = myDelegate_.get();
    if (delegate == nullptr) return;
    setContentSize(recycler_.contentSize(delegate->itemCount()));
}

void SUIScrollView::didScroll() {
    ScrollView::didScroll();
    scrollViewDidScroll();
}

// The index is not checked here: it must come from a scrollTo given the size of itemList_. Without
// a delegate the cell still moves but keeps its old content.
void SUIScrollView::fill(const std::shared_ptr<View>& cell, std::int32_t item) {
    if (auto* delegate = myDelegate_.get())
        delegate->setItemInfo(itemList_[std::size_t(item)], *cell);
    else
        consoleWarning("ERROR: undefine protocol");
    cell->setCenter(centreOf(item));
}

void SUIScrollView::scrollViewDidScroll() {
    const auto refills = recycler_.scrollTo(contentOffset().y, std::int32_t(itemList_.size()));
    // nowRow_ still holds the row of the previous step, so a movement within one row ends here.
    if (recycler_.nowRow() == nowRow_) return;
    nowRow_ = recycler_.nowRow();
    nowRecyclingItem_.clear();
    for (const auto& refill : refills) {
        const auto& cell = pool_[std::size_t(refill.view)];
        fill(cell, refill.item);
        nowRecyclingItem_.push_back(cell);
    }
    // With 3 items per row and top row 2, entry 4 becomes the view showing item 10.
    for (std::size_t k = 0; k < drawingItem_.size(); ++k) drawingItem_[k] = pool_[std::size_t(recycler_.order()[k])];
}

}  // namespace tavix::views
