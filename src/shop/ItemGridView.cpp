/*
 * Lays out, scrolls and keeps the slots of a paged item grid, and holds the picks made from it. A
 * subclass asks findOrCreateItemInButtonList for a slot, giving it a frame from
 * getFrameOfItemAtIndex, and places the slot in the grid itself. A touch goes from the slot to the
 * subclass's button_touched, and sendChangeItem tells the owner. The grid is its own scroll
 * delegate, so its scrolling comes back to scrollViewDidScroll, which moves the thumb.
 */
#include "shop/ItemGridView.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "platform/ui/ImageView.h"
#include "views/CustomUIButton.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

namespace {
constexpr Size kCellFallback{64, 64};
}

ItemGridView::ItemGridView() {
    GameResources::resetUI(*this, "SHOP_ITEM", "ITEM_SCROLL");
    setUserInteractionEnabled(true);
    setScrollEnabled(true);
    setPagingEnabled(true);
    setDelegate(this);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setAlwaysBounceHorizontal(true);
    buttonSelect_ = views::picture(kSelectImage);
    // The selection picture sets the cell size for all the layout below, so it is loaded first; if
    // it is empty, cells are 64 by 64.
    const Size cell = buttonSelect_.empty() ? kCellFallback : buttonSelect_.size();
    mItemWidth_ = cell.width;
    mItemHeight_ = cell.height;
    bar_ = views::imageView(kBarImage, kBarOrigin, Size(20, 6));
    addSubview(bar_);
}

void ItemGridView::sendChangeItem() {
    // The owner may be gone or no action set; calling an empty std::function would throw.
    if (targetChangeItem_.alive() && actionChangeItem_) actionChangeItem_();
}

// Works from cell centres. With 64-point cells the two columns span 123 points and their centres
// lie 59 apart. Index 9 is then on page 1, column 1, row 1: its centre is one page width plus 59
// right of `left`, at y 50 + 77 = 127.
Rect ItemGridView::getFrameOfItemAtIndex(int index) const {
    const float width = frame().size.width;
    const float w = mItemWidth_;
    const float h = mItemHeight_;
    const float left = std::trunc((width - (2 * w - kColumnOverlap)) / 2 + w / 2);
    const float columnStep = std::trunc(w - kColumnOverlap);
    const float rowStep = std::trunc(h + kRowGap);
    const int page = index / kPerPage;
    const float centreX = columnStep * float(index % 2) + left + std::trunc(float(page) * width);
    const float centreY = rowStep * float((index % kPerPage) / 2) + kFirstRowCentre;
    return Rect(centreX - w / 2, centreY - h / 2, w, h);
}

void ItemGridView::setContentForCount(int count) {
    // 6 items give 5 / 6 + 1 = 1 page, 7 give 2.
    const int pages = (count - 1) / kPerPage + 1;  // cut towards zero: no item is one page too
    setContentSize(Size(float(pages) * frame().size.width + 1, frame().size.height));
}

void ItemGridView::setSelectedItem(ItemPtr item) {
    lastSelectedItem_ = std::move(selectedItem_);
    selectedItem_ = std::move(item);
}

void ItemGridView::forgetItems() {
    selectedItem_ = nullptr;
    lastSelectedItem_ = nullptr;
    checkedItem_ = nullptr;
}

ItemVector& ItemGridView::getUsedListBaseOnGender() {
    const auto me = GameController::myInfo();
    const std::int8_t own = me ? me->userProfile().gender() : 1;
    return activeGender_ == own ? itemUsedListMain_ : itemUsedListOther_;
}

ItemPtr ItemGridView::getItemUsedOfType(std::int32_t type) {
    for (const auto& item : getUsedListBaseOnGender())
        if (item && item->itemType() == type) return item;
    return nullptr;
}

void ItemGridView::removeItemType(std::int32_t type, ItemVector& list) {
    // Empty entries go out too, whatever the type.
    std::erase_if(list, [type](const ItemPtr& item) { return !item || item->itemType() == type; });
}

void ItemGridView::replaceItemUsedListWithItem(const ItemPtr& item) {
    if (!item) return;
    ItemVector& list = getUsedListBaseOnGender();
    removeItemType(item->itemType(), list);
    list.push_back(item);
}

ItemPtr ItemGridView::copyOf(const views::CustomUIButton& button) {
    // Slots are reused and their record overwritten, so a kept item needs its own copy.
    auto copy = std::make_shared<ItemInfo>(button.itemInfo());
    return copy;
}

std::shared_ptr<views::CustomUIButton> ItemGridView::findOrCreateItemInButtonList(
    const ItemInfo& item, const Rect& frame, const std::function<bool(const ItemInfo&)>& same) {
    for (const auto& button : buttonList_) {
        if (!same(button->itemInfo())) continue;
        button->setFrame(frame);
        button->setItemInfo(item);
        button->resetCountView();
        return button;
    }
    // Only a new slot is checked against the player's level here; a reused one just takes the
    // frame and record.
    return initButton(frame, item, showsFull(item));
}

std::shared_ptr<views::CustomUIButton> ItemGridView::initButton(const Rect& frame, const ItemInfo& item, bool showFull) {
    auto button = views::CustomUIButton::initWithFrame(frame, item, showFull, buttonSelect_);
    views::CustomUIButton* raw = button.get();
    // The raw pointer keeps the button from owning itself through its own handler; buttonList_
    // holds it.
    button->addTarget(*this, TouchUpInside, [this, raw](Control&) { button_touched(*raw); });
    buttonList_.push_back(button);
    return button;
}

bool ItemGridView::showsFull(const ItemInfo& item) {
    const auto me = GameController::myInfo();
    // Without a player the slot is dimmed.
    return me && me->level().lv() >= item.itemLevelRequire();
}

void ItemGridView::scrollViewDidScroll(ScrollView&) {
    const float offset = contentOffset().x;
    const float travel = contentSize().width - frame().size.width;
    if (travel <= 0) return;  // one page and nothing to scroll: the thumb stays
    Rect thumb = bar_->frame();
    // The thumb is a subview of the scrolled content, so the offset is added to hold it in view.
    // At offset 0 it stands at 8, at full travel at 115 from the visible left edge.
    thumb.origin.x = kBarTravel * offset / travel + kBarStart + offset;
    bar_->setFrame(thumb);
}

}  // namespace tavix::shop
