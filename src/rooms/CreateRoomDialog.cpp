/*
 * Runs one form in three modes by showing or hiding the name row and moving the password row, with
 * the same controls reused each time. A show method sets the title, places the rows and then puts
 * the dialog on screen. OK goes through okTouched to the owner's action, which reads the texts
 * back through getName and getPass. As delegate of both fields, the dialog rises when editing
 * begins, passes Return from name to password, and comes back down when editing ends with Return.
 */
#include "rooms/CreateRoomDialog.h"

#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "rooms/RoomText.h"
#include "views/TextControls.h"
#include "views/Widgets.h"

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {

const Font kCreateFieldFont{"Windsor", 18};

std::shared_ptr<views::PlaceHolderTextField> field(const std::string& placeholder, TextFieldDelegate& delegate) {
    auto made = make<views::PlaceHolderTextField>();
    made->setBackgroundColor(views::kClear);
    made->setFont(kCreateFieldFont);
    made->setTextAlignment(TextAlign::Center);
    made->setTextColor(views::kGold);
    made->setPlaceholder(placeholder);
    made->setDelegate(&delegate);
    return made;
}

}  // namespace

CreateRoomDialog::CreateRoomDialog() {
    const Image bar = views::picture(kBar);
    mIDBG_ = make<ImageView>(Rect(Point(), bar.size()));
    mIDBG_->setImage(bar);
    mPassBG_ = make<ImageView>(Rect(Point(), bar.size()));
    mPassBG_->setImage(bar);
    mIDTxt_ = field(GameResources::textOf("ROOM_ID"), *this);
    mPassTxt_ = field(GameResources::textOf("ROOM_PASS"), *this);
    mPassTxt_->setSecureTextEntry(true);
    addSubview(mIDBG_);
    addSubview(mPassBG_);
    addSubview(mIDTxt_);
    addSubview(mPassTxt_);
    // The fields were made without a frame and get it here, so all four views must exist before
    // this call.
    placeFields(true, kPassY);
    initOKButton();
}

void CreateRoomDialog::initOKButton() {
    const Size size = views::imageSize(kButtonImage, {115, 30});
    ok_ = make<Button>(Rect((480 - size.width) / 2, 230, size.width, size.height));
    setButtonPropertiesWithText(GameResources::textOf("OK"), ok_->frame(), [this] { okTouched(); }, *ok_);
    ok_->setDefaultControl(true);  // Return in the password field
    addSubview(ok_);
}

void CreateRoomDialog::placeField(TextField& field, ImageView& bar, float y) {
    const Size barSize = bar.frame().size;
    const float x = (480 - barSize.width) / 2;
    // Measured from a fixed sample rather than the field's text, so the row's height is the same
    // whether the field is empty or filled.
    const float height = views::measureText("temp", kCreateFieldFont).height;
    field.setFrame(Rect(x, y, barSize.width, height));
    // The bar shares the field's bottom edge, not its top: with a field 20 high at y 110 and a bar
    // 30 high, the bar starts at 110 + 20 - 30 = 100.
    bar.setFrame(Rect(x, y + height - barSize.height, barSize.width, barSize.height));
}

void CreateRoomDialog::placeFields(bool withName, float passY) {
    // Hiding leaves the text in place, so getName still returns an earlier name while only the
    // password is shown.
    mIDTxt_->setHidden(!withName);
    mIDBG_->setHidden(!withName);
    placeField(*mIDTxt_, *mIDBG_, kNameY);
    placeField(*mPassTxt_, *mPassBG_, passY);
}

void CreateRoomDialog::setTarget(const LifeGuard& target, std::function<void()> action) {
    mTarget_ = target;
    mOKAction_ = std::move(action);
}

void CreateRoomDialog::showCreateRoom() {
    setTitle(GameResources::textOf("ROOM_CREATE"));
    placeFields(true, kPassY);
    addToOpenGLView();
}

void CreateRoomDialog::showGoToRoom() {
    setTitle(GameResources::textOf("ROOM_GOTOROOM"));
    placeFields(true, kPassY);
    addToOpenGLView();
}

void CreateRoomDialog::showPassOnly() {
    setTitle(GameResources::textOf("POPUP_ENTERPASS"));
    placeFields(false, kPassOnlyY);
    addToOpenGLView();
}

void CreateRoomDialog::okTouched() {
    if (mOKAction_ && mTarget_.alive()) mOKAction_();
}

std::string CreateRoomDialog::getName() const {
    if (mIDTxt_->text().empty()) return kDefaultName;
    // The limit on typing looks at the length before a change, so a longer insertion can pass it;
    // the cut here holds the name to kNameLimit.
    return firstCharacters(mIDTxt_->text(), kNameLimit);
}

std::string CreateRoomDialog::getPass() const { return mPassTxt_->text(); }

void CreateRoomDialog::closeDialog() {
    // Either field may be the one being edited, so both give up the keyboard before the base class
    // closes the dialog.
    mIDTxt_->resignFirstResponder();
    mPassTxt_->resignFirstResponder();
    DialogView::closeDialog();
}

void CreateRoomDialog::textFieldDidBeginEditing(TextField&) { moveUpAnimation(kLift); }

bool CreateRoomDialog::textFieldShouldReturn(TextField& field) {
    // With the password hidden there would be nowhere to move on to, so Return then ends editing
    // like it does in the password field.
    if (&field == mIDTxt_.get() && !mPassTxt_->isHidden()) {
        mPassTxt_->becomeFirstResponder();
    } else {
        field.resignFirstResponder();
        comeBackAnimation();
    }
    return true;
}

bool CreateRoomDialog::shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string&) {
    const std::size_t limit = &field == mPassTxt_.get() ? kPassLimit : kNameLimit;
    return acceptsChangeWhileBelowLimit(field.text(), range, limit);
}

}  // namespace tavix::rooms
