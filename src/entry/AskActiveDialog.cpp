#include "entry/AskActiveDialog.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;

AskActiveDialog::AskActiveDialog() {
    message_ = views::gameLabel(Rect(70, 70, 340, 160), kText, 13, Color4B{74, 44, 22, 255});
    message_->setNumberOfLines(0);
    message_->setLineBreakMode(LineBreak::WordWrap);
    addSubview(message_);
    skip_ = make<Button>();
    setButtonPropertiesWithText("Bỏ qua", Rect(120, 240, 115, 30), [this] { closeDialog(); }, *skip_);
    addSubview(skip_);
    activate_ = make<Button>();
    setButtonPropertiesWithText("Kích hoạt", Rect(240, 240, 115, 30), [this] { okTouched(); }, *activate_);
    addSubview(activate_);
}

void AskActiveDialog::setTarget(const LifeGuard& target, std::function<void()> actionOk, std::function<void()> actionClose) {
    target_ = target;
    actionOk_ = std::move(actionOk);
    actionClose_ = std::move(actionClose);
}

void AskActiveDialog::okTouched() {
    close();
    if (target_.alive() && actionOk_) actionOk_();
}

void AskActiveDialog::closeDialog() {
    close();
    if (target_.alive() && actionClose_) actionClose_();
}

void AskActiveDialog::close() { DialogView::closeDialog(); }

}  // namespace tavix::entry
