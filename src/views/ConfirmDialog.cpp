/*
 * Asks one question on the dialog frame. The first showWithText builds the views and later calls
 * only change the text; both buttons end in closeDialog, so the same views and action serve the
 * next question.
 */
#include "views/ConfirmDialog.h"

#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

ConfirmDialog::ConfirmDialog(const LifeGuard& target, std::function<void()> okAction)
    : target_(target), actionOk_(std::move(okAction)) {}

void ConfirmDialog::build() {
    mainText_ = make<Label>(kText);
    mainText_->setFont({"Windsor", 13});
    mainText_->setTextAlignment(TextAlign::Center);
    mainText_->setNumberOfLines(0);
    mainText_->setLineBreakMode(LineBreak::WordWrap);
    mainText_->setBackgroundColor(kClear);
    mainText_->setUserInteractionEnabled(false);
    const Size size = imageSize(kButtonImage, {115, 30});
    cancel_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("CANCEL"), Rect(kCancelAt, size), [this] { closeDialog(); }, *cancel_);
    cancel_->setCancelControl(true);
    ok_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("OK"), Rect(kOkAt, size), [this] { okTouched(); }, *ok_);
    if (bgImage()) bgImage()->setFrame(kPanel);
    addSubview(mainText_);
    addSubview(cancel_);
    addSubview(ok_);
}

void ConfirmDialog::showWithText(const std::string& text) {
    if (!mainText_) build();
    mainText_->setText(text);
    // While the dialog shows, a new question only replaces the text, without a second pop-in.
    if (!isShow()) addToOpenGLView();
}

void ConfirmDialog::okTouched() {
    // The owner is checked at the tap, since it may have gone while the question stood open. The
    // action runs before the dialog closes.
    if (actionOk_ && target_.alive()) actionOk_();
    closeDialog();
}

}  // namespace tavix::views
