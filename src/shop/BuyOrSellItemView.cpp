#include "shop/BuyOrSellItemView.h"

#include "core/GameResources.h"
#include "core/model/ItemInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

namespace {
constexpr Color4B kPictureBackground{188, 168, 131, 255};
constexpr Color4B kPictureBorder{111, 91, 91, 255};
constexpr float kPictureRadius = 5;
}  // namespace

std::shared_ptr<View> pictureFrame(const Rect& frame) {
    auto view = make<View>(frame);
    view->setBackgroundColor(kPictureBackground);
    view->setCornerRadius(kPictureRadius);
    view->setClipsToBounds(true);
    view->setBorderWidth(1);
    view->setBorderColor(kPictureBorder);
    view->setUserInteractionEnabled(false);
    return view;
}

std::shared_ptr<Label> dialogLabel(bool centred, bool manyLines) {
    auto label = make<Label>();
    label->setFont({"Windsor", 13});
    label->setBackgroundColor(views::kClear);
    label->setUserInteractionEnabled(false);
    if (centred) label->setTextAlignment(TextAlign::Center);
    if (manyLines) {
        label->setNumberOfLines(0);
        label->setLineBreakMode(LineBreak::WordWrap);
    }
    return label;
}

BuyOrSellItemView::BuyOrSellItemView(const LifeGuard& target, std::function<void()> ok) {
    setTarget(target, std::move(ok));
    setNPC(GameResources::getImageNameOf("NPC_MARKET").value_or(""));
}

void BuyOrSellItemView::setTarget(const LifeGuard& target, std::function<void()> ok) {
    targetOK_ = target;
    actionOK_ = std::move(ok);
}

void BuyOrSellItemView::showWithItemInfo(const ItemInfo& item, const std::string& message) {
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
    addToOpenGLView();
}

void BuyOrSellItemView::showTextOnly(const std::string& text) {
    if (!textOnlyLabel_) {
        textOnlyLabel_ = dialogLabel(true, true);
        GameResources::resetUI(*textOnlyLabel_, kGroup, kLayout, "TXT_ONLY");
        addSubview(textOnlyLabel_);
    }
    textOnlyLabel_->setHidden(false);
    textOnlyLabel_->setText(text);
    if (showItemView_) showItemView_->setHidden(true);
    addToOpenGLView();
}

void BuyOrSellItemView::createInformTextWithMessage(const std::string& message) {
    if (!informText_) {
        informText_ = dialogLabel(true, true);
        GameResources::resetUI(*informText_, kGroup, kLayout, "INFORM");
        showItemView_->addSubview(informText_);
    }
    informText_->setText(message);
}

void BuyOrSellItemView::createItemImage(std::int32_t imageId, const std::string& name) {
    if (!itemImageView_) {
        auto frame = pictureFrame({});
        GameResources::resetUI(*frame, kGroup, kLayout, "IMG_BG");
        showItemView_->addSubview(frame);
        itemImageView_ = make<ImageView>();
        itemImageView_->setUserInteractionEnabled(false);
        GameResources::resetUI(*itemImageView_, kGroup, kLayout, "IMG_BG");
        showItemView_->addSubview(itemImageView_);
        itemName_ = dialogLabel(true, true);
        GameResources::resetUI(*itemName_, kGroup, kLayout, "NAME");
        showItemView_->addSubview(itemName_);
    }
    itemImageView_->setImage(views::picture(GameResources::getItemObject(imageId)));
    itemName_->setText(name);
}

void BuyOrSellItemView::createImageValueByGold(std::int32_t gold, std::int32_t stone) {
    if (!goldImageView_) {
        const auto icon = [this](const char* key) {
            auto view = make<ImageView>();
            view->setImage(views::layoutPicture(key));
            view->setUserInteractionEnabled(false);
            // Both icons start where one price stands, so the two-price rows keep that x and size.
            GameResources::resetUI(*view, kGroup, kLayout, "GOLD_STONE_IMG");
            showItemView_->addSubview(view);
            return view;
        };
        goldImageView_ = icon("UPGRADE_MONEY_ICON");
        stoneImageView_ = icon("UPGRADE_STONE_ICON");
        goldAmount_ = dialogLabel(false, false);
        stoneAmount_ = dialogLabel(false, false);
        for (const auto& amount : {goldAmount_, stoneAmount_}) {
            GameResources::resetUI(*amount, kGroup, kLayout, "GOLD_STONE_LBL");
            showItemView_->addSubview(amount);
        }
    }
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
    GameResources::resetUI(icon, kGroup, kLayout, "GOLD_STONE_IMG");
    GameResources::resetUI(amount, kGroup, kLayout, "GOLD_STONE_LBL");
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
    stoneImageView_->setFrame(Rect(goldIcon.origin.x, kStoneRowY, stoneIcon.size.width, stoneIcon.size.height));
    stoneAmount_->setFrame(Rect(Point(goldIcon.origin.x + stoneIcon.size.width + kAmountGap, kStoneRowY + 2), kAmountSize));
    goldImageView_->setFrame(Rect(goldIcon.origin.x, kGoldRowY, goldIcon.size.width, goldIcon.size.height));
    goldAmount_->setFrame(Rect(Point(goldIcon.origin.x + goldIcon.size.width + kAmountGap, kGoldRowY + 2), kAmountSize));
    for (View* view : {static_cast<View*>(goldImageView_.get()), static_cast<View*>(stoneImageView_.get()),
                       static_cast<View*>(goldAmount_.get()), static_cast<View*>(stoneAmount_.get())})
        view->setHidden(false);
}

void BuyOrSellItemView::createButtonOk() {
    if (okButton_) return;
    okButton_ = make<Button>();
    GameResources::resetUI(*okButton_, kGroup, kLayout, "OK_BTN");
    views::dressButton(*okButton_, kButtonImage, kButtonPressedImage, GameResources::textOf("OK"),
                       okButton_->titleFont(), views::kGold);
    // Bound to the target and action stored now, at the first showing.
    okButton_->addTarget(*this, TouchUpInside, [target = targetOK_, action = actionOK_](Control&) {
        if (target.alive() && action) action();
    });
    showItemView_->addSubview(okButton_);
}

}  // namespace tavix::shop
