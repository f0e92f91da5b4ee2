/*
 * Fills the item grid and keeps its selection in step with the picks. Showing a type clears the
 * old slots, then either lists the type at once from the catalogue store or asks the server and
 * leaves the spinner turning until the answer is listed. Both ways end in the same listing step,
 * which reuses slots, marks the pick and sets the selected item from the used list. Touches change
 * the slot, the selected item and the used list together before the owner is told.
 */
#include "shop/MarketScrollView.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "net/GlobalService.h"
#include "platform/ui/ActivityIndicator.h"
#include "views/CustomUIButton.h"

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

std::shared_ptr<MarketScrollView> MarketScrollView::init() { return make<MarketScrollView>(); }

MarketScrollView::MarketScrollView() { initLoadingView(); }

void MarketScrollView::initLoadingView() {
    icon_ = make<ActivityIndicator>(IndicatorStyle::WhiteLarge);
    GameResources::resetUI(*icon_, "SHOP_ITEM", "LOADING_ICON");
}

// One record of the type counts as loaded. An answer without records leaves the type unloaded, so
// its next showing asks again.
bool MarketScrollView::shopAlreadyLoadType(std::int32_t type) {
    for (const auto& item : ObjectRegistry::getInstance().shopItemList())
        if (item && item->itemType() == type) return true;
    return false;
}

void MarketScrollView::showLoading() {
    // Back to the first page sideways; the vertical offset stays.
    setContentOffset(Point(0, contentOffset().y));
    if (!icon_->superview()) addSubview(icon_);
    icon_->startAnimating();
    setUserInteractionEnabled(false);
    loading_ = true;
}

// Also runs for a type listed from the store, where it ends a wait left over from a tab still
// loading.
void MarketScrollView::hideLoading() {
    icon_->stopAnimating();
    icon_->removeFromSuperview();
    setUserInteractionEnabled(true);
    loading_ = false;
    catalogueWait_.end();
}

void MarketScrollView::resetItemListWithType(std::int32_t type, std::int8_t gender) {
    showLoading();
    setActiveGender(gender);
    removeOldButtons();
    setActiveItemType(type);
    setSelectedItem(nullptr);
    if (shopAlreadyLoadType(type)) {
        showListItemType(type, gender);
        hideLoading();
        return;
    }
    // The spinner stays until the answer lists the type.
    catalogueWait_.begin();
    // The insert succeeds only while no request for the type is out, so returning to a loading tab
    // restarts the wait without a second request.
    if (pending_.insert(type).second)
        GlobalService::getInstance().getShopItemListWithShopType(static_cast<std::int8_t>(type), 0, kCatalogueLimit);
}

// Leaves the spinner and the wait running even when it lists the type; hideLoading ends them.
bool MarketScrollView::onLoadShopWithType(std::int32_t type, std::int8_t gender) {
    pending_.erase(type);
    if (type != activeItemType()) return false;  // a late answer of a tab no longer shown
    setActiveGender(gender);
    showListItemType(type, gender);
    return true;
}

void MarketScrollView::removeOldButtons() {
    for (const auto& button : buttonList()) {
        button->setHidden(true);
        button->setSelectedState(false);
        button->setCheckedState(false);
    }
}

// The index advances only for listed items, so no slot is left empty: for gender 1, records
// requiring 0, 1 and -1 give slots 0 and 1 to the last two.
void MarketScrollView::showListItemType(std::int32_t type, std::int8_t gender) {
    forgetItems();
    lastButton_ = nullptr;
    int index = 0;
    // A copy: the store may grow while the slots are made.
    const auto store = ObjectRegistry::getInstance().shopItemList();
    for (const auto& item : store) {
        if (!item || item->itemType() != type) continue;
        if (item->itemGenderRequire() != gender && item->itemGenderRequire() != -1) continue;
        addItemToView(item, index++);
    }
    setContentForCount(index);
    setActiveItemFromLastTimeWithType(type);
}

void MarketScrollView::addItemToView(const ItemPtr& item, int index) {
    const Rect frame = getFrameOfItemAtIndex(index);
    const std::int32_t itemId = item->itemId();
    const auto made =
        findOrCreateItemInButtonList(*item, frame, [itemId](const ItemInfo& slot) { return slot.itemId() == itemId; });
    views::CustomUIButton& button = *made;
    if (!button.superview()) addSubview(made);
    // A reused slot was hidden by removeOldButtons.
    button.setHidden(false);
    // The type's pick as the used list stands now, or the boss passport when the shop was opened for it.
    const ItemPtr pick = getItemUsedOfType(item->itemType());
    const bool picked = (pick && pick->itemId() == itemId) ||
                        (itemId == kPassportItemId && GameController::getMarketDefaultType() == ItemInfo::kMagicStone);
    if (picked && !getSelectedItem()) {
        button.setSelectedState(true);
        button.setCheckedState(true);
        lastButton_ = &button;
        replaceItemUsedListWithItem(item);
    }
}

// Runs after the slots are made, so a passport picked during listing is selected too.
void MarketScrollView::setActiveItemFromLastTimeWithType(std::int32_t type) { setSelectedItem(getItemUsedOfType(type)); }

void MarketScrollView::button_touched(views::CustomUIButton& button) {
    if (button.isSelecting()) {
        setCheckedItem(copyOf(button));
        setSelectedItem(nullptr);
        button.setSelectedState(false);
        // The pick goes before the owner hears of it, so the owner's try-on sees the type bare.
        removeItemType(button.itemInfo().itemType(), getUsedListBaseOnGender());
        sendChangeItem();
        return;
    }
    // After a deselection this still points at that slot, whose check mark is cleared here. It may
    // be the touched slot itself, so clearing comes before setting.
    if (lastButton_) {
        lastButton_->setSelectedState(false);
        lastButton_->setCheckedState(false);
    }
    button.setSelectedState(true);
    button.setCheckedState(true);
    lastButton_ = &button;
    const ItemPtr item = copyOf(button);
    setCheckedItem(item);
    setSelectedItem(item);
    replaceItemUsedListWithItem(item);
    sendChangeItem();
}

}  // namespace tavix::shop
