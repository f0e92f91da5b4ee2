#include "entry/AskRegisterDialog.h"

#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;

AskRegisterDialog::AskRegisterDialog() {
    setTitle(GameResources::textOf("LOGIN_FAIL_TITLE"));
    initText();
    initButton();
}

void AskRegisterDialog::initText() {
    message_ = views::gameLabel(Rect(70, 70, 340, 160), GameResources::textOf("LOGIN_FAIL_MESSAGE"), 13,
                                Color4B{74, 44, 22, 255});
    message_->setNumberOfLines(0);
    message_->setLineBreakMode(LineBreak::WordWrap);
    addSubview(message_);
}

void AskRegisterDialog::initButton() {
    cancel_ = button(GameResources::textOf("CANCEL"), {120, 240}, [this] { closeDialog(); });
    cancel_->setCancelControl(true);
    ok_ = button(GameResources::textOf("LOGIN_SIGNUP"), {240, 240}, [this] { okTouched(); });
}

std::shared_ptr<Button> AskRegisterDialog::button(const std::string& title, Point origin, std::function<void()> action) {
    auto b = make<Button>();
    setButtonPropertiesWithText(title, Rect(origin, views::imageSize(kButtonImage, {115, 30})), std::move(action), *b);
    addSubview(b);
    return b;
}

void AskRegisterDialog::setTarget(const LifeGuard& target, std::function<void()> actionOk) {
    target_ = target;
    actionOk_ = std::move(actionOk);
}

void AskRegisterDialog::okTouched() {
    if (target_.alive() && actionOk_) actionOk_();
    closeDialog();
}

}  // namespace tavix::entry
