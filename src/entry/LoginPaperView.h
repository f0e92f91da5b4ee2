#pragma once
// The login form: a full-screen overlay view the login scene keeps for its life. Two faces:
// the update face (a clock and the update's progress line) while the game resources are
// brought up to date, and the input face (sign-in and sign-up tabs, name, password and repeat
// fields, a hint line and Go). Go connects when the form has no connection of its own yet
// (closing a leftover one silently first), and once the server has accepted the client it
// sends the language and then the login (or the registration on the sign-up tab); when the
// server cannot be reached, stops answering or refuses the client, the first-run screen takes
// its place and says so; the next login scene's form shows the names the player typed on its
// tabs, not the remembered one, until a connection is made. Return in the last field (the
// password, or its repeat when signing up) is Go. The name and password fields serve both
// tabs, each tab keeping its own texts: the sign-up tab starts empty. The form lifts above an
// on-screen keyboard while a field is edited; a desktop has none, and it stays. The typed
// password stays in memory only; the login-success handler remembers it in the secret store, a
// refused login forgets every stored copy. Main thread.

#include "net/ConnectListeners.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SmsComposer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "views/TextControls.h"

#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::entry {

class AskActiveDialog;
class AskRegisterDialog;
class SettingView;

class LoginPaperView final : public platform::ui::View,
                             public platform::ui::TextFieldDelegate,
                             public ConnectOKListener,
                             public ConnectFailListener {
public:
    static constexpr std::size_t kMaxFieldCharacters = 15;
    static constexpr float kSignUpCaptionShift = 40;  // both tab captions, to the right, while signing up

    LoginPaperView();
    ~LoginPaperView() override;

    // Called by the login scene.
    void showLoading();                      // the update face
    void showInput();                        // from the update face to the input face
    void showUpdateFailed(std::string message);  // the update face, with the failure and a retry button
    void setRetryAction(std::function<void()> action) { retryAction_ = std::move(action); }
    void checkSaveLogin();                   // the remembered login where the form shows its name, or wait for the player
    void onLoginFail();                      // the server refused the login
    void onRegisterInfoSuccessWithJson(const std::string& activationData);
    platform::ui::Label* txtPercent() const { return txtPercent_.get(); }

    // Connect listener (main thread).
    void onConnectOK() override;
    void onConnectFail() override;

    // Own actions.
    void loginWithName(const std::string& name, const std::string& pass);
    void connectToServer();
    void goTouched();
    void signInTouched();
    void signUpTouched();
    void doSignUp();
    void settingTouched();                   // the settings dialog, without sign-out and password change
    void closeSetting() { resetText(); }     // the dialog's close action: a new language shows at once
    void clearLoginInfo();                   // forgets every stored copy of the password
    void okOnAskRegister() { signUpTouched(); }
    void resetText();
    void setLanguage();
    void clearIdTxt();
    void clearPassTxt();
    void clearRepassTxt();
    void ipadHideKeyboard() { textFieldShouldReturn(nullptr); }
    void moveUpAnimation(int points);
    void comeBackAnimation();

    // The activation of an accepted sign-up (a phone on a Vietnamese network): skipping logs
    // in; activating offers the first text message of the activation data in the composer,
    // after which the login follows whatever the player did. Without a composer the number and
    // the text are shown, and the login follows their OK; without a text message it follows at once.
    void acceptActive();
    void closeAskActive();
    void sendSMSWithData(const std::string& text, const std::string& to);  // on a later turn of the main loop
    void doSendSMSWithData(const std::string& text, const std::string& to);
    void messageComposeViewController(platform::SmsComposer::Result result);  // the composer's answer

    // TextFieldDelegate
    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override { return textFieldShouldReturn(&field); }
    bool textFieldShouldReturn(platform::ui::TextField* field);
    void txtEdit(platform::ui::TextField& field);

private:
    void initBackground();
    void moveShadow();
    void initSignInButton();
    void initSignUpButton();
    void initAllTextField();
    std::shared_ptr<views::PlaceHolderTextField> setTextFieldProps(std::shared_ptr<platform::ui::ImageView>& frameView,
                                                                   float x, float y, void (LoginPaperView::*clear)());
    void initGoButton();
    void initTxtPercent();
    void initUpdateFailure();
    void initSettingButton();
    void initClockView();
    void swapTabTexts();  // the fields show the other tab's name and password
    void signInActive();
    void signUpActive();
    void playSwitch(platform::ui::Button& tab, float direction);
    void placeCaptions(float shift);  // both captions `shift` points right of their place in their tabs
    void setFieldFrames(platform::ui::TextField* editing);

    std::shared_ptr<platform::ui::Button> signInBtn_;
    std::shared_ptr<platform::ui::Label> signInLabel_;
    std::shared_ptr<platform::ui::Button> registerBtn_;
    std::shared_ptr<platform::ui::Label> signUpLabel_;
    std::shared_ptr<views::PlaceHolderTextField> mIdTextField_;
    std::shared_ptr<platform::ui::ImageView> idBGView_;
    std::shared_ptr<views::PlaceHolderTextField> mPassTextField_;
    std::shared_ptr<platform::ui::ImageView> passBGView_;
    std::shared_ptr<views::PlaceHolderTextField> mRePassTextField_;
    std::shared_ptr<platform::ui::ImageView> rePassBGView_;
    std::shared_ptr<platform::ui::Button> rePassClear_;
    std::shared_ptr<platform::ui::Label> tavixHint_;
    std::shared_ptr<platform::ui::Button> goBtn_;
    std::shared_ptr<platform::ui::ImageView> columnBack1View_;
    std::shared_ptr<platform::ui::ImageView> columnBack2View_;
    std::shared_ptr<platform::ui::ImageView> columnFront1View_;
    std::shared_ptr<platform::ui::ImageView> columnFront2View_;
    std::shared_ptr<platform::ui::ImageView> logoView_;
    std::shared_ptr<platform::ui::View> mInView_;
    std::shared_ptr<platform::ui::ImageView> mClockImgView_;
    std::shared_ptr<platform::ui::View> mClkView_;
    std::shared_ptr<platform::ui::Button> mSetting_;
    std::shared_ptr<platform::ui::Label> txtPercent_;
    std::shared_ptr<platform::ui::Label> failureLabel_;
    std::shared_ptr<platform::ui::Button> retryBtn_;
    std::function<void()> retryAction_;
    std::shared_ptr<AskRegisterDialog> askRegister_;
    std::shared_ptr<AskActiveDialog> askActive_;
    std::shared_ptr<SettingView> settingView_;
    std::shared_ptr<platform::ui::View> smsNotice_;
    std::string jsonDataUrl_;
    std::string otherTabName_;  // what the tab not shown keeps in the name and password fields
    std::string otherTabPass_;
    bool isConnectedToServer_ = false;
    bool signInActive_ = false;
    bool hasActiveTab_ = false;
    platform::NotificationCenter::Registration keyboardObserver_;
    int showInputRun_ = 0;  // the latest showInput; an older one's end changes nothing

public:
    // The part of this class's interface that only the tests use.
    static void forgetFailedAttempt();  // the next form shows the remembered name
    // What the form shows (tests read these).
    bool isSignInActive() const { return signInActive_; }
    bool isConnectedToServer() const { return isConnectedToServer_; }
    platform::ui::View* inputFace() const { return mInView_.get(); }
    platform::ui::View* updateFace() const { return mClkView_.get(); }
    platform::ui::TextField* idField() const { return mIdTextField_.get(); }
    platform::ui::TextField* passField() const { return mPassTextField_.get(); }
    platform::ui::TextField* repassField() const { return mRePassTextField_.get(); }
    platform::ui::Label* hint() const { return tavixHint_.get(); }
    platform::ui::Label* signInLabel() const { return signInLabel_.get(); }
    platform::ui::Label* signUpLabel() const { return signUpLabel_.get(); }
    platform::ui::Button* retryButton() const { return retryBtn_.get(); }
    AskRegisterDialog* askRegister() const { return askRegister_.get(); }
    AskActiveDialog* askActive() const { return askActive_.get(); }
    SettingView* settingView() const { return settingView_.get(); }
    platform::ui::ImageView* repassFrame() const { return rePassBGView_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Button* goButton() const { return goBtn_.get(); }
    platform::ui::ImageView* idFrame() const { return idBGView_.get(); }
    platform::ui::ImageView* passFrame() const { return passBGView_.get(); }
    void placeCaptions();
    void setTxtPercent(std::shared_ptr<platform::ui::Label> label);
};

}  // namespace tavix::entry
