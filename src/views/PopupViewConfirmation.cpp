// The workshop's confirmation variant of PopupView: its layout, the set-up of each of the five
// modes and the reset preview.

#include "views/PopupView.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/InfoView.h"
#include "views/Widgets.h"

#include <string>

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Color4B kDarkText{16, 39, 47, 255};
constexpr Color4B kRed{190, 24, 16, 255};  // a deep red: pure red stands out from the parchment less than 3:1
constexpr float kFontSize = 13;
constexpr const char* kChoiceImage = "i_button_doi_ten_phong.png";
constexpr const char* kChoicePressedImage = "i_button_cap_nhat_click.png";
constexpr const char* kGoldIcon = "i_icon_vang_nap_tien.png";
constexpr const char* kStoneIcon = "i_icon_da_nap_tien.png";
// The frames these views are built with; a transfer mode gives its own frame to the ones it shows.
constexpr Rect kTransformItem{288, 114, 55, 55};
constexpr Rect kTransformName{253, 172, 117, 42};
constexpr Rect kTransformLevel{269, 130, 120, 24};
constexpr float kDisabledAlpha = 0.5f;

Rect rectOf(const char* key) { return GameController::getResourceRectByKey(key); }
Point positionOf(const char* key) { return GameController::getResourcePositionByKey(key); }

// Only a count of 1 stays unwrapped; 0 and 2 wrap at words. Interaction is off so that a label
// lying on a button, such as a choice's caption, leaves the touch to the button.
std::shared_ptr<Label> label(const Rect& frame, Color4B colour, TextAlign align, int lines) {
    auto text = make<Label>(frame);
    text->setFont({"Windsor", kFontSize});
    text->setTextColor(colour);
    text->setTextAlignment(align);
    text->setBackgroundColor(kClear);
    text->setNumberOfLines(lines);
    if (lines != 1) text->setLineBreakMode(LineBreak::WordWrap);
    text->setUserInteractionEnabled(false);
    return text;
}

// The layout gives only the origin; the size is the picture's own, and moveTo keeps it later.
std::shared_ptr<ImageView> picturedAt(const char* name, Point origin) {
    const Image image = picture(name);
    auto view = make<ImageView>(Rect(origin, image.size()));
    view->setImage(image);
    view->setUserInteractionEnabled(false);
    return view;
}

// Changes the position only: an icon of 30 by 20 at (5, 5) moved to (40, 8) is still 30 by 20.
void moveTo(View& view, Point origin) {
    Rect frame = view.frame();
    frame.origin = origin;
    view.setFrame(frame);
}

// Keeps a missing price apart from a free one: nullopt gives "-", while 0 gives "0".
std::string amount(std::optional<std::int64_t> value) { return value ? std::to_string(*value) : "-"; }

}  // namespace

// The result needs setTitle with a Confirmation before it is shown: until then only the stats
// panel has been hidden and no button has an action.
std::shared_ptr<PopupView> PopupView::workshopConfirmation() {
    auto popup = std::make_shared<PopupView>();
    popup->buildConfirmation();
    return popup;
}

// Creates the views of all five modes once; setTitle then moves, shows or hides them. The order of
// the addSubview calls decides what lies in front, so OK is made last.
void PopupView::buildConfirmation() {
    const Size choice = imageSize(kChoiceImage, Size(115, 30));
    // Three quarters down the frame and 10 more: a frame 200 high would give 160. Both choices
    // share this y, and only their x comes from the layout.
    const float y = kFrame.size.height * 3 / 4 + 10;
    // The references let the lambda fill the members themselves, so the later set-up finds both
    // buttons and captions there.
    const auto makeChoice = [&](const char* origin, std::shared_ptr<Button>& button, std::shared_ptr<Label>& caption) {
        button = make<Button>(Rect(positionOf(origin).x, y, choice.width, choice.height));
        button->setBackgroundImage(picture(kChoiceImage));
        button->setBackgroundImage(picture(kChoicePressedImage), Highlighted);
        caption = label(Rect(0, 0, choice.width, choice.height), kGold, TextAlign::Center, 1);
        // As a child of the button, the caption is hidden and dimmed together with it.
        button->addSubview(caption);
        addSubview(button);
    };
    makeChoice("UPGRADE_TRANSFER_LEVEL_CONFIRM_1_ORIGIN", btnConfirm1_, lbConfirm1_);
    makeChoice("UPGRADE_TRANSFER_LEVEL_CONFIRM_2_ORIGIN", btnConfirm2_, lbConfirm2_);

    lblText_ = label(rectOf("UPGRADE_TRANSFER_TITLE_RECT"), kDarkText, TextAlign::Center, 0);
    addSubview(lblText_);
    myItemView_ = make<ImageView>(rectOf("UPGRADE_INCREASE_ME_RECT"));
    addSubview(myItemView_);
    lbMyItemName_ = label(rectOf("UPGRADE_INCREASE_NAME_ME_RECT"), kDarkText, TextAlign::Center, 2);
    addSubview(lbMyItemName_);
    tempLabel_ = label(rectOf("UPGRADE_TRANSFER_TITLE_TEMP_RECT"), kDarkText, TextAlign::Center, 1);
    // The wording is the same wherever this label is shown, so it is set once here and setTitle
    // only places, shows or hides it.
    tempLabel_->setText(GameResources::textOf("UPGRADE_TEXT2_TRANSFORM_ITEM"));
    addSubview(tempLabel_);
    transformItemView_ = make<ImageView>(kTransformItem);
    addSubview(transformItemView_);
    lbTransformName_ = label(kTransformName, kDarkText, TextAlign::Center, 2);
    addSubview(lbTransformName_);
    lbTransformLevel_ = label(kTransformLevel, kDarkText, TextAlign::Left, 1);
    addSubview(lbTransformLevel_);
    lbMagicItemInfo_ = label(rectOf("UPGRADE_ADD_MAGIC_ITEM_INFO_RECT"), kDarkText, TextAlign::Left, 0);
    addSubview(lbMagicItemInfo_);
    // Read as a position although the key ends in RECT, because the picture supplies the size.
    goldIcon_ = picturedAt(kGoldIcon, positionOf("UPGRADE_TRANSFER_CLOTHES_GOLD_ICON_RECT"));
    addSubview(goldIcon_);
    lbGold_ = label(rectOf("UPGRADE_TRANSFER_CLOTHES_GOLD_VALUE_RECT"), kRed, TextAlign::Left, 1);
    addSubview(lbGold_);
    stoneIcon_ = picturedAt(kStoneIcon, positionOf("UPGRADE_TRANSFER_CLOTHES_STONE_ICON_RECT"));
    addSubview(stoneIcon_);
    lbStone_ = label(rectOf("UPGRADE_TRANSFER_CLOTHES_STONE_VALUE_RECT"), kRed, TextAlign::Left, 1);
    addSubview(lbStone_);
    // Made without a frame: its size depends on the card's texture, which is known only when a row
    // arrives.
    magicIcon_ = make<ImageView>();
    magicIcon_->setUserInteractionEnabled(false);
    addSubview(magicIcon_);
    setNPC(GameResources::getImageNameOf("UPGRADE_NPC_TUTORIAL").value_or(std::string()));
    // Only the reset branch of setTitle shows this panel. Its presence also tells
    // updateWithItemInfo that the pop-up can take a preview.
    infoView_ = make<InfoView>(rectOf("UPGRADE_RESET_INFO_VIEW_RECT"));
    infoView_->setHidden(true);
    addSubview(infoView_);
    initButtonOKWithFrame(rectOf("UPGRADE_TRANSFER_CLOTHES_OK_RECT"));  // frontmost
    // A price to confirm, whose other answer is a tap outside (or Escape): Return never pays.
    btnOK_->setDefaultControl(false);
    // Kept because the reset mode derives its frame from this one; working from the current frame
    // would shift the button further at each set-up.
    okFrame_ = btnOK_->frame();
}

// Stands the picture on the bottom edge of the frame: in a frame 300 high, a picture 120 high
// starts at y 180. The x may be negative, as for add magic, which starts the picture 13 left of
// the frame's edge.
void PopupView::portrait(std::string_view layoutKey, float x) {
    const Image image = picture(GameResources::getImageNameOf(layoutKey).value_or(std::string()));
    const Size size = image.size();
    reset_npc_withImage(image, Rect(x, kFrame.size.height - size.height, size.width, size.height));
}

// Swaps OK for the two choices. It has to run before setTitle connects the buttons, because hidden
// ones get no action there.
void PopupView::choiceButtons(const char* firstKey, const char* secondKey, bool secondEnabled) {
    btnOK_->setHidden(true);
    lbConfirm1_->setText(GameResources::textOf(firstKey));
    lbConfirm2_->setText(GameResources::textOf(secondKey));
    // Both buttons share one action, which can tell them apart by these tags.
    btnConfirm1_->setTag(0);
    btnConfirm2_->setTag(1);
    btnConfirm1_->setHidden(false);
    btnConfirm2_->setHidden(false);
    // Set in both directions, so a choice that was off for an earlier row comes back when this one
    // allows it.
    btnConfirm2_->setEnabled(secondEnabled);
    btnConfirm2_->setAlpha(secondEnabled ? 1 : kDisabledAlpha);
}

// Works in three steps: it resets the shared views, lets the first matching mode arrange its own,
// and then connects the buttons still in view. The last step reads isHidden, so it cannot move
// ahead of the mode's branch.
void PopupView::setTitle(const Confirmation& row, const LifeGuard& target, std::function<void(Button&)> action) {
    // Only buildConfirmation makes this button, so its presence also means that the other views
    // used below exist.
    if (!btnConfirm1_) return;  // not the confirmation variant
    setTitle(row.title);
    lblText_->setText(row.text);
    // Emptied first, so the earlier item's picture is gone whatever the lookup then finds.
    myItemView_->setImage({});
    showItemPicture(*myItemView_, row.myItemPicture);
    lbMyItemName_->setText(row.myItemName);
    lbGold_->setText(amount(row.gold));
    lbStone_->setText(std::to_string(row.stone));
    // Back to the single answer; the modes with two ways to pay undo this through choiceButtons.
    btnOK_->setHidden(false);
    btnOK_->setTag(0);
    magicIcon_->setHidden(true);
    btnConfirm1_->setHidden(true);
    btnConfirm2_->setHidden(true);
    lbMagicItemInfo_->setHidden(true);
    // For the modes whose row names no level or look to move to: add magic, reset and increase
    // stats.
    const auto hideTarget = [this] {
        transformItemView_->setHidden(true);
        lbTransformName_->setHidden(true);
        lbTransformLevel_->setHidden(true);
        tempLabel_->setHidden(true);
    };

    // Only -1 means no level, so a level of 0 still selects this mode. The test comes first, so a
    // picture or magic text in the same row is ignored.
    if (row.transforItemLevel != -1) {  // transfer level: pay with stone (tag 0) or gold (tag 1)
        myItemView_->setFrame(rectOf("UPGRADE_TRANSFER_CLOTHES_ME_RECT"));
        lbMyItemName_->setFrame(rectOf("UPGRADE_TRANSFER_CLOTHES_ME_NAME_RECT"));
        transformItemView_->setHidden(true);
        lbTransformName_->setHidden(true);
        lbTransformLevel_->setFrame(rectOf("UPGRADE_TRANSFER_LEVEL_NOT_ME_NAME_RECT"));
        lbTransformLevel_->setText(GameResources::textOf("SOCIAL_TOP_LEVEL") + " " + std::to_string(row.transforItemLevel));
        lbTransformLevel_->setHidden(false);
        tempLabel_->setFrame(rectOf("UPGRADE_TRANSFER_LEVEL_TITLE_TEMP_RECT"));
        tempLabel_->setHidden(false);
        moveTo(*stoneIcon_, positionOf("UPGRADE_TRANSFER_LEVEL_STONE_ICON_RECT"));
        moveTo(*goldIcon_, positionOf("UPGRADE_TRANSFER_LEVEL_GOLD_ICON_RECT"));
        lbStone_->setFrame(rectOf("UPGRADE_TRANSFER_LEVEL_STONE_VALUE_RECT"));
        lbGold_->setFrame(rectOf("UPGRADE_TRANSFER_LEVEL_GOLD_VALUE_RECT"));
        // With gold at nullopt the price reads "-" and the second button is off and dimmed, which
        // leaves stone as the only choice.
        choiceButtons("UPGRADE_SCREEN_USE_STONE", "UPGRADE_SCREEN_USE_GOLD", row.gold.has_value());
        portrait("UPGRADE_NPC_TRANSFER_LEVEL", 5);
    } else if (row.transformItemPicture) {  // transfer clothes: the item, then the look it takes
        transformItemView_->setImage({});
        showItemPicture(*transformItemView_, *row.transformItemPicture);
        lbTransformName_->setText(row.transformItemName);
        transformItemView_->setHidden(false);
        lbTransformName_->setHidden(false);
        // Hidden explicitly, since an earlier set-up for a level transfer would have left it
        // showing.
        lbTransformLevel_->setHidden(true);
        myItemView_->setFrame(rectOf("UPGRADE_TRANSFER_CLOTHES_ME_RECT"));
        lbMyItemName_->setFrame(rectOf("UPGRADE_TRANSFER_CLOTHES_ME_NAME_RECT"));
        transformItemView_->setFrame(rectOf("UPGRADE_TRANSFER_CLOTHES_NOT_ME_RECT"));
        lbTransformName_->setFrame(rectOf("UPGRADE_TRANSFER_CLOTHES_NOT_ME_NAME_RECT"));
        tempLabel_->setFrame(rectOf("UPGRADE_TRANSFER_TITLE_TEMP_RECT"));
        tempLabel_->setHidden(false);
        // No choice buttons are asked for here, so OK stays the one answer and carries tag 0.
        portrait("UPGRADE_NPC_TRANSFER_CLOTHES", 5);
    } else if (row.khamNamInfo) {  // add magic
        hideTarget();
        myItemView_->setFrame(rectOf("UPGRADE_ADD_MAGIC_ME_RECT"));
        lbMyItemName_->setFrame(rectOf("UPGRADE_ADD_MAGIC_NAME_ME_RECT"));
        lbMagicItemInfo_->setText(*row.khamNamInfo);
        lbMagicItemInfo_->setHidden(false);
        portrait("UPGRADE_NPC_ADD_MAGIC", -13);
        // Without a card this block is skipped and OK remains the only button.
        if (row.magicImage) {  // the element's card is held: pay the price (tag 0) or use the card (tag 1)
            moveTo(*stoneIcon_, positionOf("UPGRADE_ADD_MAGIC_STONE_ICON_RECT"));
            moveTo(*goldIcon_, positionOf("UPGRADE_ADD_MAGIC_GOLD_ICON_RECT"));
            lbStone_->setFrame(rectOf("UPGRADE_ADD_MAGIC_STONE_VALUE_RECT"));
            lbGold_->setFrame(rectOf("UPGRADE_ADD_MAGIC_GOLD_VALUE_RECT"));
            const TexturePtr texture = row.magicImage->texture();
            // Takes the texture's pixels and not the image's own size: a texture of 120 by 80
            // pixels gives a frame of 120 by 80. Without a texture the size is a default one.
            const Size full = texture ? Size(float(texture->pixelWidth()), float(texture->pixelHeight())) : Size();
            magicIcon_->setImage(*row.magicImage);
            magicIcon_->setFrame(Rect(positionOf("UPGRADE_ADD_MAGIC_MAGIC_ICON_RECT"), full));  // not halved
            magicIcon_->setHidden(false);
            // The second choice is the card and not gold, so it stays on even when gold is
            // nullopt.
            choiceButtons("UPGRADE_SCREEN_USE_MONEY", "UPGRADE_SCREEN_USE_CARD", true);
        }
    } else if (row.itemInfo) {  // reset: no price; the stats after it come from the server
        hideTarget();
        lblText_->setFrame(rectOf("UPGRADE_RESET_TITLE_RECT"));
        myItemView_->setFrame(rectOf("UPGRADE_RESET_ME_RECT"));
        // The casts give labels and image views one pointer type, which the list needs.
        for (View* cost : {static_cast<View*>(lbMyItemName_.get()), static_cast<View*>(lbGold_.get()),
                           static_cast<View*>(goldIcon_.get()), static_cast<View*>(lbStone_.get()),
                           static_cast<View*>(stoneIcon_.get())})
            cost->setHidden(true);
        portrait("UPGRADE_NPC_RESET_ITEMS", 15);
        infoView_->setHidden(false);
        // Only sends the request. updateWithItemInfo handles the answer, and until then the
        // picture is the one set from the row above.
        GlobalService::getInstance().previewItemWithId(row.itemInfo->inventoryItemId());
        // Measured from the built frame, 16 to the left, 12 lower and 4 smaller each way: (200,
        // 150, 80, 30) becomes (184, 162, 76, 26).
        btnOK_->setFrame(Rect(okFrame_.origin.x - 16, okFrame_.origin.y + 12, okFrame_.size.width - 4,
                              okFrame_.size.height - 4));
    } else {  // increase stats
        // No field of the row chose a mode. This branch sets no frames and relies on the layout
        // already in place.
        hideTarget();
        portrait("UPGRADE_NPC_INCREASE_STATS", 5);
    }

    oldTarget_ = target;
    // These buttons call the action directly and not through okTouched, so nothing may remain
    // there from before.
    oldAction_ = nullptr;
    for (Button* button : {btnOK_.get(), btnConfirm1_.get(), btnConfirm2_.get()}) {
        button->removeAllActions();
        // The skip comes after the removal, so a hidden button loses its old action too and cannot
        // run it when a later row shows it again.
        if (button->isHidden()) continue;
        // Copied into each handler and not moved, because the two choice buttons both need it.
        button->addTarget(target, TouchUpInside, [action](Control& sender) {
            if (action) action(static_cast<Button&>(sender));
        });
    }
}

void PopupView::updateWithItemInfo(const ItemPtr& item) {
    // The panel and the item's picture are built together, so testing the panel covers both; an
    // empty item leaves the view as it was.
    if (!infoView_ || !item) return;
    infoView_->updateInfoWithItemInfo(*item);
    // The picture under "afterwards it will be" shows what the reset yields, as its name and
    // stats beside it do: a reset can take an item back to another look.
    myItemView_->setImage({});
    showItemPicture(*myItemView_, GameResources::getItemObject(item->itemIdForImage()));
}

}  // namespace tavix::views
