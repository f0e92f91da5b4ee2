#include "shop/StoneInfoView.h"

#include "core/GameResources.h"
#include "core/model/ItemInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shop/StatLines.h"
#include "views/Widgets.h"

#include <algorithm>
#include <utility>

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

StoneInfoView::StoneInfoView(const Rect& frame) : StatPanel(frame) {
    initItemName();
    initItemMoney();
    initItemDescription();
    setUserInteractionEnabled(false);
}

void StoneInfoView::initItemName() {
    // The name, on the plate the gear panel's name has, so the light text stands out; the plate
    // two points taller than the line above and below, so that it holds the descenders too.
    const float width = frame().size.width;
    const float nameHeight = stat_lines::lineHeight();
    const Size picture = views::imageSize(kNamePlate, Size(124, 12));
    const Size plate{picture.width, std::max(picture.height, nameHeight + 4)};
    auto plateView = views::imageView(kNamePlate, Point((width - plate.width) / 2, 0), plate);
    plateView->setFrame(Rect(plateView->frame().origin, plate));
    addSubview(plateView);
    itemNameLabel_ = views::gameLabel(Rect(0, 2, width, nameHeight), "", stat_lines::kFontSize, stat_lines::kPlateColour);
    itemNameLabel_->setNumberOfLines(0);
    itemNameLabel_->setLineBreakMode(LineBreak::WordWrap);
    itemNameLabel_->setBackgroundColor(views::kClear);
    addSubview(itemNameLabel_);
}

void StoneInfoView::initItemMoney() {
    // The prices, where the dearest one the rule offers (ten digits) still ends inside the panel,
    // clear of the buy button beside it.
    stoneItem_ = make<Label>();
    mStoneView_ = make<ImageView>();
    resetLabel(stoneItem_, "UPGRADE_STONE_ICON", 63, 182, 55, mStoneView_);
    goldItem_ = make<Label>();
    mGoldView_ = make<ImageView>();
    resetLabel(goldItem_, "UPGRADE_MONEY_ICON", 63, 194, 55, mGoldView_);
}

void StoneInfoView::initItemDescription() {
    itemDescriptionLabel_ = make<Label>();
    itemDescriptionLabel_->setTextAlignment(TextAlign::Center);
    itemDescriptionLabel_->setNumberOfLines(0);
    itemDescriptionLabel_->setLineBreakMode(LineBreak::WordWrap);
    itemDescriptionLabel_->setBackgroundColor(views::kClear);
    itemDescriptionLabel_->setUserInteractionEnabled(false);
    GameResources::resetUI(*itemDescriptionLabel_, "SHOP_ITEM", "ICON_ITEM", "STONE_DES");
    // Inside the panel's drawn inner frame, whose lines run down its sides.
    constexpr float kInnerFrame = 6;
    const Rect box = itemDescriptionLabel_->frame();
    itemDescriptionLabel_->setFrame(Rect(box.minX() + kInnerFrame, box.minY(), box.size.width - 2 * kInnerFrame, box.size.height));
    addSubview(itemDescriptionLabel_);
}

void StoneInfoView::setName(const std::string& name) { itemNameLabel_->setText(name); }

void StoneInfoView::setDescription(const std::string& description) { itemDescriptionLabel_->setText(description); }

void StoneInfoView::showPrices(bool shown) {
    for (View* view : {static_cast<View*>(stoneItem_.get()), static_cast<View*>(goldItem_.get()),
                       static_cast<View*>(mStoneView_.get()), static_cast<View*>(mGoldView_.get())})
        view->setHidden(!shown);
}

void StoneInfoView::resetItemInfo(const ItemInfo* item) {
    if (!item) {
        setName("");
        setDescription("");
        showPrices(false);
        return;
    }
    setName(item->itemName());
    setDescription(item->itemDescription());
    showPrices(true);
    setPrice(*goldItem_, item->itemGoldCost());
    setPrice(*stoneItem_, item->itemCost());
}

}  // namespace tavix::shop
