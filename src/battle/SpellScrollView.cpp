/*
 * Builds a grid of item slots and keeps the rules of choosing from it. addItems lays out the
 * slots, and from then on the state lives in them: chosen, dimmed, and a cooldown of their own
 * that the countdown methods rewrite. A touch goes to button_touched, which changes those states
 * before it runs the owner's action, so the owner reads the new choice. The limit starts at 0, so
 * nothing can be chosen until setMaxActiveItem raises it.
 */
#include "battle/SpellScrollView.h"

#include "core/ObjectRegistry.h"
#include "views/CustomUIButton.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>

namespace tavix::battle {

using namespace platform;
using namespace platform::ui;
using views::CustomUIButton;

namespace {

std::int32_t cooldownOf(const CustomUIButton& slot) { return slot.itemInfo().cooldown(); }

}  // namespace

SpellScrollView::SpellScrollView(const Rect& frame, const LifeGuard& target, std::function<void()> choose)
    : ScrollView(frame), buttonSelect_(views::picture("click.png")), targetChoose_(target), actionChoose_(std::move(choose)) {
    setBackgroundColor(views::kClear);
    setShowsVerticalScrollIndicator(false);
}

// The pitches are cut to whole points. With 3 a row, 50-point slots and gaps of 14 and 4, index 4
// is column 1 of row 1: x = 1 * 64 = 64, y = 1 * 54 + 2 * 4 = 62. A per-row count below 1 is taken
// as 1, which keeps the division valid.
Rect SpellScrollView::getFrameOfItemAtIndex(int index, bool, float itemDistanceHor, float itemDistanceVer,
                                            int itemsPerRow, Size itemSize) {
    const int perRow = std::max(itemsPerRow, 1);
    const float pitchX = std::trunc(itemSize.width + itemDistanceHor);
    const float pitchY = std::trunc(itemSize.height + itemDistanceVer);
    return Rect(float(index % perRow) * pitchX, float(index / perRow) * pitchY + 2 * itemDistanceVer, itemSize.width,
                itemSize.height);
}

void SpellScrollView::addItems(const std::vector<std::shared_ptr<ItemInfo>>& items, bool isNeedScale,
                               float itemDistanceHor, float itemDistanceVer, int itemsPerRow, float minHeight,
                               const Image& activeImage) {
    // A null item gets no slot but keeps its index, so its place in the grid stays empty.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]) addItem(*items[i], int(i), isNeedScale, itemDistanceHor, itemDistanceVer, itemsPerRow, activeImage);
    const int perRow = std::max(itemsPerRow, 1);
    const float rows = float((int(items.size()) - 1) / perRow) * kSlot + kSlot;
    setContentSize(Size(frame().size.width, std::max(rows, minHeight)));
}

void SpellScrollView::addItem(ItemInfo& item, int index, bool isNeedScale, float itemDistanceHor,
                              float itemDistanceVer, int itemsPerRow, const Image& activeImage) {
    // The slot starts available; the full cooldown stays on the record for showing.
    item.setCooldownForShow(item.cooldown());
    // Zeroed only after the full value is copied, and on the caller's own record; the slot made
    // below therefore starts at 0.
    item.setCooldown(0);
    const Rect frame =
        getFrameOfItemAtIndex(index, isNeedScale, itemDistanceHor, itemDistanceVer, itemsPerRow, {kSlot, kSlot});
    auto slot = initButton(frame, item, false, activeImage);
    slot->addDisableImage(false);
    addSubview(slot);
    buttonList_.push_back(std::move(slot));
}

std::shared_ptr<CustomUIButton> SpellScrollView::initButton(const Rect& frame, const ItemInfo& item, bool, const Image&) {
    auto slot = CustomUIButton::initWithBoostItem(item, frame, buttonSelect_);
    slot->addTarget(*this, TouchUpInside, [this](Control& sender) { button_touched(static_cast<CustomUIButton&>(sender)); });
    return slot;
}

void SpellScrollView::select(CustomUIButton& slot) {
    slot.setSelectedState(true);
    activeButton_ = &slot;
    chooseSpells_.push_back(slot.itemInfo().itemId());
}

void SpellScrollView::unselect(CustomUIButton* slot) {
    if (slot) slot->setSelectedState(false);
}

void SpellScrollView::button_touched(CustomUIButton& slot) {
    if (slot.customDisable()) {
        if (maxActiveItem_ != 1) return;  // dimmed by the limit: nothing, and nobody is told
        // A cooling slot can't be chosen, but touching it still lets go of the current choice. It
        // stays dimmed itself, as the undimming skips slots whose cooldown isn't 0.
        if (cooldownOf(slot) != 0) {
            unselect(activeButton_);
            activeButton_ = nullptr;
            enableAllItemWithoutUnselect();
        } else {
            // Dimmed only because another slot is chosen: the choice moves here.
            enableAllItemWithoutUnselect();
            // activeButton_ is null here when the dimming came from the owner through
            // disableAllItem, and unselect accepts that. The undimming above takes the cover off
            // the touched slot; disableAllUnselectItem then dims the rest again.
            unselect(activeButton_);
            select(slot);
            disableAllUnselectItem();
        }
    } else if (slot.isSelecting()) {
        slot.setSelectedState(false);
        // Other choices stay; only the dimming put on at the limit is lifted, as there is room
        // again.
        enableAllItemWithoutUnselect();
        activeButton_ = nullptr;
        removeSpellFromChooseList(slot.itemInfo().itemId());
    } else if (countSelectedButton() < maxActiveItem_) {
        // With a limit of 2 the first choice leaves the other slots free; the second makes the
        // count 2 and dims the rest.
        select(slot);
        if (countSelectedButton() == maxActiveItem_) disableAllUnselectItem();
    }
    if (actionChoose_ && targetChoose_.alive()) actionChoose_();
}

int SpellScrollView::countSelectedButton() const {
    return int(std::count_if(buttonList_.begin(), buttonList_.end(), [](const auto& b) { return b->isSelecting(); }));
}

void SpellScrollView::disableAllUnselectItem() {
    for (const auto& slot : buttonList_)
        if (!slot->isSelecting()) slot->addDisableImage(true);
}

void SpellScrollView::disableAllItem(bool disable) {
    for (const auto& slot : buttonList_) {
        slot->setSelectedState(false);
        slot->addDisableImage(disable);
    }
    activeButton_ = nullptr;
}

void SpellScrollView::enableAllItemWithoutUnselect() {
    for (const auto& slot : buttonList_)
        if (cooldownOf(*slot) == 0) slot->addDisableImage(false);
}

void SpellScrollView::enableAllItem() {
    for (const auto& slot : buttonList_) {
        slot->setSelectedState(false);
        slot->addDisableImage(cooldownOf(*slot) != 0);
    }
}

void SpellScrollView::decreaseItemCountDown() {
    for (const auto& slot : buttonList_) {
        if (cooldownOf(*slot) == 0) continue;
        // The change is made on a copy and handed back through setItemInfo. A cooldown of 2 goes
        // to 1, then to 0, and is skipped from then on.
        ItemInfo item = slot->itemInfo();
        item.setCooldown(std::max(0, item.cooldown() - 1));  // a wait below 0 is over too
        slot->setItemInfo(item);
    }
}

bool SpellScrollView::setItemCountDown(std::int32_t itemId, std::int32_t turns) {
    for (const auto& slot : buttonList_) {
        if (slot->itemInfo().itemId() != itemId) continue;
        ItemInfo item = slot->itemInfo();
        item.setCooldown(turns);
        slot->setItemInfo(item);
        return true;
    }
    return false;
}

void SpellScrollView::setUserSpell() {
    for (const std::int32_t id : ObjectRegistry::getInstance().playerSpellList()) chooseSpells_.push_back(id);
}

// Takes out every entry with this id, so a spell listed twice is gone after one call.
void SpellScrollView::removeSpellFromChooseList(std::int32_t spellId) { std::erase(chooseSpells_, spellId); }

}  // namespace tavix::battle
