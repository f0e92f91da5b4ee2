/*
 * Asks for a room's password and passes it to a callback given at construction. The OK button and
 * Return in the field both end in okTouched, while CANCEL goes straight to closeDialog. The field
 * is emptied on opening as well as on closing, so one dialog can be shown again and again.
 */
#include "social/RoomPasswordDialog.h"

#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "views/Widgets.h"

namespace tavix::social {

using namespace platform;
using namespace platform::ui;

RoomPasswordDialog::RoomPasswordDialog(Join join) : join_(std::move(join)) {
    setTitle(GameResources::textOf("SOCIAL_ENTER_PASS"));
    // The field on a dark input frame.
    auto frame = make<ImageView>(Rect{kFieldFrame.minX() - 4, kFieldFrame.minY() - 4, kFieldFrame.size.width + 8,
                                      kFieldFrame.size.height + 8});
    frame->setImage(views::picture("i_khung_search.png"));
    frame->setUserInteractionEnabled(false);
    addSubview(frame);
    field_ = make<TextField>(kFieldFrame);
    field_->setFont({"Windsor", 15});
    field_->setTextColor({255, 227, 177, 255});
    field_->setSecureTextEntry(true);
    field_->setReturnKeyType(ReturnKey::Done);
    field_->setClearButtonMode(FieldViewMode::Always);
    field_->setDelegate(this);
    addSubview(field_);
    ok_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("OK"), kOkFrame, [this] { okTouched(); }, *ok_);
    addSubview(ok_);
    cancel_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("CANCEL"), kCancelFrame, [this] { cancelTouched(); }, *cancel_);
    cancel_->setCancelControl(true);
    addSubview(cancel_);
}

void RoomPasswordDialog::show() {
    field_->setText("");
    addToOpenGLView();
}

void RoomPasswordDialog::okTouched() {
    // Copied before closing, because closeDialog empties the field.
    const std::string password = field_->text();  // sent as typed, an empty one too
    closeDialog();
    // Called last, when the dialog has already closed; an empty callback is skipped.
    if (join_) join_(password);
}

void RoomPasswordDialog::cancelTouched() { closeDialog(); }

void RoomPasswordDialog::closeDialog() {
    // Gives up the input focus before the dialog leaves the view.
    if (field_->isFirstResponder()) field_->resignFirstResponder();
    field_->setText("");  // the password stays nowhere
    DialogView::closeDialog();
}

bool RoomPasswordDialog::textFieldShouldReturn(TextField& field) {
    doneInputPass(field);
    // okTouched has already done the work, so the field is told not to handle Return itself.
    return false;
}

void RoomPasswordDialog::doneInputPass(TextField&) { okTouched(); }

}  // namespace tavix::social
