/*
 * Builds the widgets of the shopkeeper's dialogs. A piece with a layout entry is created first,
 * then placed by resetUI, then added to the parent, and itemPicture composes the smaller builders.
 * Nothing is kept here between calls, so a caller that wants to change a widget later keeps the
 * returned pointer.
 */
#include "shop/ShopDialogParts.h"

#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/DialogView.h"
#include "views/Widgets.h"

namespace tavix::shop::dialog_parts {

using namespace platform;
using namespace platform::ui;

namespace {
constexpr Color4B kPictureBackground{188, 168, 131, 255};
constexpr Color4B kPictureBorder{111, 91, 91, 255};
constexpr float kPictureRadius = 5;
constexpr float kFontSize = 13;
}  // namespace

std::shared_ptr<Label> label(bool centred, bool manyLines) {
    auto made = make<Label>();
    made->setFont({"Windsor", kFontSize});
    made->setBackgroundColor(views::kClear);
    made->setUserInteractionEnabled(false);
    if (centred) made->setTextAlignment(TextAlign::Center);
    if (manyLines) {
        made->setNumberOfLines(0);
        made->setLineBreakMode(LineBreak::WordWrap);
    }
    return made;
}

std::shared_ptr<Label> layoutLabel(View& parent, const char* layout, const char* key, bool centred, bool manyLines) {
    auto made = label(centred, manyLines);
    GameResources::resetUI(*made, kGroup, layout, key);
    parent.addSubview(made);
    return made;
}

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

ItemPicture itemPicture(View& parent, const char* layout, bool nameOnManyLines) {
    // The empty rectangle is only a start value, since the layout entry on the next line places
    // the frame.
    auto frame = pictureFrame({});
    GameResources::resetUI(*frame, kGroup, layout, "IMG_BG");
    parent.addSubview(frame);
    ItemPicture made;
    made.image = make<ImageView>();
    made.image->setUserInteractionEnabled(false);
    // The image takes the same layout entry as its frame, so both get the same place. It is added
    // after the frame and therefore lies above the tan plate.
    GameResources::resetUI(*made.image, kGroup, layout, "IMG_BG");
    parent.addSubview(made.image);
    made.name = layoutLabel(parent, layout, "NAME", true, nameOnManyLines);
    return made;
}

std::shared_ptr<Button> okButton(View& parent, const char* layout, const LifeGuard& target, std::function<void()> ok) {
    auto button = make<Button>();
    GameResources::resetUI(*button, kGroup, layout, "OK_BTN");
    views::dressButton(*button, views::DialogView::kButtonImage, views::DialogView::kButtonPressedImage,
                       GameResources::textOf("OK"), button->titleFont(), views::kGold);
    // The guard is captured by copy and asked at the moment of the touch, not when the button is
    // built, so a dialog that has ended in between is not called. An empty `ok` is skipped,
    // because calling an empty std::function would throw.
    button->addTarget(parent, TouchUpInside, [target, ok = std::move(ok)](Control&) {
        if (target.alive() && ok) ok();
    });
    parent.addSubview(button);
    return button;
}

}  // namespace tavix::shop::dialog_parts
