/*
 * Puts up an invitation with OK and CANCEL, and a password prompt for a locked table. Their views
 * are built on the first show call and reused; later calls replace the words and add the dialog to
 * the game view if it is not showing. OK on the invitation runs the action given to the
 * constructor, provided its target is alive, and then closes. OK on the prompt sends the typed
 * password with the room and table stored by the last show call, so that call has to come first.
 */
#include "rooms/InviteDialogs.h"

#include "core/GameResources.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "rooms/RoomText.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Color4B kInviteInk{74, 44, 22, 255};
constexpr const char* kGroup = "ROOM_ITEM";

// The dialogs' dark text on their paper, as many lines as it needs.
std::shared_ptr<Label> inkLabel() {
    // Frame and text start empty: the callers give the label its place through resetUI and its
    // words afterwards.
    auto label = views::gameLabel(Rect(), "", 13, kInviteInk);
    label->setNumberOfLines(0);
    label->setLineBreakMode(LineBreak::WordWrap);
    return label;
}

}  // namespace

// ---- the invitation

InviteAlertDialog::InviteAlertDialog(const LifeGuard& target, std::function<void()> actionOk)
    : target_(target), actionOk_(std::move(actionOk)) {}

void InviteAlertDialog::build() {
    if (bgImage()) bgImage()->setFrame(kInvitePaper);
    mainText_ = inkLabel();
    GameResources::resetUI(*mainText_, kGroup, "INVITE", "TXT");
    addSubview(mainText_);
    // One size serves both buttons. At 115 points wide, CANCEL covers x 110 to 225 and OK 250 to
    // 365, which leaves 25 points between them.
    const Size size = views::imageSize(kButtonImage, {115, 30});
    ok_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("OK"), Rect(Point(250, 170), size), [this] { okTouched(); }, *ok_);
    addSubview(ok_);
    cancel_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("CANCEL"), Rect(Point(110, 170), size), [this] { closeDialog(); },
                                *cancel_);
    cancel_->setCancelControl(true);
    addSubview(cancel_);
}

void InviteAlertDialog::showWithMessage(const std::string& text) {
    if (!mainText_) build();
    mainText_->setText(text);
    if (!isShow()) addToOpenGLView();
}

void InviteAlertDialog::okTouched() {
    // The action runs while this dialog is still showing, so a prompt it opens is up before the
    // invitation closes. A dead target skips the action but not the closing.
    if (target_.alive() && actionOk_) actionOk_();
    closeDialog();
}

// ---- the password prompt

void InviteAlertPassDialog::build() {
    if (bgImage()) bgImage()->setFrame(kInvitePaper);
    passText_ = make<TextField>();
    passText_->setSecureTextEntry(true);
    passText_->setTextAlignment(TextAlign::Center);
    passText_->setBackgroundColor(views::kClear);
    passText_->setTextColor(views::kGold);
    passText_->setDelegate(this);
    GameResources::resetUI(*passText_, kGroup, "INVITE_PASS", "TXT");

    const Image bar = views::picture("i_thanh_ghi.png");
    const Size barSize = bar.size();
    const Rect field = passText_->frame();
    // Centred on a width of 480, with its foot on the field's: a bar 200 by 20 under a field
    // ending at y 100 goes to (140, 80).
    passTextBG_ = make<ImageView>(Rect((480 - barSize.width) / 2, field.maxY() - barSize.height, barSize.width,
                                       barSize.height));
    passTextBG_->setImage(bar);
    passTextBG_->setUserInteractionEnabled(false);
    // The bar goes in before the field, so the field is drawn over it.
    addSubview(passTextBG_);
    addSubview(passText_);

    ok_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("OK"), GameResources::getFrameParentKey1(kGroup, "INVITE_PASS", "OK"),
                                [this] { okTouched(); }, *ok_);
    ok_->setDefaultControl(true);  // Return in the password field
    addSubview(ok_);
    cancel_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("CANCEL"),
                                GameResources::getFrameParentKey1(kGroup, "INVITE_PASS", "CANCEL"),
                                [this] { closeDialog(); }, *cancel_);
    cancel_->setCancelControl(true);
    addSubview(cancel_);

    caption_ = inkLabel();
    caption_->setTextAlignment(TextAlign::Center);
    GameResources::resetUI(*caption_, kGroup, "INVITE_PASS", "LBL");
    addSubview(caption_);
}

void InviteAlertPassDialog::showWithRoomCanJoin(std::int32_t roomCanJoin, std::int32_t boardCanJoin,
                                                const std::string& inviter) {
    roomCanJoin_ = roomCanJoin;
    boardCanJoin_ = boardCanJoin;
    // Has to come before the lines below, which use caption_ and passText_: both are null until
    // build has run.
    if (!passText_) build();
    // The name comes from the server: it is only ever a value of the format.
    caption_->setText(views::formatKey("INVITE_LOCKED_TABLE", {std::int64_t{boardCanJoin}, inviter}));
    passText_->setText("");
    if (!isShow()) addToOpenGLView();
}

void InviteAlertPassDialog::okTouched() {
    if (passText_->text().empty()) return;
    joinBoardWithPass(passText_->text());
    passText_->resignFirstResponder();
    closeDialog();
}

void InviteAlertPassDialog::joinBoardWithPass(const std::string& password) const {
    GlobalService::getInstance().joinBoardWithRoomId(roomCanJoin_, boardCanJoin_, password);
}

bool InviteAlertPassDialog::shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string&) {
    return acceptsChangeWhileBelowLimit(field.text(), range, kPassLimit);
}

// textFieldShouldReturn undoes this lift with comeBackAnimation.
void InviteAlertPassDialog::textFieldDidBeginEditing(TextField&) { moveUpAnimation(kLift); }

bool InviteAlertPassDialog::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    comeBackAnimation();
    return true;
}

}  // namespace tavix::rooms
