/*
 * Builds the sign-up prompt from texts in the game's resources and joins its sign-up button to an
 * action supplied later through setTarget. Cancel goes straight to closeDialog, while sign-up runs
 * the action first and then closes the same way.
 */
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
    cancel_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("CANCEL"), Point(120, 240), [this] { closeDialog(); }, *cancel_);
    cancel_->setCancelControl(true);
    ok_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("LOGIN_SIGNUP"), Point(240, 240), [this] { okTouched(); }, *ok_);
}

void AskRegisterDialog::setButtonPropertiesWithText(const std::string& title, Point pos, std::function<void()> action,
                                                    Button& button) {
    // The base overload takes a full rectangle, so the point is joined here with a size taken from
    // the button picture.
    DialogView::setButtonPropertiesWithText(title, Rect(pos, views::imageSize(kButtonImage, {115, 30})), std::move(action),
                                            button);
    // shared_from_this needs a button that a shared pointer already owns, as those from make are.
    addSubview(button.shared_from_this());
}

void AskRegisterDialog::setTarget(const LifeGuard& target, std::function<void()> actionOk) {
    targetOk_ = target;
    actionOk_ = std::move(actionOk);
}

void AskRegisterDialog::okTouched() {
    // A target that has gone, or an action never set, skips only the call; the prompt still
    // closes.
    if (targetOk_.alive() && actionOk_) actionOk_();
    closeDialog();
}

}  // namespace tavix::entry
