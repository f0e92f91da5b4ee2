/*
 * Lists the owned items of one type that suit a gender in recycled slots, and moves two marks over
 * them, a worn marker and a highlight, both kept as inventory ids instead of slots. A listing
 * fills listed_, and fillSlot reads it whenever a slot takes an item. A touch passes through
 * button_touched, which locks the grid and calls sendChangeItem; acceptTouched then moves the
 * marks and the used list, but the unlocking takes a setCanInteract(true) of its own. The used
 * list has to be filled before a listing, which finds the worn item there.
 */
#include "shop/BagScrollView.h"

#include "core/GameController.h"
#include "core/model/Player.h"
#include "platform/ui/ActivityIndicator.h"
#include "shop/TryOn.h"
#include "views/CustomUIButton.h"

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

std::shared_ptr<BagScrollView> BagScrollView::init() { return make<BagScrollView>(); }

BagScrollView::BagScrollView() {
    views::RecyclingCells::Shape pages;
    pages.horizontal = true;
    pages.rowExtent = frame().size.width;
    pages.itemsPerRow = kPerPage;
    pages.rowsInView = kPagesInView;
    cells_ = std::make_unique<views::RecyclingCells>(
        *this, pages,
        [this] {
            // The first listed item only gives the slot something to be built from, so listed_
            // must hold an item whenever a slot is made; fillSlot then gives it its own item and
            // place.
            auto slot = initButton(getFrameOfItemAtIndex(0), *listed_.front(), true);
            addSubview(slot);
            return slot;
        },
        [this](int index, View& slot) { fillSlot(index, static_cast<views::CustomUIButton&>(slot)); });
}

ItemPtr BagScrollView::defaultEntry(std::int32_t type, std::int32_t itemId) {
    auto entry = std::make_shared<ItemInfo>();
    entry->setInventoryItemId(-1);
    entry->setItemId(itemId);
    entry->setItemIdForImage(itemId);
    entry->setItemType(type);
    return entry;
}

void BagScrollView::resetItemUsedListWithGender(std::int8_t gender) {
    ItemVector& main = itemUsedListMain();
    main.clear();
    const bool male = gender == 1;
    main.push_back(defaultEntry(ItemInfo::kHair, try_on::defaultHair(male)));
    main.push_back(defaultEntry(ItemInfo::kClothes, try_on::defaultClothes(male)));
    if (const auto me = GameController::myInfo()) {
        for (const auto& item : me->itemList()) {
            if (!item || !item->itemInUsed()) continue;
            // Removing the type's entry first lets worn hair or clothes take the default's place;
            // were two records of one type in use, the later would stay.
            removeItemType(item->itemType(), main);
            main.push_back(item);
        }
    }
    completeOtherList(gender);
}

void BagScrollView::completeOtherList(std::int8_t ownGender) {
    ItemVector& other = itemUsedListOther();
    const bool otherMale = ownGender == 0;
    const auto lacks = [&other](std::int32_t type) {
        for (const auto& item : other)
            if (item && item->itemType() == type) return false;
        return true;
    };
    if (lacks(ItemInfo::kHair)) other.push_back(defaultEntry(ItemInfo::kHair, try_on::defaultHair(otherMale)));
    if (lacks(ItemInfo::kClothes)) other.push_back(defaultEntry(ItemInfo::kClothes, try_on::defaultClothes(otherMale)));
}

void BagScrollView::resetOtherList() {
    const auto me = GameController::myInfo();
    ItemVector& other = itemUsedListOther();
    // Ownership is decided by inventory id, not by pointer, so an entry survives when the player
    // record holds a new object for the same item. Without a player record the list is emptied.
    std::erase_if(other, [&me](const ItemPtr& entry) {
        if (!entry || !me) return true;
        for (const auto& owned : me->itemList())
            if (owned && owned->inventoryItemId() == entry->inventoryItemId()) return false;
        return true;  // default entries too: they are made again below
    });
    completeOtherList(me ? me->userProfile().gender() : 1);
}

void BagScrollView::showLoading() {
    setContentOffset(Point(0, contentOffset().y));
    if (icon_) {
        addSubview(icon_);
        icon_->startAnimating();
    }
    setUserInteractionEnabled(false);
}

void BagScrollView::hideLoading() {
    if (icon_) {
        icon_->stopAnimating();
        icon_->removeFromSuperview();
    }
    setUserInteractionEnabled(true);
}

void BagScrollView::setCanInteract(bool on) {
    // fillSlot reads this flag, so a slot that takes an item during a lock is locked as well.
    canInteract_ = on;
    setUserInteractionEnabled(on);
    for (const auto& button : buttonList()) button->setUserInteractionEnabled(on);
}

void BagScrollView::resetItemListWithType(std::int32_t type, std::int8_t gender) {
    showLoading();
    setActiveGender(gender);
    // Every slot loses its marker and its highlight; the listing marks the worn item again.
    lastSelectedButton_.reset();
    lastCheckedButton_.reset();
    setActiveItemType(type);
    // addItemToView sets marks only while nothing is selected, so the old selection must go before
    // the listing, and the worn item may become the new one only after it.
    setSelectedItem(nullptr);
    showListItemType(type, gender);
    setActiveItemFromLastTimeWithType(type);
    hideLoading();
}

void BagScrollView::showListItemType(std::int32_t type, std::int8_t gender) {
    listed_.clear();
    wornOfType_ = getItemUsedOfType(type);  // looked up once for a listing of thousands
    if (const auto me = GameController::myInfo()) {
        listed_.reserve(me->itemList().size());
        for (const auto& item : me->itemList()) {
            if (!item || item->itemType() != type) continue;
            // A required gender of -1 fits both.
            if (item->itemGenderRequire() != gender && item->itemGenderRequire() != -1) continue;
            addItemToView(item, int(listed_.size()));
        }
    }
    const int count = int(listed_.size());
    setContentForCount(count);
    cells_->reload(count);  // the slots of the pages in view
}

void BagScrollView::addItemToView(const ItemPtr& item, int index) {
    if (index != int(listed_.size())) return;  // items are listed in order
    listed_.push_back(item);
    const ItemPtr& worn = item->itemType() == activeItemType() ? wornOfType_ : getItemUsedOfType(item->itemType());
    if (worn && worn->inventoryItemId() == item->inventoryItemId() && !getSelectedItem()) {
        lastSelectedButton_ = item->inventoryItemId();
        lastCheckedButton_ = item->inventoryItemId();
    }
}

void BagScrollView::fillSlot(int index, views::CustomUIButton& slot) {
    const ItemInfo& item = *listed_.at(std::size_t(index));
    slot.setFrame(getFrameOfItemAtIndex(index));
    slot.showItem(item, showsFull(item));
    slot.setUserInteractionEnabled(canInteract_);
    // An empty optional equals no id, so without a worn item or a highlight both come out false.
    const bool marked = lastSelectedButton_ == item.inventoryItemId();
    const bool checked = lastCheckedButton_ == item.inventoryItemId();
    if (slot.isSelecting() != marked) slot.setSelectedState(marked);
    if (slot.isChecking() != checked) slot.setCheckedState(checked);
}

void BagScrollView::showMarks() {
    for (const auto& button : buttonList()) {
        if (button->isHidden()) continue;
        const std::int32_t id = button->itemInfo().inventoryItemId();
        const bool marked = lastSelectedButton_ == id;
        const bool checked = lastCheckedButton_ == id;
        if (button->isSelecting() != marked) button->setSelectedState(marked);
        if (button->isChecking() != checked) button->setCheckedState(checked);
    }
}

void BagScrollView::scrollViewDidScroll(ScrollView& scrollView) {
    ItemGridView::scrollViewDidScroll(scrollView);
    cells_->scrolled();
}

void BagScrollView::setActiveItemFromLastTimeWithType(std::int32_t type) { setSelectedItem(getItemUsedOfType(type)); }

void BagScrollView::button_touched(views::CustomUIButton& button) {
    // The id and a copy are stored, not the slot, which may show another item by the time
    // acceptTouched runs. Both are set, and the grid is locked, before sendChangeItem, so an owner
    // that answers inside that call finds the touch waiting, and its unlocking is not undone
    // afterwards.
    nowButton_ = button.itemInfo().inventoryItemId();
    nowItem_ = copyOf(button);
    setCanInteract(false);
    setCheckedItem(copyOf(button));
    // A touch on the worn item selects nothing: it asks for a take-off.
    setSelectedItem(button.isSelecting() ? nullptr : copyOf(button));
    sendChangeItem();
}

void BagScrollView::acceptTouched(bool ok) {
    if (!nowButton_ || !nowItem_) return;
    lastCheckSuccess_ = ok;
    if (lastSelectedButton_ == nowButton_) {
        setSelectedItem(nullptr);
        lastSelectedButton_.reset();  // its highlight stays
        removeItemType(nowItem_->itemType(), getUsedListBaseOnGender());
    } else {
        setNowButtonSelectOrCheck(ok);
    }
    nowButton_.reset();
    nowItem_ = nullptr;
    showMarks();
}

void BagScrollView::setLastButtonUnSelect() {
    if (!lastSelectedButton_) return;
    // A highlight on another item, left by a refused touch, is not the worn item's and stays.
    if (lastCheckedButton_ == lastSelectedButton_) lastCheckedButton_.reset();
    lastSelectedButton_.reset();
}

void BagScrollView::setNowButtonSelectOrCheck(bool ok) {
    const auto me = GameController::myInfo();
    const std::int32_t level = me ? me->level().lv() : 0;
    // Say item 7 is worn and item 9 is touched. If 9 needs level 10 and the player has 5, the
    // marker stays on 7 and the highlight goes to 9; with level 10 and ok, both go to 9, which
    // also takes its type's place in the used list. Without a player record the level counts as 0.
    if (level < nowItem_->itemLevelRequire() || !ok) {
        lastCheckedButton_ = nowButton_;  // only the highlight moves
        return;
    }
    // The old marks go first; called after the two lines below, this would clear the new ones.
    setLastButtonUnSelect();
    lastSelectedButton_ = nowButton_;
    lastCheckedButton_ = nowButton_;
    replaceItemUsedListWithItem(nowItem_);
}

// The part of this class's interface that only the tests use.

views::CustomUIButton* BagScrollView::slotShowing(const Id& inventoryId) const {
    if (!inventoryId) return nullptr;
    // Hidden slots are skipped because their last record may still carry the id asked for.
    for (const auto& button : buttonList())
        if (!button->isHidden() && button->itemInfo().inventoryItemId() == *inventoryId) return button.get();
    return nullptr;
}

}  // namespace tavix::shop
