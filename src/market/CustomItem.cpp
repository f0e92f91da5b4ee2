/*
 * Builds a square item cell from stacked views: the frame button at the bottom, the item's picture
 * above it and the selection ring on top. Picture and ring are made on first need and then hidden
 * or reused, so a cell can change items without being rebuilt. The constructor and later changes
 * share showItem, except that a cell born empty only disables its button.
 */
#include "market/CustomItem.h"

#include "views/Widgets.h"

namespace tavix::market {

using namespace platform::ui;

std::shared_ptr<CustomItem> CustomItem::initWithBackGroundImage(const std::string& backgroundImage,
                                                             const std::string& itemImage, int itemID, int itemIndex,
                                                             float size, LifeGuard target, Action action) {
    return std::make_shared<CustomItem>(backgroundImage, itemImage, itemID, itemIndex, size, std::move(target),
                                        std::move(action));
}

CustomItem::CustomItem(const std::string& backgroundImage, const std::string& itemImage, int itemID, int itemIndex,
                       float size, LifeGuard target, Action action)
    : Control(platform::Rect(0, 0, size, size)), target_(std::move(target)), action_(std::move(action)), itemID_(itemID) {
    btnItem_ = make<Button>(platform::Rect(0, 0, size, size));
    btnItem_->setBackgroundImage(views::picture(backgroundImage));
    addSubview(btnItem_);
    if (itemID == kEmpty) {
        btnItem_->setEnabled(false);
        return;
    }
    showItem(itemImage, itemID, itemIndex);
}

void CustomItem::wireAction() {
    // showItem comes here for each item; a second registration would run the action twice per tap.
    if (wired_) return;
    wired_ = true;
    // The sender is passed at tap time, so the action reads the tag of the item shown now and
    // reuse needs no new wiring.
    btnItem_->addTarget(target_, TouchUpInside, [action = action_](Control& sender) {
        if (action) action(static_cast<Button&>(sender));
    });
}

void CustomItem::showItem(const std::string& itemImage, int itemID, int itemIndex) {
    itemID_ = itemID;
    // The ring marked the former item, so the owner must set it again if the new one is selected.
    removeAroundEffect();
    if (itemID == kEmpty) {
        btnItem_->setEnabled(false);
        btnItem_->setTag(0);
        if (imgItem_) {
            imgItem_->setImage(Image());  // a picture still on its way for the item before never shows
            imgItem_->setHidden(true);
        }
        return;
    }
    wireAction();
    btnItem_->setEnabled(true);
    btnItem_->setTag(itemIndex);
    if (!imgItem_) {
        // The inset applies on both sides: a cell of 60 gets a picture of 40 by 40 at (10, 10).
        const float size = bounds().size.width;
        imgItem_ = make<ImageView>(platform::Rect(kInset, kInset, size - 2 * kInset, size - 2 * kInset));
        imgItem_->setUserInteractionEnabled(false);
        // Placed directly above the button, so it stays under a ring that was added earlier.
        insertSubviewAbove(imgItem_, btnItem_.get());
    }
    // Cleared first, or a reused cell would show the former item's picture until the new one
    // arrives.
    imgItem_->setImage(Image());
    imgItem_->setHidden(false);
    views::showItemPicture(*imgItem_, itemImage);  // the item before's picture, still on its way, never shows
}

void CustomItem::setAroundEffect() {
    if (aroundImg_) {
        aroundImg_->setHidden(false);
        return;
    }
    aroundImg_ = make<ImageView>(platform::Rect(0, 0, bounds().size.width, bounds().size.height));
    aroundImg_->setImage(views::picture(kRingImage));
    // The ring covers the whole cell, so it must let taps through to the button.
    aroundImg_->setUserInteractionEnabled(false);
    addSubview(aroundImg_);
}

void CustomItem::removeAroundEffect() {
    if (aroundImg_) aroundImg_->setHidden(true);
}

}  // namespace tavix::market
