/*
 * Builds the question put to the player before a battle is left, and runs the given action when it
 * is answered with OK. The constructor sets the text and both buttons; each button ends in
 * closeDialog, and only OK tries the action first.
 */
#include "battle/LeaveGameDialog.h"

#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::battle {

using namespace platform;
using namespace platform::ui;

LeaveGameDialog::LeaveGameDialog(const LifeGuard& targetOk, std::function<void()> actionOk) {
    mainText_ = make<Label>(kText);
    mainText_->setFont({"Windsor", 13});
    mainText_->setTextAlignment(TextAlign::Center);
    mainText_->setNumberOfLines(0);
    mainText_->setLineBreakMode(LineBreak::WordWrap);
    mainText_->setBackgroundColor(views::kClear);
    mainText_->setUserInteractionEnabled(false);
    mainText_->setText(GameResources::textOf("LEAVEGAME_CONFIRM"));
    addSubview(mainText_);
    if (bgImage() != nullptr) bgImage()->setFrame(kPanel);
    // The buttons' actions read targetOk_ and actionOk_ when touched, so these may be set after
    // the buttons are made.
    initButtons();
    targetOk_ = targetOk;
    actionOk_ = std::move(actionOk);
}

void LeaveGameDialog::initButtons() {
    cancel_ = make<Button>();
    setButton(*cancel_, kCancelAt, GameResources::textOf("CANCEL"), [this] { closeDialog(); });
    cancel_->setCancelControl(true);  // Escape answers Cancel
    ok_ = make<Button>();
    setButton(*ok_, kOkAt, GameResources::textOf("OK"), [this] { okTouched(); });
}

void LeaveGameDialog::setButton(Button& button, Point position, const std::string& text, std::function<void()> action) {
    setButtonPropertiesWithText(text, Rect(position, views::imageSize(kButtonImage, {115, 30})), std::move(action),
                                button);
    // shared_from_this needs a button already owned by a shared pointer, as those from make are.
    addSubview(button.shared_from_this());
}

void LeaveGameDialog::okTouched() {
    // The target may have gone while the question stood open, so it is tested at the touch; OK
    // then only closes, like Cancel.
    if (actionOk_ && targetOk_.alive()) actionOk_();
    closeDialog();
}

}  // namespace tavix::battle
