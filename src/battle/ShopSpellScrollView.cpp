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

ShopSpellScrollView::ShopSpellScrollView(const Rect& frame, const LifeGuard& target, std::function<void()> choose)
    : ScrollView(frame), buttonSelect_(views::picture(kSelectImage)), targetChoose_(target), actionChoose_(std::move(choose)) {
    setBackgroundColor(views::kClear);
    setShowsVerticalScrollIndicator(false);
}

void ShopSpellScrollView::setUserSpell(const std::vector<std::int32_t>& spellIds) { chooseSpells_ = spellIds; }

Rect ShopSpellScrollView::getFrameOfItemAtIndex(int index, Size itemSize) const {
    const int column = index % kItemsPerRow;
    const int row = index / kItemsPerRow;
    return Rect(float(column) * std::trunc(itemSize.width + kGapHor) + kMargin,
                float(row) * std::trunc(itemSize.height + kGapVer) + kMargin, itemSize.width, itemSize.height);
}

void ShopSpellScrollView::addItems(const std::vector<std::shared_ptr<ItemInfo>>& spells) {
    // A catalogue sent again replaces the cells rather than adding a second set.
    for (const auto& cell : buttonList_) cell->removeFromSuperview();
    buttonList_.clear();
    oldSender_ = nullptr;
    const auto& carried = ObjectRegistry::getInstance().playerSpellList();
    for (const auto& spell : spells) {
        if (!spell) continue;
        auto cell = CustomUIButton::initWithBoostItem(*spell, getFrameOfItemAtIndex(int(buttonList_.size()), kCell),
                                                      buttonSelect_);
        cell->addDisableImage(false);
        if (std::find(carried.begin(), carried.end(), spell->itemId()) != carried.end()) cell->setSelectedState(true);
        cell->addTarget(*this, TouchUpInside, [this](Control& sender) { button_touched(static_cast<CustomUIButton&>(sender)); });
        addSubview(cell);
        buttonList_.push_back(std::move(cell));
    }
    const int count = int(buttonList_.size());
    const float pitch = std::trunc(kCell.height + kGapVer);
    setContentSize(Size(frame().size.width, float((count - 1) / kItemsPerRow) * pitch + kMargin + kCell.height));
}

void ShopSpellScrollView::button_touched(CustomUIButton& cell) {
    if (oldSender_) oldSender_->setCheckedState(false);
    const std::int32_t id = cell.itemInfo().itemId();
    if (cell.isSelecting()) {
        cell.setSelectedState(false);
        removeSpellFromChooseList(id);
    } else if (countSelectedButton() != maxActiveItem_ && countSelectedButton() < maxActiveItem_) {
        cell.setSelectedState(true);
        chooseSpells_.push_back(id);
    }
    cell.setCheckedState(true);
    activeItem_ = cell.itemInfo();
    oldSender_ = &cell;
    if (actionChoose_ && targetChoose_.alive()) actionChoose_();
}

int ShopSpellScrollView::countSelectedButton() const {
    return int(std::count_if(buttonList_.begin(), buttonList_.end(), [](const auto& c) { return c->isSelecting(); }));
}

void ShopSpellScrollView::removeSpellFromChooseList(std::int32_t spellId) { std::erase(chooseSpells_, spellId); }

void ShopSpellScrollView::resetCheck() {
    if (oldSender_) oldSender_->setCheckedState(false);
}

}  // namespace tavix::battle
