/*
 * Lets the player pick an amount of one item and see at once what that amount costs. The
 * constructor builds only the title; showWithItemInfo takes the item's unit prices, makes the
 * remaining views the first time and refills them on later showings. From then on each edit of the
 * field goes through inputValueChange, which sets the amount and has showTotals write both totals
 * again. The amount and the two unit prices are the shared state from which totals are worked out
 * on demand. beginEdit and endEdit keep showKeyboard_, which decides whether a touch ends the
 * editing or reaches the base dialog.
 */
#include "shop/MagicItemBuyView.h"

#include "core/GameResources.h"
#include "core/model/ItemInfo.h"
#include "core/model/Money.h"
#include "net/requests/TypedAmount.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "shop/ShopDialogParts.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

namespace {
// The amount's digits in the buttons' gold: black ones would not read on the half-black field.
constexpr Color4B kFieldText{247, 227, 121, 255};
}

MagicItemBuyView::MagicItemBuyView(const LifeGuard& target, std::function<void()> ok) {
    setNPC(GameResources::getImageNameOf("NPC_MARKET").value_or(""));
    setTarget(target, std::move(ok));
    initBackground();
    showKeyboard_ = false;
}

// Both values are handed to the OK button when createButtonOk makes it, so they must be set before
// the first showing; the constructor sees to that.
void MagicItemBuyView::setTarget(const LifeGuard& target, std::function<void()> ok) {
    targetOK_ = target;
    actionOK_ = std::move(ok);
}

void MagicItemBuyView::initBackground() {
    dialog_parts::layoutLabel(*this, kLayout, "AMOUNT_LBL", false, false)->setText(GameResources::textOf("SHOP_BUY_MAGIC_AMOUNT"));
}

// The unit prices and the amount must be set before createImageValueByGold, which ends by writing
// the totals from them. The amount is set to 1 directly and so does not depend on the field
// reporting its new text as an edit.
void MagicItemBuyView::showWithItemInfo(const ItemInfo& item, const std::string& message) {
    unitGold_ = item.itemGoldCost();
    unitStone_ = item.itemCost();
    createInformTextWithMessage(message);
    createItemImage(item.itemIdForImage(), item.itemName());
    createInputAmount();
    inputAmount_->setText("1");
    itemAmount_ = 1;
    createImageValueByGold(item.itemGoldCost(), item.itemCost());
    createButtonOk();
    addToOpenGLView();
}

void MagicItemBuyView::createInformTextWithMessage(const std::string& message) {
    if (!informText_) informText_ = dialog_parts::layoutLabel(*this, kLayout, "INFORM", true, true);
    informText_->setText(message);
}

void MagicItemBuyView::createItemImage(std::int32_t imageId, const std::string& name) {
    if (!itemImageView_) {
        auto picture = dialog_parts::itemPicture(*this, kLayout, false);
        itemImageView_ = std::move(picture.image);
        itemName_ = std::move(picture.name);
    }
    // The old picture is cleared first, so that one item's picture does not stay beside another
    // item's name.
    itemImageView_->setImage({});
    views::showItemPicture(*itemImageView_, GameResources::getMagic(imageId));
    itemName_->setText(name);
}

void MagicItemBuyView::createInputAmount() {
    // The field is made once. Going on here at a second showing would add another field and
    // register the three editing handlers again.
    if (inputAmount_) return;
    inputAmount_ = make<TextField>();
    GameResources::resetUI(*inputAmount_, dialog_parts::kGroup, kLayout, "AMOUNT_TXT");
    inputAmount_->setBackgroundColor(Color4B{0, 0, 0, 128});
    inputAmount_->setTextColor(kFieldText);
    inputAmount_->setCornerRadius(5);
    inputAmount_->setClipsToBounds(true);
    inputAmount_->setKeyboardType(KeyboardType::NumberPad);
    inputAmount_->setLeftView(make<View>(Rect(0, 0, 6, 20)), FieldViewMode::Always);
    inputAmount_->setDelegate(this);
    inputAmount_->addTarget(*this, EditingChanged, [this](Control&) { inputValueChange(); });
    inputAmount_->addTarget(*this, EditingDidBegin, [this](Control&) { beginEdit(); });
    inputAmount_->addTarget(*this, EditingDidEnd, [this](Control&) { endEdit(); });
    addSubview(inputAmount_);
}

void MagicItemBuyView::createImageValueByGold(std::int32_t gold, std::int32_t stone) {
    if (!goldImageView_) {
        const auto icon = [this](const char* key) {
            auto view = make<ImageView>();
            const Image image = views::layoutPicture(key);
            view->setImage(image);
            view->setFrame(Rect(Point(kIconX, kOneRowY), image.size()));
            view->setUserInteractionEnabled(false);
            addSubview(view);
            return view;
        };
        goldImageView_ = icon("UPGRADE_MONEY_ICON");
        stoneImageView_ = icon("UPGRADE_STONE_ICON");
        goldAmount_ = dialog_parts::label(false, false);
        stoneAmount_ = dialog_parts::label(false, false);
        addSubview(goldAmount_);
        addSubview(stoneAmount_);
    }
    // A price below 1 means the item is not sold in that currency, and its icon and total are
    // hidden.
    const bool byGold = gold >= 1;
    const bool byStone = stone >= 1;
    if (byGold) useGold_ = true;
    if (byStone) useGold_ = false;
    goldImageView_->setHidden(!byGold);
    goldAmount_->setHidden(!byGold);
    stoneImageView_->setHidden(!byStone);
    stoneAmount_->setHidden(!byStone);
    // With both prices the stone icon stands at 196 and the gold icon at 220. With one price both
    // rows are put at 208, which does not clash because the other row is hidden.
    if (byGold && byStone) {
        placeRow(*stoneImageView_, *stoneAmount_, kStoneRowY);
        placeRow(*goldImageView_, *goldAmount_, kGoldRowY);
    } else {
        placeRow(*stoneImageView_, *stoneAmount_, kOneRowY);
        placeRow(*goldImageView_, *goldAmount_, kOneRowY);
    }
    showTotals();
}

// Keeps the icon's size and moves it, then sets the total to its right and 2 points lower. An icon
// 20 wide in the single row puts the total at x 330 + 20 + 6 = 356 and y 210.
void MagicItemBuyView::placeRow(ImageView& icon, Label& total, float y) {
    const Size size = icon.frame().size;
    icon.setFrame(Rect(Point(kIconX, y), size));
    total.setFrame(Rect(Point(kIconX + size.width + kTotalGap, y + 2), kTotalSize));
}

void MagicItemBuyView::createButtonOk() {
    if (okButton_) return;
    okButton_ = dialog_parts::okButton(*this, kLayout, targetOK_, actionOK_);
    okButton_->setDefaultControl(true);  // Return in the amount field
}

// The amount is widened before the multiplication: 9999 times a large 32-bit price would not fit
// in 32 bits.
std::int64_t MagicItemBuyView::goldTotal() const { return std::int64_t{itemAmount_} * unitGold_; }

std::int64_t MagicItemBuyView::stoneTotal() const { return std::int64_t{itemAmount_} * unitStone_; }

// The labels are made after the amount field, so a change of the field before then finds none;
// hence the null checks.
void MagicItemBuyView::showTotals() {
    // A total past what the price rule offers is no price: it shows "-" (and is not asked for).
    if (goldAmount_) goldAmount_->setText(offeredPriceText(goldTotal()));
    if (stoneAmount_) stoneAmount_->setText(offeredPriceText(stoneTotal()));
}

// Typing "12345" puts "1234" back into the field and sets the amount to 1234, so the text shown
// and the amount priced agree.
void MagicItemBuyView::inputValueChange() {
    std::string text = inputAmount_->text();
    if (utf8::length(text) > kMaxDigits) {
        text = std::string(utf8::substring(text, 0, kMaxDigits));
        inputAmount_->setText(text);
    }
    // Four digits at most, so the whole number always fits.
    const std::int64_t typed = typedWholeNumber(text);
    itemAmount_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(typed, -9999, 9999));
    showTotals();
}

void MagicItemBuyView::beginEdit() {
    moveUpAnimation(kKeyboardLift);
    showKeyboard_ = true;
}

void MagicItemBuyView::endEdit() {
    comeBackAnimation();
    showKeyboard_ = false;
}

bool MagicItemBuyView::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    return true;
}

void MagicItemBuyView::hideKeyBoard() {
    // Without an edit under way there is nothing to end, so the owner may call this at any time,
    // also before the field has been made.
    if (!showKeyboard_) return;
    if (inputAmount_) inputAmount_->resignFirstResponder();
    showKeyboard_ = false;
}

void MagicItemBuyView::touchesBegan(const ViewTouch& touch) {
    // Returning here keeps the touch from the base dialog, so ending an edit does not also count
    // as an ordinary touch on the dialog.
    if (showKeyboard_) {
        hideKeyBoard();
        return;
    }
    NPCDialogView::touchesBegan(touch);
}

}  // namespace tavix::shop
