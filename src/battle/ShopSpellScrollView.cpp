/*
 * Lays spells out as a scrolling grid of touchable cells and keeps track of which are chosen and
 * which was touched last. addItems builds the cells, and a touch runs button_touched, which
 * updates the marks, chooseSpells_ and activeItem_ before it calls the owner. The marks on the
 * cells decide whether another spell fits, while chooseSpells_ holds the ids handed out. The
 * maximum starts at 0, so a touch can choose nothing until set_maxActiveItem raises it.
 */
#include "battle/ShopSpellScrollView.h"

#include "core/ObjectRegistry.h"
#include "views/CustomUIButton.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>

namespace tavix::battle {

using namespace platform;
using namespace platform::ui;
using views::CustomUIButton;

std::shared_ptr<ShopSpellScrollView> ShopSpellScrollView::initWithFrame(const Rect& frame, const LifeGuard& target,
                                                                        std::function<void()> choose) {
    return make<ShopSpellScrollView>(frame, target, std::move(choose));
}

ShopSpellScrollView::ShopSpellScrollView(const Rect& frame, const LifeGuard& target, std::function<void()> choose)
    : ScrollView(frame), buttonSelect_(views::picture(kSelectImage)) {
    setTarget(target, std::move(choose));
    setBackgroundColor(views::kClear);
    setShowsVerticalScrollIndicator(false);
}

void ShopSpellScrollView::setTarget(const LifeGuard& target, std::function<void()> choose) {
    targetChoose_ = target;
    actionChoose_ = std::move(choose);
}

void ShopSpellScrollView::setUserSpell(const std::vector<std::int32_t>& spellIds) { chooseSpells_ = spellIds; }

// Index 3 with 60 by 60 cells is column 1, row 1: x = 68 + 24 = 92 and y = 77 + 24 = 101.
Rect ShopSpellScrollView::getFrameOfItemAtIndex(int index, Size itemSize) const {
    const int column = index % itemsPerRow_;
    const int row = index / itemsPerRow_;
    return Rect(float(column) * std::trunc(itemSize.width + kGapHor) + kMargin,
                float(row) * std::trunc(itemSize.height + kGapVer) + kMargin, itemSize.width, itemSize.height);
}

void ShopSpellScrollView::addItems(const std::vector<std::shared_ptr<ItemInfo>>& spells) {
    // A catalogue sent again replaces the cells rather than adding a second set.
    for (const auto& cell : buttonList_) cell->removeFromSuperview();
    buttonList_.clear();
    // It points at one of the cells just dropped, so it must be cleared with them; activeItem_ is
    // a copy and stays valid.
    oldSender_ = nullptr;
    // The next index is the number of cells so far, so a null entry leaves no gap in the grid.
    for (const auto& spell : spells)
        if (spell) addItem(*spell, int(buttonList_.size()));
    const int count = int(buttonList_.size());
    const float pitch = std::trunc(kCell.height + kGapVer);
    // Five spells end in row 2: 2 * 77 + 24 + 60 = 238. With none, -1 / 2 truncates to 0 and the
    // height is that of one row, 84.
    setContentSize(Size(frame().size.width, float((count - 1) / itemsPerRow_) * pitch + kMargin + kCell.height));
}

void ShopSpellScrollView::addItem(const ItemInfo& spell, int index) {
    auto cell = initButton(getFrameOfItemAtIndex(index, kCell), spell);
    cell->addDisableImage(false);
    const auto& carried = ObjectRegistry::getInstance().playerSpellList();
    if (std::find(carried.begin(), carried.end(), spell.itemId()) != carried.end()) cell->setSelectedState(true);
    addSubview(cell);
    buttonList_.push_back(std::move(cell));
}

std::shared_ptr<CustomUIButton> ShopSpellScrollView::initButton(const Rect& frame, const ItemInfo& spell) {
    auto cell = CustomUIButton::initWithBoostItem(spell, frame, buttonSelect_);
    cell->addTarget(*this, TouchUpInside, [this](Control& sender) { button_touched(static_cast<CustomUIButton&>(sender)); });
    return cell;
}

void ShopSpellScrollView::button_touched(CustomUIButton& cell) {
    // Cleared first, so touching the same cell again still ends with it highlighted.
    if (oldSender_) oldSender_->setCheckedState(false);
    const std::int32_t id = cell.itemInfo().itemId();
    if (cell.isSelecting()) {
        cell.setSelectedState(false);
        removeSpellFromChooseList(id);
    } else if (countSelectedButton() != maxActiveItem_ && countSelectedButton() < maxActiveItem_) {
        // With 3 allowed and 3 marked, touching a fourth cell skips this and only makes it the
        // active one.
        cell.setSelectedState(true);
        chooseSpells_.push_back(id);
    }
    cell.setCheckedState(true);
    activeItem_ = cell.itemInfo();
    oldSender_ = &cell;
    // Comes last because the owner's action reads activeItem_, which must already be this cell's
    // spell.
    if (actionChoose_ && targetChoose_.alive()) actionChoose_();
}

int ShopSpellScrollView::countSelectedButton() const {
    return int(std::count_if(buttonList_.begin(), buttonList_.end(), [](const auto& c) { return c->isSelecting(); }));
}

// Erases every copy of the id, so a duplicate in the list goes with it.
void ShopSpellScrollView::removeSpellFromChooseList(std::int32_t spellId) { std::erase(chooseSpells_, spellId); }

void ShopSpellScrollView::resetCheck() {
    if (oldSender_) oldSender_->setCheckedState(false);
}

}  // namespace tavix::battle
