#include "shop/BagScrollView.h"

#include "core/GameController.h"
#include "core/model/Player.h"
#include "shop/TryOn.h"
#include "views/CustomUIButton.h"

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

BagScrollView::BagScrollView() = default;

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
    setUserInteractionEnabled(false);
}

void BagScrollView::hideLoading() { setUserInteractionEnabled(true); }

void BagScrollView::setCanInteract(bool on) {
    setUserInteractionEnabled(on);
    for (const auto& button : buttonList()) button->setUserInteractionEnabled(on);
}

void BagScrollView::resetItemListWithType(std::int32_t type, std::int8_t gender) {
    showLoading();
    setActiveGender(gender);
    for (const auto& button : buttonList()) {
        button->removeFromSuperview();
        button->setSelectedState(false);
        button->setCheckedState(false);
    }
    lastSelectedButton_ = nullptr;
    lastCheckedButton_ = nullptr;
    setActiveItemType(type);
    setSelectedItem(nullptr);
    showListItemType(type, gender);
    setActiveItemFromLastTimeWithType(type);
    hideLoading();
}

void BagScrollView::showListItemType(std::int32_t type, std::int8_t gender) {
    int index = 0;
    if (const auto me = GameController::myInfo()) {
        const auto items = me->itemList();  // a copy: the slots keep their own records anyway
        for (const auto& item : items) {
            if (!item || item->itemType() != type) continue;
            if (item->itemGenderRequire() != gender && item->itemGenderRequire() != -1) continue;
            addItemToView(item, index++);
        }
    }
    setContentForCount(index);
}

void BagScrollView::addItemToView(const ItemPtr& item, int index) {
    const std::int32_t inventoryId = item->inventoryItemId();
    const auto made = findOrCreateItemInButtonList(
        *item, getFrameOfItemAtIndex(index), [inventoryId](const ItemInfo& slot) { return slot.inventoryItemId() == inventoryId; });
    views::CustomUIButton& button = *made;
    addSubview(made);
    const ItemPtr worn = getItemUsedOfType(item->itemType());
    if (worn && worn->inventoryItemId() == inventoryId && !getSelectedItem()) {
        button.setSelectedState(true);
        button.setCheckedState(true);
        lastSelectedButton_ = &button;
        lastCheckedButton_ = &button;
    }
}

void BagScrollView::setActiveItemFromLastTimeWithType(std::int32_t type) { setSelectedItem(getItemUsedOfType(type)); }

void BagScrollView::button_touched(views::CustomUIButton& button) {
    nowButton_ = &button;
    setCanInteract(false);
    setCheckedItem(copyOf(button));
    setSelectedItem(button.isSelecting() ? nullptr : copyOf(button));
    sendChangeItem();
}

void BagScrollView::acceptTouched(bool ok) {
    if (!nowButton_) return;
    lastCheckSuccess_ = ok;
    if (nowButton_->isSelecting()) {
        setSelectedItem(nullptr);
        nowButton_->setSelectedState(false);  // its highlight stays
        removeItemType(nowButton_->itemInfo().itemType(), getUsedListBaseOnGender());
    } else {
        setNowButtonSelectOrCheck(ok);
    }
    nowButton_ = nullptr;
}

void BagScrollView::setLastButtonUnSelect() {
    if (!lastSelectedButton_) return;
    lastSelectedButton_->setSelectedState(false);
    lastSelectedButton_->setCheckedState(false);
}

void BagScrollView::setNowButtonSelectOrCheck(bool ok) {
    const auto me = GameController::myInfo();
    const std::int32_t level = me ? me->level().lv() : 0;
    if (level < nowButton_->itemInfo().itemLevelRequire() || !ok) {
        if (lastCheckedButton_) lastCheckedButton_->setCheckedState(false);
        nowButton_->setCheckedState(true);
        lastCheckedButton_ = nowButton_;
        return;
    }
    setLastButtonUnSelect();
    if (lastCheckedButton_) lastCheckedButton_->setCheckedState(false);
    nowButton_->setSelectedState(true);
    nowButton_->setCheckedState(true);
    lastSelectedButton_ = nowButton_;
    lastCheckedButton_ = nowButton_;
    replaceItemUsedListWithItem(copyOf(*nowButton_));
}

}  // namespace tavix::shop
