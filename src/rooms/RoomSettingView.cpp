/*
 * Builds the room settings dialog and sends each change to GlobalService for the room and board
 * that GameController currently holds. A new name or password is sent and the dialog closes
 * without waiting for the answer. A change of seats keeps it open: requestSeats disables both seat
 * buttons until onSetMaxRoomPlayer or onErrorMessage enables them again. The same object is
 * delegate of both text fields, and tells them apart by address.
 */
#include "rooms/RoomSettingView.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "rooms/RoomNotices.h"
#include "rooms/RoomText.h"
#include "views/Widgets.h"

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {

const Font kCaptionFont{"Windsor", 9};
const Font kSettingFieldFont{"Windsor", 13};
constexpr float kStateWidth = 170;  // the seat state's caption beside the seat button
constexpr float kStateFontSize = 11;

}  // namespace

RoomSettingView::RoomSettingView(const std::string& name, const std::string& pass, int slot) {
    setTitle(GameResources::textOf("ROOM_SETTING_TITLE"));
    initAllButtonWithSlot(slot);
    initAllTextFieldWithName(name, pass);
}

void RoomSettingView::initAllButtonWithSlot(int slot) {
    const Size size = views::imageSize(kButtonImage, {115, 30});
    rename_ = make<Button>(Rect(kRenameAt, size));
    views::dressButton(*rename_, kButtonImage, kButtonPressedImage, GameResources::textOf("CHANGE_ROOM_NAME_TEXT"),
                       kCaptionFont, views::kGold);
    rename_->addTarget(*this, TouchUpInside, [this](Control&) { changeName(); });
    addSubview(rename_);
    password_ = make<Button>(Rect(kPassButtonAt, size));
    views::dressButton(*password_, "i_button_cap_nhat.png", kButtonPressedImage,
                       GameResources::textOf("CHANGE_ROOM_PASS_TEXT"), kCaptionFont, views::kGold);
    password_->addTarget(*this, TouchUpInside, [this](Control&) { changePass(); });
    password_->setDefaultControl(true);  // Return in the password field
    addSubview(password_);

    // The two seat buttons share one place, and the visible one stands for the present number of
    // seats. A slot of 2 shows this one, 4 shows the other, and a different number hides both.
    twoSlotBtn_ = views::imageButton("i_button_doi_so_luong_2nguoi.png", "i_button_doi_so_luong_2nguoi.png", kSeatsAt,
                                     {80, 30});
    twoSlotBtn_->addTarget(*this, TouchUpInside, [this](Control&) { twoSlotTouch(); });
    twoSlotBtn_->setHidden(slot != 2);
    addSubview(twoSlotBtn_);
    fourSlotBtn_ = views::imageButton("i_button_doi_so_luong_4nguoi.png", "i_button_doi_so_luong_4nguoi.png", kSeatsAt,
                                      {80, 30});
    fourSlotBtn_->addTarget(*this, TouchUpInside, [this](Control&) { fourSlotTouch(); });
    fourSlotBtn_->setHidden(slot != 4);
    addSubview(fourSlotBtn_);

    // The caption lies on the paper itself: in ink, where gold would not read.
    auto state = views::gameLabel(Rect(kStateAt.x, kStateAt.y, kStateWidth, twoSlotBtn_->frame().size.height),
                                  GameResources::textOf("STATE_CHOOSE"), kStateFontSize, views::kPaperInk);
    state->setTextAlignment(TextAlign::Left);
    addSubview(state);
}

void RoomSettingView::initAllTextFieldWithName(const std::string& name, const std::string& pass) {
    // Makes one field over its background. The background is stored through the reference, so the
    // caller's member holds it, and its frame then places the text 10 points in and 4 down.
    const auto field = [this](Point at, std::shared_ptr<ImageView>& background, const std::string& text) {
        background = views::imageView(kFieldBackground, at, {210, 26});
        addSubview(background);
        const Rect bg = background->frame();
        auto made = make<TextField>(Rect(bg.minX() + 10, bg.minY() + 4, bg.size.width, bg.size.height));
        made->setFont(kSettingFieldFont);
        made->setTextColor(views::kGold);
        made->setBackgroundColor(views::kClear);
        made->setDelegate(this);
        made->setText(text);
        addSubview(made);
        return made;
    };
    nameTextField_ = field(kNameFieldAt, nameTxtBG_, name);
    passTextField_ = field(kPassFieldAt, passTxtBG_, pass);
    passTextField_->setSecureTextEntry(true);
}

void RoomSettingView::changeName() {
    const std::string typed = nameTextField_->text();
    // A room without a stored name counts as having an empty one, so leaving the field empty sends
    // nothing there, while emptying an existing name is sent as a change.
    if (typed != GameController::getRoomName().value_or(std::string()))
        GlobalService::getInstance().setRoomNameWithRoomId(GameController::getRoomID(), GameController::getBoardID(), typed);
    closeDialog();
}

void RoomSettingView::changePass() {
    const std::string typed = passTextField_->text();
    // Only a non-empty password equal to the present one is held back. An empty field is sent even
    // when the room has no password.
    if (!typed.empty() && typed == GameController::getRoomPass().value_or(std::string())) {
        closeDialog();
        return;
    }
    GlobalService::getInstance().setRoomPassword(GameController::getRoomID(), GameController::getBoardID(), typed);
    closeDialog();
}

void RoomSettingView::seatButtonsEnabled(bool enabled) {
    twoSlotBtn_->setEnabled(enabled);
    fourSlotBtn_->setEnabled(enabled);
}

void RoomSettingView::requestSeats(Button* pressed, int seats) {
    // The answer carries a result but no number of seats, so the pressed button is remembered for
    // onSetMaxRoomPlayer to know which one to hide.
    nowButton_ = pressed;
    seatButtonsEnabled(false);
    GlobalService::getInstance().setMaxPlayerWithRoomId(GameController::getRoomID(), GameController::getBoardID(),
                                                        std::int8_t(seats));
}

// Each button asks for the other number: pressing the one for two seats requests 4, and the one
// for four requests 2.
void RoomSettingView::twoSlotTouch() { requestSeats(twoSlotBtn_.get(), 4); }

void RoomSettingView::fourSlotTouch() { requestSeats(fourSlotBtn_.get(), 2); }

void RoomSettingView::onSetMaxRoomPlayer(int result) {
    seatButtonsEnabled(true);  // a refusal leaves the buttons usable: the owner may try again
    if (result != 1) return;
    // After an accepted press on the two-seat button, that button is hidden and the four-seat one
    // appears; after a press on the four-seat button it is the reverse. The second line reads the
    // state the first has just set, so their order matters.
    twoSlotBtn_->setHidden(nowButton_ == twoSlotBtn_.get());
    fourSlotBtn_->setHidden(!twoSlotBtn_->isHidden());
    toast(GameResources::textOf("ROOMSETTING_MAX_PLAYER"), kToastSeconds);
}

// An error can come in place of the seat answer; without this the seat buttons would stay disabled
// while the dialog is open.
void RoomSettingView::onErrorMessage() { seatButtonsEnabled(true); }

// Both fields give up the keyboard focus before the dialog goes. The base class must be named in
// the last call, or this method would call itself without end.
void RoomSettingView::closeDialog() {
    nameTextField_->resignFirstResponder();
    passTextField_->resignFirstResponder();
    DialogView::closeDialog();
}

// The dialog is raised by an amount that depends on the field being edited; textFieldShouldReturn
// brings it back down.
void RoomSettingView::textFieldDidBeginEditing(TextField& field) {
    moveUpAnimation(&field == passTextField_.get() ? kPassLift : kNameLift);
}

bool RoomSettingView::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    comeBackAnimation();
    return true;
}

bool RoomSettingView::shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) {
    // The limit follows the field being edited, and a field other than the password one is
    // measured as the name.
    const std::size_t limit = &field == passTextField_.get() ? kPassLimit : kNameLimit;
    return acceptsChange(field.text(), range, replacement, limit);
}

}  // namespace tavix::rooms
