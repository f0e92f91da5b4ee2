#pragma once
// The settings dialog, on the dialog frame: sound, vibration, room invitations and world-chat
// banners switched on and off, the language between Vietnamese and English, the feedback
// chooser, and (from the main menu only) the password change and the sign-out. The settings
// live in the settings store; the dialog keeps no copy. Its owner (main menu or login form)
// makes it once, sets itself as the close target and shows it with addToOpenGLView; the close
// action runs while the dialog is still marked shown, so the owner can compare the language
// with languageBeforeOpen().
//
// Quiet disconnects: a connection the server ends after a sign-out or a password change
// returns to the login without a message. The quiet marker (the empty error text) is set only
// when a sign-out is confirmed or a password change is sent, and taken back when the player
// leaves the page (Cancel) or the dialog closes, so a later genuine disconnect is always told.
// An accepted change empties the page's fields and closes it; the marker stays until the dialog
// closes, as the server may end the connection after the change. A sign-out whose connection
// the server does not end within kSignOutSeconds is ended here. Main thread.

#include "platform/ui/TextField.h"
#include "views/DialogView.h"
#include "views/TextControls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavix::views {
class FeedbackView;
}

namespace tavix::entry {

class SettingView final : public views::DialogView, public platform::ui::TextFieldDelegate {
public:
    static constexpr std::size_t kMaxPassword = 15;  // characters the old and new password take
    static constexpr int kLift = 100;                // the dialog's lift while a password is typed
    static constexpr double kSignOutSeconds = 3.0;   // how long a sign-out waits for the server

    explicit SettingView(bool withSignOutButton);
    ~SettingView() override;

    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> closeAction);
    void addToOpenGLView() override;  // remembers the language in force, then shows it
    void closeDialog() override;
    void resetText();
    const std::string& languageBeforeOpen() const { return languageBeforeOpen_; }

    // Actions.
    void touchMusic();
    void touchVibrate();
    void touchAcceptInvitation();
    void touchAcceptChatWorld();
    void touchVN();
    void signOut();          // asks first
    void alertViewClickedButtonAtIndex(int buttonIndex);  // the question's answer: OK (1) signs out
    void clearLoginInfo();   // every stored copy of the password goes; the name stays
    void moveToLoginScreen();  // signed out: the logout request; the server's close leads to the login
    void changePass();       // the change-password page
    void touchOkChangePass();
    void touchCloseChangePassView();
    // The server took the new password: the page empties its fields and gives way to the main
    // page. A close the server makes of the connection right after stays quiet until the
    // dialog closes.
    void passwordChanged();
    void feedbackTouched();
    void closeFeedBack();  // the feedback chooser's close action
    void onClick(platform::ui::Control& sender);  // a toggle's or the language button's new state
    // The password fields: the old and new password cut to kMaxPassword characters as they are
    // typed; the dialog lifted while one is edited, and back down when Return ends it.
    void txtEdit(platform::ui::TextField& edited);
    void beginEditting(platform::ui::TextField& field);
    void endEditting(platform::ui::TextField& field);

    // TextFieldDelegate
    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

private:
    std::shared_ptr<platform::ui::Button> toggle(const char* key, platform::Rect fallback, bool on,
                                                 std::shared_ptr<platform::ui::Label>& caption,
                                                 void (SettingView::*action)());
    std::shared_ptr<platform::ui::Button> pageButton(const char* key, platform::Rect fallback, const std::string& normal);
    void showChangePassView();
    void buildChangePassView();
    void resetChangePass();
    void leaveChangePassView();  // the fields emptied, back to the main page
    void takeBackQuietMarker();
    void endSignOut();
    std::shared_ptr<views::PlaceHolderTextField> passwordField(const char* frameKey, platform::Rect fallback);

    bool withSignOut_;
    std::shared_ptr<platform::ui::View> setting_;
    std::shared_ptr<platform::ui::View> changePassView_;
    std::shared_ptr<platform::ui::Button> vnButton_, sound_, vibrate_, invitation_, chatWorld_;
    std::shared_ptr<platform::ui::Label> soundText_, vibrateText_, acceptInvitationText_, acceptChatWorldText_, languageText_;
    std::shared_ptr<platform::ui::Button> btnSignOut_, btnChangePass_, feedBackButton_;
    std::shared_ptr<views::PlaceHolderTextField> oldPassWord_, newPassWord_, reTypeNewPass_;
    std::shared_ptr<platform::ui::Button> okChangePassButton_, cancelChangePassButton_;
    std::shared_ptr<views::FeedbackView> feedback_;
    platform::ui::LifeGuard targetClose_;
    std::function<void()> actionClose_;
    std::string languageBeforeOpen_;
    bool quietMarkerSet_ = false;
    std::uint64_t signOutTimer_ = 0;

public:
    // The part of this class's interface that only the tests use.
    // What the dialog shows (tests read these).
    platform::ui::Button* soundButton() const { return sound_.get(); }
    platform::ui::Button* vibrateButton() const { return vibrate_.get(); }
    platform::ui::Button* invitationButton() const { return invitation_.get(); }
    platform::ui::Button* chatWorldButton() const { return chatWorld_.get(); }
    platform::ui::Button* languageButton() const { return vnButton_.get(); }
    platform::ui::Label* soundText() const { return soundText_.get(); }
    platform::ui::Button* signOutButton() const { return btnSignOut_.get(); }
    platform::ui::Button* changePassButton() const { return btnChangePass_.get(); }
    platform::ui::Button* feedbackButton() const { return feedBackButton_.get(); }
    platform::ui::View* mainPage() const { return setting_.get(); }
    platform::ui::View* changePassPage() const { return changePassView_.get(); }
    platform::ui::TextField* oldPassField() const { return oldPassWord_.get(); }
    platform::ui::TextField* newPassField() const { return newPassWord_.get(); }
    platform::ui::TextField* retypeField() const { return reTypeNewPass_.get(); }
    views::FeedbackView* feedback() const { return feedback_.get(); }
};

}  // namespace tavix::entry
