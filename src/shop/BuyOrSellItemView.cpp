/*
 * Lets one dialog serve both as a question about an item with its price and as a plain notice,
 * hiding the parts of one mode when the other is shown. Labels, pictures and buttons are built on
 * first use and then kept, taking new texts at later showings. The question's parts sit in a view
 * of their own, so one call hides them together, while the notice's label and button hang on the
 * dialog itself. Both modes call addToOpenGLView last, once their contents are set.
 */
#include "shop/BuyOrSellItemView.h"

#include "shop/ShopDialogParts.h"

#include "core/GameResources.h"
#include "core/model/ItemInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

BuyOrSellItemView::BuyOrSellItemView(const LifeGuard& target, std::function<void()> ok) {
    setTarget(target, std::move(ok));
    setNPC(GameResources::getImageNameOf("NPC_MARKET").value_or(""));
}

// Has to come before the first item question: createButtonOk makes its button once and binds it to
// what is stored here at that time.
void BuyOrSellItemView::setTarget(const LifeGuard& target, std::function<void()> ok) {
    targetOK_ = target;
    actionOK_ = std::move(ok);
}

void BuyOrSellItemView::showWithItemInfo(const ItemInfo& item, const std::string& message) {
    // The parts made below are added to this view, so it must exist before the create calls.
    if (!showItemView_) {
        showItemView_ = make<View>(kFrame);
        addSubview(showItemView_);
    }
    showItemView_->setHidden(false);
    createInformTextWithMessage(message);
    createItemImage(item.itemIdForImage(), item.itemName());
    createImageValueByGold(item.itemGoldCost(), item.itemCost());
    createButtonOk();
    if (textOnlyLabel_) textOnlyLabel_->setHidden(true);
    if (textOnlyOk_) textOnlyOk_->setHidden(true);
    addToOpenGLView();
}

void BuyOrSellItemView::showTextOnly(const std::string& text) {
    if (!textOnlyLabel_) {
        textOnlyLabel_ = dialog_parts::layoutLabel(*this, kLayout, "TXT_ONLY", true, true);
        // The notice's OK, where the item mode's stands: it only closes the notice.
        textOnlyOk_ = dialog_parts::okButton(*this, kLayout, LifeGuard(*this), [this] { closeDialog(); });
        textOnlyOk_->setCancelControl(true);
        textOnlyOk_->setDefaultControl(true);
    }
    textOnlyLabel_->setHidden(false);
    textOnlyLabel_->setText(text);
    textOnlyOk_->setHidden(false);
    // There is no item view yet when the dialog's first showing is a notice.
    if (showItemView_) showItemView_->setHidden(true);
    addToOpenGLView();
}

void BuyOrSellItemView::createInformTextWithMessage(const std::string& message) {
    if (!informText_) informText_ = dialog_parts::layoutLabel(*showItemView_, kLayout, "INFORM", true, true);
    informText_->setText(message);
}

void BuyOrSellItemView::createItemImage(std::int32_t imageId, const std::string& name) {
    if (!itemImageView_) {
        auto picture = dialog_parts::itemPicture(*showItemView_, kLayout, true);
        itemImageView_ = std::move(picture.image);
        itemName_ = std::move(picture.name);
    }
    // The last item's picture is cleared first, so that it cannot stand beside the new name should
    // showItemPicture set none.
    itemImageView_->setImage({});
    views::showItemPicture(*itemImageView_, GameResources::getItemObject(imageId));
    itemName_->setText(name);
}

void BuyOrSellItemView::createImageValueByGold(std::int32_t gold, std::int32_t stone) {
    if (!goldImageView_) {
        const auto icon = [this](const char* key) {
            auto view = make<ImageView>();
            view->setImage(views::layoutPicture(key));
            view->setUserInteractionEnabled(false);
            // Both icons start where one price stands, so the two-price rows keep that x and size.
            GameResources::resetUI(*view, dialog_parts::kGroup, kLayout, "GOLD_STONE_IMG");
            showItemView_->addSubview(view);
            return view;
        };
        goldImageView_ = icon("UPGRADE_MONEY_ICON");
        stoneImageView_ = icon("UPGRADE_STONE_ICON");
        goldAmount_ = dialog_parts::layoutLabel(*showItemView_, kLayout, "GOLD_STONE_LBL", false, false);
        stoneAmount_ = dialog_parts::layoutLabel(*showItemView_, kLayout, "GOLD_STONE_LBL", false, false);
    }
    // Gold 500 with stone 3 shows both rows, 500 with 0 gold alone, 0 with 3 stone alone, and 0
    // with 0 the stone price 0.
    if (gold >= 1 && stone >= 1)
        showBoldValuesWithGold(gold, stone);
    else if (gold < 1)
        showStoneOnly(stone);  // a stone price of 0 is shown too
    else
        showGoldOnly(gold);
}

void BuyOrSellItemView::showOne(ImageView& icon, Label& amount, std::int32_t price, ImageView& otherIcon,
                                Label& otherAmount) {
    amount.setText(std::to_string(price));
    // showBoldValuesWithGold moves the icons and amounts into two rows and the views are reused,
    // so a single price must be put back at its layout place here.
    GameResources::resetUI(icon, dialog_parts::kGroup, kLayout, "GOLD_STONE_IMG");
    GameResources::resetUI(amount, dialog_parts::kGroup, kLayout, "GOLD_STONE_LBL");
    icon.setHidden(false);
    amount.setHidden(false);
    otherIcon.setHidden(true);
    otherAmount.setHidden(true);
}

void BuyOrSellItemView::showGoldOnly(std::int32_t gold) {
    showOne(*goldImageView_, *goldAmount_, gold, *stoneImageView_, *stoneAmount_);
}

void BuyOrSellItemView::showStoneOnly(std::int32_t stone) {
    showOne(*stoneImageView_, *stoneAmount_, stone, *goldImageView_, *goldAmount_);
}

void BuyOrSellItemView::showBoldValuesWithGold(std::int32_t gold, std::int32_t stone) {
    goldAmount_->setText(std::to_string(gold));
    stoneAmount_->setText(std::to_string(stone));
    const Rect goldIcon = goldImageView_->frame();
    const Rect stoneIcon = stoneImageView_->frame();
    // Both icons take the gold icon's x and only the heights change, so showing two prices again
    // gives the same rows. With a gold icon at x 100 and 16 wide, its amount starts at 100 + 16 +
    // 6 = 122. The stone row lies at 193 and the gold row at 218, their amounts 2 lower.
    stoneImageView_->setFrame(Rect(goldIcon.origin.x, kStoneRowY, stoneIcon.size.width, stoneIcon.size.height));
    stoneAmount_->setFrame(Rect(Point(goldIcon.origin.x + stoneIcon.size.width + kAmountGap, kStoneRowY + 2), kAmountSize));
    goldImageView_->setFrame(Rect(goldIcon.origin.x, kGoldRowY, goldIcon.size.width, goldIcon.size.height));
    goldAmount_->setFrame(Rect(Point(goldIcon.origin.x + goldIcon.size.width + kAmountGap, kGoldRowY + 2), kAmountSize));
    // An earlier single price has hidden the other icon and amount.
    for (View* view : {static_cast<View*>(goldImageView_.get()), static_cast<View*>(stoneImageView_.get()),
                       static_cast<View*>(goldAmount_.get()), static_cast<View*>(stoneAmount_.get())})
        view->setHidden(false);
}

void BuyOrSellItemView::createButtonOk() {
    // Bound to the target and action stored now, at the first showing.
    if (!okButton_) okButton_ = dialog_parts::okButton(*showItemView_, kLayout, targetOK_, actionOK_);
}

}  // namespace tavix::shop
