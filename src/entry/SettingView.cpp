/*
 * Builds the settings dialog as two pages that share one frame: a main page made in the
 * constructor and a password page made when it is first opened, with one hidden while the other
 * shows. A tap on a toggle flips the button first, and its handler then writes the button's state
 * to the settings store. Sign-out and password change both put an empty error text in
 * GameController before the server is asked, and quietMarkerSet_ records the one a password change
 * put there so that it can be withdrawn. Callbacks that may arrive after the dialog is gone, the
 * alert's answer and the sign-out timer, check a LifeGuard before they touch it.
 */
#include "entry/SettingView.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/SettingsKeys.h"
#include "core/model/Player.h"
#include "core/social/ChatController.h"
#include "entry/TextTables.h"
#include "handlers/LoginLoadingView.h"
#include "net/GlobalService.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timers.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/Window.h"
#include "views/AlertDialog.h"
#include "views/FeedbackView.h"
#include "views/TextControls.h"
#include "views/Widgets.h"

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;
using views::kGold;

namespace {

// The off picture also gives each toggle its size, so both pictures have to share one size.
constexpr const char* kToggleOff = "i_button_huy.png";
constexpr const char* kToggleOn = "i_button_xac_nhan_setting.png";
constexpr Color4B kPageButtonTitle{230, 210, 155, 255};
constexpr double kLiftSeconds = 0.2;

// The layout table has the first word on a position; the rectangle written in the code counts only
// when the table's one is empty.
Rect layoutRect(const char* page, const char* key, Rect fallback) {
    const Rect r = GameResources::getFrameParentKey1("INFO_ITEM", page, key);
    return r.empty() ? fallback : r;
}

std::string text(const char* key) { return GameResources::textOf(key); }

}  // namespace

// The order matters: setting_ must exist before pageButton and toggle, which add their buttons to
// it, and resetText comes last because it writes to captions and buttons made here. Without the
// sign-out flag, btnSignOut_ and btnChangePass_ stay null.
SettingView::SettingView(bool withSignOutButton) : withSignOut_(withSignOutButton) {
    setTitle(text("SETTING_MAIN_TEXT"));
    setting_ = make<View>(bgImage()->frame());
    if (withSignOut_) {
        btnSignOut_ = pageButton("SIGNOUT_BTN", {62, 206, 120, 32}, "i_button_dang_xuat.png");
        btnSignOut_->addTarget(*this, TouchUpInside, [this](Control&) { signOut(); });
        btnChangePass_ = pageButton("PASS_BTN", {248, 206, 120, 32}, "i_button_doi_mat_khau.png");
        btnChangePass_->addTarget(*this, TouchUpInside, [this](Control&) { changePass(); });
    }
    // Each toggle starts from the stored setting, and the Label pointer passed in is filled by
    // toggle for resetText to use later.
    sound_ = toggle("SOUND_BTN", {50, 80, 150, 30}, GameController::getSound(), soundText_, &SettingView::touchMusic);
    vibrate_ = toggle("VIBRATE_BTN", {230, 80, 150, 30}, GameController::getVibrate(), vibrateText_,
                      &SettingView::touchVibrate);
    invitation_ = toggle("INVI_BTN", {50, 118, 150, 30}, GameController::getAcceptInvitation(), acceptInvitationText_,
                         &SettingView::touchAcceptInvitation);
    chatWorld_ = toggle("CHAT_WORLD_BTN", {230, 118, 150, 30}, ChatController::getInstance().getGlobalMessState(),
                        acceptChatWorldText_, &SettingView::touchAcceptChatWorld);

    vnButton_ = make<Button>(layoutRect("SETTING", "VN_BTN", {50, 156, 150, 30}));
    // The layout decides only where the button stands; its size is that of the picture, or 150 by
    // 30 as the fallback.
    vnButton_->setFrame(Rect(vnButton_->frame().origin, views::imageSize("i_button_tieng_anh.png", {150, 30})));
    vnButton_->setBackgroundImage(views::picture("i_button_tieng_anh.png"));
    vnButton_->setBackgroundImage(views::picture("i_button_tieng_viet.png"), Selected);
    // Selected together with Highlighted is a state of its own, so it gets the picture too and the
    // button keeps its look while pressed.
    vnButton_->setBackgroundImage(views::picture("i_button_tieng_viet.png"), Selected | Highlighted);
    vnButton_->setAdjustsImageWhenHighlighted(false);
    // With no language stored the comparison is false, and the button starts unselected.
    vnButton_->setSelected(GameController::getLanguage() == kVietnamese);
    vnButton_->addTarget(*this, TouchUpInside, [this](Control&) { touchVN(); });
    languageText_ = views::gameLabel(Rect(60, 0, vnButton_->bounds().size.width - 60, vnButton_->bounds().size.height),
                                     "", 12, kGold);
    vnButton_->addSubview(languageText_);
    setting_->addSubview(vnButton_);
    addSubview(setting_);

    // This button belongs to the dialog, not to setting_, so hiding the main page does not hide
    // it; showChangePassView and leaveChangePassView switch it themselves.
    feedBackButton_ = make<Button>(layoutRect("SETTING", "FEED_BTN", {255, 166, 150, 30}));
    views::dressButton(*feedBackButton_, GameResources::getImageNameOf("ROOM_FEED_BACK").value_or(""),
                       GameResources::getImageNameOf("ROOM_FEED_BACK_CLICK").value_or(""), "", {"Windsor", 13}, kGold);
    feedBackButton_->addTarget(*this, TouchUpInside, [this](Control&) { feedbackTouched(); });
    addSubview(feedBackButton_);
    resetText();
}

SettingView::~SettingView() {
    // Zero means that no sign-out wait is running.
    if (signOutTimer_ != 0) Timers::cancel(signOutTimer_);
    if (feedback_) feedback_->removeFromSuperview();
}

// Makes one on/off button of the main page and hands its empty caption back through `caption`. The
// action is a member function pointer, so one builder serves all four settings.
std::shared_ptr<Button> SettingView::toggle(const char* key, Rect fallback, bool on, std::shared_ptr<Label>& caption,
                                            void (SettingView::*action)()) {
    const Rect at = layoutRect("SETTING", key, fallback);
    auto button = make<Button>(Rect(at.origin, views::imageSize(kToggleOff, fallback.size)));
    button->setBackgroundImage(views::picture(kToggleOff));
    // The on picture also covers the pressed states, so a press on a switched-off toggle already
    // shows how it will look after release.
    for (std::uint32_t state : {std::uint32_t(Selected), std::uint32_t(Highlighted), std::uint32_t(Selected | Highlighted)})
        button->setBackgroundImage(views::picture(kToggleOn), state);
    button->setAdjustsImageWhenHighlighted(false);
    button->setSelected(on);
    // The handlers store what isSelected returns, so with the two calls swapped they would save
    // the old state.
    button->addTarget(*this, TouchUpInside, [this, action](Control& sender) {
        onClick(sender);  // the new state first, then the setting follows it
        (this->*action)();
    });
    // The caption starts 60 points in, clear of the drawing on the left: on a button 150 wide it
    // gets the remaining 90.
    const Size size = button->bounds().size;
    caption = views::gameLabel(Rect(60, 0, size.width - 60, size.height), "", 12, kGold);
    button->addSubview(caption);
    setting_->addSubview(button);
    return button;
}

// Makes a button of the main page from its own normal picture and the shared pressed one. Only the
// origin of the layout's rectangle is used. The title stays empty here and is filled by resetText.
std::shared_ptr<Button> SettingView::pageButton(const char* key, Rect fallback, const std::string& normal) {
    auto button = make<Button>(Rect(layoutRect("SETTING", key, fallback).origin, views::imageSize(normal, fallback.size)));
    views::dressButton(*button, normal, "i_button_click.png", "", {"Windsor", 13}, kPageButtonTitle);
    setting_->addSubview(button);
    return button;
}

// The guard is kept beside the action, so closeDialog can skip the action once its target has
// gone.
void SettingView::setTarget(const LifeGuard& target, std::function<void()> closeAction) {
    targetClose_ = target;
    actionClose_ = std::move(closeAction);
}

// The language is noted before the dialog appears, while no tap can have changed it yet; an unset
// language is noted as an empty string.
void SettingView::addToOpenGLView() {
    languageBeforeOpen_ = GameController::getLanguage().value_or("");
    DialogView::addToOpenGLView();
}

// Gives up the keyboard, tells the owner, withdraws the quiet marker and only then lets the base
// class close. The field pointers are null until the password page has been opened once, hence the
// null test.
void SettingView::closeDialog() {
    for (auto* field : {oldPassWord_.get(), newPassWord_.get(), reTypeNewPass_.get()})
        if (field != nullptr && field->isFirstResponder()) field->resignFirstResponder();
    if (targetClose_.alive() && actionClose_) actionClose_();  // still marked shown
    takeBackQuietMarker();
    DialogView::closeDialog();
}

// Reads the dialog's texts afresh for the language now in force. The title depends on the page in
// view, and the two account buttons are tested because they may never have been made. The password
// page's own texts are not touched here; showChangePassView sets them at each opening.
void SettingView::resetText() {
    setTitle(text(changePassView_ && !changePassView_->isHidden() ? "SETTING_CHANGE_PASSWORD" : "SETTING_MAIN_TEXT"));
    soundText_->setText(text("SETTING_MUSIC"));
    vibrateText_->setText(text("SETTING_VIBRATE"));
    acceptInvitationText_->setText(text("SETTING_ACCEPTINVITATION"));
    acceptChatWorldText_->setText(text("SETTING_ACCEPT_CHAT_VOICE"));
    languageText_->setText(text("SETTING_LANGUAGE"));
    if (btnSignOut_) btnSignOut_->setTitle(text("SETTING_SIGNOUT"));
    if (btnChangePass_) btnChangePass_->setTitle(text("SETTING_CHANGE_PASSWORD"));
    feedBackButton_->setTitle(text("FEEDBACK"));
}

// ---- the main page

void SettingView::touchMusic() { GameController::setSound(sound_->isSelected()); }

void SettingView::touchVibrate() {
    GameController::setVibrate(vibrate_->isSelected());
    // The device rings only on switching on, as a sample of what was chosen; switching off is
    // silent.
    if (vibrate_->isSelected()) GameController::device_rung();
}

void SettingView::touchAcceptInvitation() { GameController::setAcceptInvitation(invitation_->isSelected()); }

void SettingView::touchAcceptChatWorld() { ChatController::getInstance().setGlobalMessState(chatWorld_->isSelected()); }

void SettingView::onClick(Control& sender) { sender.setSelected(!sender.isSelected()); }

// The button flips first, and its new state picks the language: selected is Vietnamese, unselected
// English. The language must be stored before resetText, or the captions would be read in the old
// one.
void SettingView::touchVN() {
    onClick(*vnButton_);
    GameController::setLanguage(vnButton_->isSelected() ? kVietnamese : kEnglish);
    resetText();
}

void SettingView::feedbackTouched() {
    // A new chooser each time, over the dialog's pages; the one before goes.
    if (feedback_) feedback_->removeFromSuperview();
    // The new chooser replaces the pointer to the old one, which has already been taken off the
    // dialog above.
    feedback_ = std::make_shared<views::FeedbackView>();
    feedback_->setCloseTarget(*this, [this] { closeFeedBack(); });
    addSubview(feedback_);
    feedback_->set_isShow(true);
    feedback_->showAppearEffect();
}

void SettingView::closeFeedBack() {}  // the chooser over the dialog's pages leaves nothing to restore

// ---- sign-out

void SettingView::signOut() {
    // The answer comes later, when the dialog may already be destroyed, so the block holds a guard
    // and tests it before using `this`. The button order fixes the indices: CANCEL is 0 and OK is
    // 1.
    views::AlertDialog::show("", text("SIGNOUT_CONFIRM"), {text("CANCEL"), text("OK")}, [self = LifeGuard(*this), this](int button) {
        if (self.alive()) alertViewClickedButtonAtIndex(button);
    });
}

void SettingView::alertViewClickedButtonAtIndex(int buttonIndex) {
    if (buttonIndex != 1) return;  // Cancel
    // The server ends the connection; the disconnect then returns to the login without a word.
    GameController::setError(std::string());
    // The dialog is taken down directly and not through closeDialog, so the owner's close action
    // is not run from here and the quiet marker just set is left in place for the coming
    // disconnect.
    removeFromSuperview();
    set_isShow(false);
    // The stored password is wiped before the logout request goes out, so it is gone however the
    // connection ends.
    clearLoginInfo();
    moveToLoginScreen();
}

// Overwrites the password with empty text in four places: two saved credentials, the one
// GameController holds for the session, and the one in the player's profile.
void SettingView::clearLoginInfo() {
    // Every copy of the password goes; the name stays remembered.
    GameController::saveCredential(settings_keys::PASSWORD, "");
    GameController::saveCredential(settings_keys::TAVIX_LOGIN_OLDPASS, "");
    GameController::setPassword("");
    // There may be no player object, in which case there is no profile to clear.
    if (auto player = GameController::myInfo()) player->userProfile().setPassOld("");
}

// Marks the game as logged out before asking the server, so the mark is already there when the
// disconnect arrives. The request is followed by a wait of kSignOutSeconds, after which endSignOut
// steps in if the connection still stands.
void SettingView::moveToLoginScreen() {
    GameController::setGameLogout(true);
    GlobalService::getInstance().logout();
    // The loading overlay may not exist; the sign-out goes on without it.
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
    platform::consoleDebug("log out on setting view");
    // The timer's id is kept so that the destructor can cancel the wait.
    signOutTimer_ = Timers::after(kSignOutSeconds, [self = LifeGuard(*this), this] {
        if (!self.alive()) return;
        // The id is cleared before endSignOut, as this timer has run and must not be cancelled
        // later.
        signOutTimer_ = 0;
        endSignOut();
    });
}

void SettingView::endSignOut() {
    // The server did not end the connection: it is ended here, and the disconnect handling
    // takes the player to the login as if the server had.
    if (!GlobalService::isConnected()) return;
    // The marker is set again just before the close, since the error text may have changed during
    // the wait.
    GameController::setError(std::string());
    GlobalService::getInstance().session().close();
}

// ---- the password change

void SettingView::changePass() {
    // The main page is hidden, not removed, so its toggles keep their state for the return.
    setting_->setHidden(true);
    showChangePassView();
}

// Opens the password page, building it the first time and unhiding it afterwards. Its placeholders
// and button titles are set on each opening, because the language may have changed since the last
// one.
void SettingView::showChangePassView() {
    setTitle(text("SETTING_CHANGE_PASSWORD"));
    feedBackButton_->setHidden(true);
    if (!changePassView_) {
        buildChangePassView();
    } else {
        changePassView_->setHidden(false);
    }
    oldPassWord_->setPlaceholder(text("PASS"));
    newPassWord_->setPlaceholder(text("NEW_PASS"));
    reTypeNewPass_->setPlaceholder(text("RENEW_PASS"));
    okChangePassButton_->setTitle(text("OK"));
    cancelChangePassButton_->setTitle(text("CANCEL"));
}

// Adds a frame picture and a secure field over it to the password page, so changePassView_ must
// already exist. With the fallback {110, 78, 210, 26} the field starts at (115, 83) and is trimmed
// to 200 by 21: it ends at x 315, 5 short of the frame's right side at 320, and at y 104, level
// with its bottom.
std::shared_ptr<views::PlaceHolderTextField> SettingView::passwordField(const char* frameKey, Rect fallback) {
    const Rect at = layoutRect("CHANGE_PASS", frameKey, fallback);
    changePassView_->addSubview(views::imageView("i_khung_text.png", at.origin, at.size));
    auto field = make<views::PlaceHolderTextField>(Rect(at.minX() + 5, at.minY() + 5, at.size.width, at.size.height));
    Rect inner = field->frame();
    inner.size.width -= 10;  // the frame's right end stays clear of the text
    inner.size.height -= 5;
    field->setFrame(inner);
    field->setSecureTextEntry(true);
    field->setTextAlignment(TextAlign::Left);
    field->setFont({"Windsor", 13});
    field->setTextColor(kGold);
    field->setClearButtonMode(FieldViewMode::Always);
    // The delegate calls lift and lower the dialog; the EditingChanged action below enforces the
    // length.
    field->setDelegate(this);
    field->addTarget(*this, EditingChanged, [this](Control& sender) { txtEdit(static_cast<TextField&>(sender)); });
    changePassView_->addSubview(field);
    return field;
}

// Runs once for a dialog. The page view is made first because passwordField adds to it, and it
// joins the dialog last, complete.
void SettingView::buildChangePassView() {
    changePassView_ = make<View>(layoutRect("CHANGE_PASS", "FRAME", DialogView::kBackground));
    oldPassWord_ = passwordField("OLD_PASS", {110, 78, 210, 26});
    newPassWord_ = passwordField("N_PASS", {110, 114, 210, 26});
    reTypeNewPass_ = passwordField("R_PASS", {110, 150, 210, 26});
    okChangePassButton_ = make<Button>(layoutRect("CHANGE_PASS", "OK", {93, 200, 115, 30}));
    views::dressButton(*okChangePassButton_, kButtonImage, kButtonPressedImage, "", {"Windsor", 13}, kGold);
    okChangePassButton_->addTarget(*this, TouchUpInside, [this](Control&) { touchOkChangePass(); });
    okChangePassButton_->setDefaultControl(true);  // Return in the repeated new password
    cancelChangePassButton_ = make<Button>(layoutRect("CHANGE_PASS", "CANCEL", {222, 200, 115, 30}));
    views::dressButton(*cancelChangePassButton_, "i_button_cap_nhat.png", kButtonPressedImage, "", {"Windsor", 13}, kGold);
    cancelChangePassButton_->setCornerRadius(5);
    cancelChangePassButton_->addTarget(*this, TouchUpInside, [this](Control&) { touchCloseChangePassView(); });
    cancelChangePassButton_->setCancelControl(true);  // Escape: back to the settings
    changePassView_->addSubview(okChangePassButton_);
    changePassView_->addSubview(cancelChangePassButton_);
    addSubview(changePassView_);
}

// Checks the three fields here before anything is sent: an empty one is reported first, then a
// mismatch. Either alert leaves the page and its texts as they are for another try. A request that
// is sent also leaves the page open; passwordChanged closes it.
void SettingView::touchOkChangePass() {
    const std::string oldPass = oldPassWord_->text();
    const std::string newPass = newPassWord_->text();
    if (oldPass.empty() || newPass.empty() || reTypeNewPass_->text().empty()) {
        views::AlertDialog::show("", text("SETTING_CHANGEPASS_MISS"), {text("OK")}, nullptr);
        return;
    }
    if (newPass != reTypeNewPass_->text()) {
        views::AlertDialog::show("", text("SETTING_CHANGEPASS_DONT_MATCH"), {text("OK")}, nullptr);
        return;
    }
    // Ends the typing and lowers the dialog but keeps the texts; the passwords to send were
    // already copied above.
    resetChangePass();
    GameController::setNewPassword(newPass);
    GameController::setError(std::string());  // a disconnect that follows the change is quiet
    // Records that this dialog set the marker, so that takeBackQuietMarker knows there is one to
    // withdraw. Both are in place before the request, ahead of any disconnect it brings.
    quietMarkerSet_ = true;
    GlobalService::getInstance().changePassWithPass(oldPass, newPass);
}

// Takes the keyboard away and puts the dialog back at its normal place at once, without animation.
// It uses the three fields untested, so the password page must have been built.
void SettingView::resetChangePass() {
    for (auto* field : {oldPassWord_.get(), newPassWord_.get(), reTypeNewPass_.get()})
        if (field->isFirstResponder()) field->resignFirstResponder();
    // A lift still under way is stopped first, so that it cannot go on moving the frame set next.
    Animator::cancelAnimations(*this);
    setFrame(kFrame);
}

// Cancel withdraws the quiet marker as well, which passwordChanged leaves standing.
void SettingView::touchCloseChangePassView() {
    leaveChangePassView();
    takeBackQuietMarker();
}

void SettingView::passwordChanged() {
    // Without a password page there is nothing to leave, and leaveChangePassView would reach
    // fields that are still null.
    if (changePassView_) leaveChangePassView();
}

// Undoes showChangePassView and changePass: feedback button, title and main page come back. The
// fields are emptied so that no typed password is waiting there at the next opening.
void SettingView::leaveChangePassView() {
    feedBackButton_->setHidden(false);
    for (auto* field : {oldPassWord_.get(), newPassWord_.get(), reTypeNewPass_.get()}) field->setText("");
    resetChangePass();
    changePassView_->setHidden(true);
    setTitle(text("SETTING_MAIN_TEXT"));
    setting_->setHidden(false);
}

void SettingView::takeBackQuietMarker() {
    if (!quietMarkerSet_) return;
    quietMarkerSet_ = false;
    // Only a text that is still empty is withdrawn; a real error written in the meantime stays. No
    // value at all and an empty text differ here: the empty text is the marker, and nullopt is its
    // absence.
    if (const auto error = GameController::getError(); error && error->empty()) GameController::setError(std::nullopt);
}

void SettingView::txtEdit(TextField& edited) {
    if (&edited == reTypeNewPass_.get()) return;  // the retype is not cut: a longer one fails the match
    // Length is counted in UTF-8 characters, not bytes, so a cut never splits a letter with an
    // accent. A pasted text of 16 characters keeps its first 15.
    if (utf8::length(edited.text()) > kMaxPassword)
        edited.setText(std::string(utf8::substring(edited.text(), 0, kMaxPassword)));
}

// Slides the dialog up by whatever keyboardLift makes of kLift: a lift of 100 puts its top at y
// -100, and a lift of 0 puts it at y 0.
void SettingView::beginEditting(TextField&) {
    const float lift = Window::keyboardLift(float(kLift));  // above an on-screen keyboard; none on a desktop
    animate(kLiftSeconds, [this, lift] { setFrame(Rect(0, -lift, kFrame.size.width, kFrame.size.height)); });
}

// Gives up the keyboard and slides the dialog back to kFrame over the same 0.2 s as the lift.
void SettingView::endEditting(TextField& field) {
    field.resignFirstResponder();
    animate(kLiftSeconds, [this] { setFrame(kFrame); });
}

void SettingView::textFieldDidBeginEditing(TextField& field) { beginEditting(field); }

// Return ends the editing in whichever of the three password fields it is pressed.
bool SettingView::textFieldShouldReturn(TextField& field) {
    endEditting(field);
    return true;
}

}  // namespace tavix::entry
