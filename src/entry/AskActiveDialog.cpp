/*
 * Lays out the offer's text and two buttons, each tied to one of the two actions given to
 * setTarget. A touch runs its action only while the target lives, then closes the prompt. Until
 * setTarget is called, both buttons just close it.
 */
#include "entry/AskActiveDialog.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;

AskActiveDialog::AskActiveDialog() {
    initText();
    initButton();
}

void AskActiveDialog::initText() {
    message_ = views::gameLabel(Rect(70, 70, 340, 160), kText, 13, Color4B{74, 44, 22, 255});
    message_->setNumberOfLines(0);
    message_->setLineBreakMode(LineBreak::WordWrap);
    addSubview(message_);
}

// The buttons share a row: skip ends at 120 + 115 = 235, five points before activate.
void AskActiveDialog::initButton() {
    skip_ = make<Button>();
    setButtonPropertiesWithText("Bỏ qua", Rect(120, 240, 115, 30), [this] { closeDialog(); }, *skip_);
    addSubview(skip_);
    activate_ = make<Button>();
    setButtonPropertiesWithText("Kích hoạt", Rect(240, 240, 115, 30), [this] { okTouched(); }, *activate_);
    addSubview(activate_);
}

void AskActiveDialog::setTarget(const LifeGuard& target, std::function<void()> actionOk, std::function<void()> actionClose) {
    targetOk_ = target;
    actionOk_ = std::move(actionOk);
    actionClose_ = std::move(actionClose);
}

void AskActiveDialog::okTouched() {
    auto keep = shared_from_this();  // the action may let the prompt go
    if (targetOk_.alive() && actionOk_) actionOk_();
    close();
}

void AskActiveDialog::closeDialog() {
    auto keep = shared_from_this();
    if (targetOk_.alive() && actionClose_) actionClose_();
    close();
}

// The base is named explicitly because this class's own closeDialog would run the skip action and
// call close again without end.
void AskActiveDialog::close() { DialogView::closeDialog(); }

}  // namespace tavix::entry
