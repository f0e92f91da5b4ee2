#include "entry/LoginPaperView.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/resources/ResourceUpdate.h"
#include "core/SettingsKeys.h"
#include "entry/AskActiveDialog.h"
#include "entry/AskRegisterDialog.h"
#include "entry/BusyOverlay.h"
#include "entry/EntryNetwork.h"
#include "entry/InformationScreen.h"
#include "entry/SettingView.h"
#include "entry/SmsActivation.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "net/GlobalService.h"
#include "platform/foundation/MainQueue.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/Window.h"
#include "views/AlertDialog.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

#include <optional>
#include <utility>

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;
using views::gameLabel;
using views::imageButton;
using views::imageSize;
using views::kGold;

namespace {

constexpr Color4B kFieldText{246, 246, 185};
constexpr Color4B kSignInActive{111, 232, 254};
constexpr Color4B kSignUpIdle{180, 104, 44};
constexpr Color4B kSignUpActive{254, 149, 67};
constexpr Color4B kSignInIdle{82, 174, 191};
constexpr float kFieldX = 135;
constexpr const char* kFieldFrame = "i_khung_text.png";
constexpr const char* kFieldFrameEditing = "i_khung_text_click.png";

std::shared_ptr<ImageView> imageView(const std::string& name, Point origin, Size fallback, bool mirrored = false) {
    auto view = views::imageView(name, origin, fallback);
    if (mirrored) view->setTransform(ViewTransform::scale(-1, 1));
    return view;
}

// The names the tabs of a form held when its connection failed: the form of the next login
// scene shows them, not the remembered one, until a connection is made. Main thread.
struct TabNames {
    std::string signIn, signUp;
};
std::optional<TabNames>& namesOfTheFailedAttempt() {
    static std::optional<TabNames> kept;
    return kept;
}

void toast(const std::string& message, int seconds) {
    if (auto notices = Notices::installed()) notices->makeText(message, seconds);
}

// The tabs overlap: each picture leaves its first points clear ("inset" in tools/art/entry.json)
// for the other tab's caption, which shows there while the other tab is behind. A touch there
// goes to what shows through.
constexpr float kSignInTabClear = 31;
constexpr float kSignUpTabClear = 36;

class TabButton final : public Button {
public:
    TabButton(const Rect& frame, float clear) : Button(frame), clear_(clear) {}
    bool pointInside(Point local) const override { return local.x >= clear_ && Button::pointInside(local); }

private:
    float clear_;
};

std::shared_ptr<Button> tabButton(const std::string& name, Point origin, float clear) {
    auto tab = make<TabButton>(Rect(origin, imageSize(name, {150, 28})), clear);
    tab->setBackgroundImage(views::picture(name));
    return tab;
}

}  // namespace

LoginPaperView::LoginPaperView() : View(Rect(0, 0, kScreenWidth, kScreenHeight)) {
    mInView_ = make<View>(Rect(0, 0, kScreenWidth, kScreenHeight));
    mClkView_ = make<View>(Rect(0, 0, kScreenWidth, kScreenHeight));
    initBackground();
    initSignUpButton();
    initSignInButton();
    initAllTextField();
    initGoButton();
    resetText();
    initTxtPercent();
    initUpdateFailure();
    addSubview(mInView_);
    addSubview(mClkView_);
    initSettingButton();
    initClockView();
    signInTouched();
    mInView_->setHidden(true);
    mClkView_->setHidden(true);
    isConnectedToServer_ = false;
}

LoginPaperView::~LoginPaperView() {
    // The prompts and the settings dialog go with the form.
    for (const std::shared_ptr<View>& view : {std::shared_ptr<View>(askRegister_), std::shared_ptr<View>(askActive_),
                                              std::shared_ptr<View>(settingView_), smsNotice_})
        if (view) view->removeFromSuperview();
}

// ---- building

void LoginPaperView::initBackground() {
    // Ground below the screen's edge, seen while the form is lifted above the keyboard.
    auto ground = make<View>(Rect(0, kScreenHeight, kScreenWidth, 120));
    ground->setBackgroundColor(Color4B{24, 18, 26, 255});
    addSubview(ground);
    const Size half = imageSize("i_bg_login.png", {240, 320});
    addSubview(imageView("i_bg_login.png", {0, 0}, half));
    addSubview(imageView("i_bg_login.png", {half.width, 0}, half, true));

    columnBack1View_ = imageView("back_column.png", {30, 90}, {30, 260});
    columnBack2View_ = imageView("back_column.png", {0, 90}, {30, 260}, true);
    const Size back = columnBack1View_->frame().size;
    columnBack2View_->setFrame(Rect(450 - back.width, 90, back.width, back.height));
    addSubview(columnBack1View_);
    addSubview(columnBack2View_);

    mInView_->addSubview(imageView("i_khung_nen_ghep.png", {127, 58}, {226, 200}));

    columnFront1View_ = imageView("column.png", {0, 0}, {40, 320});
    columnFront2View_ = imageView("column.png", {0, 0}, {40, 320}, true);
    const Size front = columnFront1View_->frame().size;
    columnFront1View_->setFrame(Rect(-50, kScreenHeight - front.height, front.width, front.height));
    columnFront2View_->setFrame(Rect(kScreenWidth - front.width + 50, kScreenHeight - front.height, front.width, front.height));
    addSubview(columnFront1View_);
    addSubview(columnFront2View_);

    logoView_ = imageView("i_logo.png", {113, 0}, {254, 60});
    logoView_->setAlpha(0);
    addSubview(logoView_);

    // The entrance: the logo fades in, the front columns slide in, the back columns rise.
    animate(1.0, [this, front] {
        logoView_->setAlpha(1);
        columnFront1View_->setFrame(Rect(0, kScreenHeight - front.height, front.width, front.height));
        columnFront2View_->setFrame(Rect(kScreenWidth - front.width, kScreenHeight - front.height, front.width, front.height));
        for (auto* column : {columnBack1View_.get(), columnBack2View_.get()}) {
            Rect r = column->frame();
            r.origin.y = 40;
            column->setFrame(r);
        }
    }, [self = WeakRef<LoginPaperView>(this)](bool) {
        if (self) self->moveShadow();  // the form may have gone within the second (a quick sign-in)
    });
}

void LoginPaperView::moveShadow() {
    animate(0.3, [this] {
        const Size back = columnBack1View_->frame().size;
        const float y = kScreenHeight + 10 - back.height;
        columnBack1View_->setFrame(Rect(30, y, back.width, back.height));
        columnBack2View_->setFrame(Rect(450 - back.width, y, back.width, back.height));
    });
}

void LoginPaperView::initSignInButton() {
    signInBtn_ = tabButton("i_button_sign_in.png", {200, 78}, kSignInTabClear);
    signInBtn_->addTarget(*this, TouchDown, [this](Control&) { signInTouched(); });
    signInLabel_ = gameLabel(signInBtn_->bounds(), "", 13, kSignInActive);
    signInBtn_->addSubview(signInLabel_);
    mInView_->addSubview(signInBtn_);
}

void LoginPaperView::initSignUpButton() {
    registerBtn_ = tabButton("i_button_register.png", {128, 78}, kSignUpTabClear);
    registerBtn_->addTarget(*this, TouchDown, [this](Control&) { signUpTouched(); });
    signUpLabel_ = gameLabel(registerBtn_->bounds(), "", 10, kSignUpIdle);
    registerBtn_->addSubview(signUpLabel_);
    mInView_->addSubview(registerBtn_);
}

std::shared_ptr<views::PlaceHolderTextField> LoginPaperView::setTextFieldProps(std::shared_ptr<ImageView>& frameView,
                                                                               float x, float y,
                                                                               void (LoginPaperView::*clear)()) {
    frameView = imageView(kFieldFrame, {x, y}, {210, 26});
    const Size size = frameView->frame().size;
    mInView_->addSubview(frameView);
    // The clear button sits at the right end of the frame, the field fills the rest.
    const Size clearSize = imageSize("i_delete_chat_the_gioi.png", {16, 16});
    // Its placeholder in its own text colour, font and alignment.
    auto field = make<views::PlaceHolderTextField>(Rect(x + 10, y + 4, size.width - 18 - clearSize.width - 4, size.height - 6));
    field->setFont({"Windsor", 13});
    field->setTextColor(kFieldText);
    field->setDelegate(this);
    field->setAutocapitalization(false);
    field->setAutocorrection(false);
    field->addTarget(*this, EditingChanged, [this](Control& sender) { txtEdit(static_cast<TextField&>(sender)); });
    mInView_->addSubview(field);
    auto clearButton = imageButton("i_delete_chat_the_gioi.png", "i_delete_chat_the_gioi_click.png",
                                   {x + size.width - 8 - clearSize.width, y + (size.height - clearSize.height) / 2},
                                   {16, 16});
    clearButton->addTarget(*this, TouchUpInside, [this, clear](Control&) { (this->*clear)(); });
    mInView_->addSubview(clearButton);
    if (clear == &LoginPaperView::clearRepassTxt) rePassClear_ = clearButton;
    return field;
}

void LoginPaperView::initAllTextField() {
    mIdTextField_ = setTextFieldProps(idBGView_, kFieldX, 120, &LoginPaperView::clearIdTxt);
    if (const auto& typed = namesOfTheFailedAttempt()) {
        // After "did not answer", what the player typed, in the tab he typed it in.
        mIdTextField_->setText(typed->signIn);
        otherTabName_ = typed->signUp;
    } else if (const std::string remembered = GameController::savedUserName(); !remembered.empty()) {
        mIdTextField_->setText(remembered);
    }
    mPassTextField_ = setTextFieldProps(passBGView_, kFieldX, 150, &LoginPaperView::clearPassTxt);
    mPassTextField_->setSecureTextEntry(true);
    mRePassTextField_ = setTextFieldProps(rePassBGView_, kFieldX, 180, &LoginPaperView::clearRepassTxt);
    mRePassTextField_->setSecureTextEntry(true);

    tavixHint_ = make<Label>(Rect(kFieldX, 180, 0, 0));
    tavixHint_->setFont({"Windsor", 10});
    tavixHint_->setTextColor(Color4B{110, 70, 34, 255});
    tavixHint_->setUserInteractionEnabled(false);
    mInView_->addSubview(tavixHint_);

    keyboardObserver_ = NotificationCenter::Registration(kKeyboardWillHideNotification,
                                                         [this](const Notification&) { ipadHideKeyboard(); });
}

void LoginPaperView::initGoButton() {
    goBtn_ = imageButton("i_icon_enter_sign_in.png", "i_icon_enter_sign_in_click.png", {213, 228}, {54, 54});
    goBtn_->addTarget(*this, TouchUpInside, [this](Control&) { goTouched(); });
    goBtn_->setDefaultControl(true);  // Return in the form's last field: the login, or the sign-up
    mInView_->addSubview(goBtn_);
}

void LoginPaperView::initTxtPercent() {
    Rect frame = GameResources::entryFrame(GameResources::entry("LOGIN_ITEM", "ResourceLocation.plist")["TXT_PERCENT"]);
    if (frame.empty()) frame = Rect(130, 292, 340, 20);
    txtPercent_ = make<Label>(frame, ResourceUpdate::progressText(GlobalService::VERSION(), 2));
    txtPercent_->setFont({"Windsor", 12});
    txtPercent_->setTextColor(Color4B{255, 255, 255, 255});
    txtPercent_->setTextAlignment(TextAlign::Right);
    mClkView_->addSubview(txtPercent_);
}

void LoginPaperView::initUpdateFailure() {
    failureLabel_ = gameLabel(Rect(60, 206, 360, 40), "", 13, kGold);
    failureLabel_->setNumberOfLines(2);
    failureLabel_->setHidden(true);
    mClkView_->addSubview(failureLabel_);
    retryBtn_ = imageButton("button_confirm.png", "button_confirm_click.png", {185, 250}, {110, 36});
    const Rect bounds = retryBtn_->bounds();
    retryBtn_->addSubview(gameLabel(bounds, GameResources::textOf("UPDATE_RETRY"), 14, Color4B{16, 39, 47, 255}));
    retryBtn_->addTarget(*this, TouchUpInside, [this](Control&) {
        failureLabel_->setHidden(true);
        retryBtn_->setHidden(true);
        mClockImgView_->setHidden(false);
        mClockImgView_->startAnimating();
        txtPercent_->setText(ResourceUpdate::progressText(GlobalService::VERSION(), 2));
        txtPercent_->setHidden(false);
        if (retryAction_) retryAction_();
    });
    retryBtn_->setHidden(true);
    mClkView_->addSubview(retryBtn_);
}

void LoginPaperView::initSettingButton() {
    mSetting_ = imageButton("i_button_setting.png", "i_button_setting_click.png", {425, 272}, {40, 40});
    mSetting_->addTarget(*this, TouchUpInside, [this](Control&) { settingTouched(); });
    addSubview(mSetting_);
}

void LoginPaperView::initClockView() {
    std::vector<Image> frames;
    for (int i = 1; i <= 9; ++i) frames.push_back(views::picture("loading_anim_" + std::to_string(i) + ".png"));
    for (int i = 8; i >= 2; --i) frames.push_back(views::picture("loading_anim_" + std::to_string(i) + ".png"));
    const Size size = imageSize("loading_anim_1.png", {60, 60});
    mClockImgView_ = make<ImageView>(Rect(240 - size.width / 2, 160 - size.height / 2, size.width, size.height));
    mClockImgView_->setAnimationImages(std::move(frames));
    mClockImgView_->setAnimationDuration(2.0);
    mClockImgView_->setAnimationRepeatCount(0);
    mClkView_->addSubview(mClockImgView_);
    mClockImgView_->startAnimating();
}

// ---- faces

void LoginPaperView::showLoading() {
    mInView_->setHidden(true);
    mSetting_->setHidden(true);
    mClkView_->setHidden(false);
    mClockImgView_->startAnimating();
}

void LoginPaperView::showInput() {
    const int run = ++showInputRun_;
    mInView_->setTransform(ViewTransform::scale(0.1f));
    animate(0.4, [this] { mClkView_->setTransform(ViewTransform::scale(0.1f)); }, [this, run](bool) {
        if (run != showInputRun_) return;  // a later call finishes the change
        mClkView_->setHidden(true);
        mClkView_->setTransform({});
        mInView_->setHidden(false);
        mSetting_->setHidden(false);
        mClockImgView_->stopAnimating();
        animate(0.4, [this] { mInView_->setTransform({}); });
    });
}

void LoginPaperView::showUpdateFailed(std::string message) {
    // Whichever face shows (a later login scene shows the input face during its update), the
    // update face comes back with the failure in place of the progress line.
    ++showInputRun_;  // a change to the input face under way ends without effect
    // ... and stops here: the update face shows whole at once and its retry takes touches (a
    // running animation would go on shrinking it and keep touches off).
    platform::ui::Animator::cancelAnimations(*mClkView_);
    platform::ui::Animator::cancelAnimations(*mInView_);
    mInView_->setHidden(true);
    mInView_->setTransform({});
    mClkView_->setTransform({});
    mClkView_->setHidden(false);
    txtPercent_->setHidden(true);
    mClockImgView_->stopAnimating();
    mClockImgView_->setHidden(true);
    failureLabel_->setText(std::move(message));
    failureLabel_->setHidden(false);
    retryBtn_->setHidden(false);
}

// ---- tabs

void LoginPaperView::signInTouched() {
    if (hasActiveTab_ && signInActive_) return;
    if (hasActiveTab_) swapTabTexts();
    signInActive();
    tavixHint_->setHidden(false);
    mRePassTextField_->setHidden(true);
    rePassBGView_->setHidden(true);
    rePassClear_->setHidden(true);
}

void LoginPaperView::signUpTouched() {
    if (hasActiveTab_ && !signInActive_) return;
    swapTabTexts();
    signUpActive();
    tavixHint_->setHidden(true);
    mRePassTextField_->setHidden(false);
    rePassBGView_->setHidden(false);
    rePassClear_->setHidden(false);
}

void LoginPaperView::swapTabTexts() {
    // The name and password fields serve both tabs, and each tab keeps what was typed on it:
    // the sign-up tab starts empty, never with the remembered sign-in name to type after.
    std::string name = mIdTextField_->text();
    std::string pass = mPassTextField_->text();
    mIdTextField_->setText(std::exchange(otherTabName_, std::move(name)));
    mPassTextField_->setText(std::exchange(otherTabPass_, std::move(pass)));
}

void LoginPaperView::signInActive() {
    if (mRePassTextField_->isFirstResponder()) mRePassTextField_->resignFirstResponder();
    signInLabel_->setTextColor(kSignInActive);
    signInLabel_->setFont({"Windsor", 13});
    signUpLabel_->setTextColor(kSignUpIdle);
    signUpLabel_->setFont({"Windsor", 10});
    signInBtn_->setSelected(true);
    registerBtn_->setSelected(false);
    placeCaptions(0);
    goBtn_->setBackgroundImage(views::picture("i_icon_enter_sign_in.png"));
    goBtn_->setBackgroundImage(views::picture("i_icon_enter_sign_in_click.png"), Highlighted);
    const bool animated = hasActiveTab_;
    signInActive_ = true;
    hasActiveTab_ = true;
    if (animated)
        playSwitch(*signInBtn_, 1);
    else
        mInView_->bringSubviewToFront(signInBtn_.get());
}

void LoginPaperView::signUpActive() {
    signUpLabel_->setTextColor(kSignUpActive);
    signUpLabel_->setFont({"Windsor", 13});
    signInLabel_->setTextColor(kSignInIdle);
    signInLabel_->setFont({"Windsor", 10});
    registerBtn_->setSelected(true);
    signInBtn_->setSelected(false);
    placeCaptions(kSignUpCaptionShift);
    goBtn_->setBackgroundImage(views::picture("i_icon_enter_register.png"));
    goBtn_->setBackgroundImage(views::picture("i_icon_enter_register_click.png"), Highlighted);
    signInActive_ = false;
    hasActiveTab_ = true;
    playSwitch(*registerBtn_, -1);
}

void LoginPaperView::placeCaptions(float shift) {
    const auto shifted = [shift](const Rect& place) { return Rect(place.origin.x + shift, place.origin.y, place.size.width, place.size.height); };
    signInLabel_->setFrame(shifted(signInBtn_->bounds()));
    signUpLabel_->setFrame(shifted(registerBtn_->bounds()));
}

void LoginPaperView::playSwitch(Button& tab, float direction) {
    const Point home = tab.center();
    std::weak_ptr<View> weak = tab.shared_from_this();
    animate(0.25, [&] { tab.setCenter({home.x + direction * tab.bounds().size.width / 2, home.y}); },
            [this, weak, home](bool) {
                auto view = weak.lock();
                if (!view) return;
                mInView_->bringSubviewToFront(view.get());
                animate(0.25, [&] { view->setCenter(home); });
            });
}

// ---- text fields

void LoginPaperView::setFieldFrames(TextField* editing) {
    const std::pair<TextField*, ImageView*> pairs[] = {
        {mIdTextField_.get(), idBGView_.get()}, {mPassTextField_.get(), passBGView_.get()},
        {mRePassTextField_.get(), rePassBGView_.get()}};
    for (const auto& [field, frame] : pairs)
        frame->setImage(views::picture(field == editing ? kFieldFrameEditing : kFieldFrame));
}

void LoginPaperView::textFieldDidBeginEditing(TextField& field) {
    moveUpAnimation(-100);
    setFieldFrames(&field);
}

bool LoginPaperView::textFieldShouldReturn(TextField* field) {
    if (field != nullptr && field->isFirstResponder()) field->resignFirstResponder();
    comeBackAnimation();
    setFieldFrames(nullptr);
    return true;
}

void LoginPaperView::txtEdit(TextField& field) {
    if (utf8::length(field.text()) > kMaxFieldCharacters)
        field.setText(std::string(utf8::substring(field.text(), 0, kMaxFieldCharacters)));
}

void LoginPaperView::clearIdTxt() { mIdTextField_->setText(""); }
void LoginPaperView::clearPassTxt() { mPassTextField_->setText(""); }
void LoginPaperView::clearRepassTxt() { mRePassTextField_->setText(""); }

void LoginPaperView::moveUpAnimation(int points) {
    // Above an on-screen keyboard; a desktop has none, and the form stays where it is.
    const float y = -Window::keyboardLift(-float(points));
    animate(0.25, [this, y] { setFrame(Rect(0, y, kScreenWidth, kScreenHeight)); });
}

void LoginPaperView::comeBackAnimation() {
    animate(0.25, [this] { setFrame(Rect(0, 0, kScreenWidth, kScreenHeight)); });
}

// ---- texts and settings

void LoginPaperView::resetText() {
    signInLabel_->setText(GameResources::textOf("LOGIN_SIGNIN"));
    signUpLabel_->setText(GameResources::textOf("LOGIN_SIGNUP"));
    mIdTextField_->setPlaceholder(GameResources::textOf("LOGIN_ID"));
    mPassTextField_->setPlaceholder(GameResources::textOf("PASS"));
    mRePassTextField_->setPlaceholder(GameResources::textOf("LOGIN_REPASS"));
    tavixHint_->setText(GameResources::textOf("TAVIXHINT"));
    const Point origin = tavixHint_->frame().origin;
    tavixHint_->setFrame(Rect(origin, tavixHint_->sizeThatFits({0, 0})));
}

void LoginPaperView::settingTouched() {
    if (!settingView_) {
        settingView_ = std::make_shared<SettingView>(false);
        settingView_->setTarget(*this, [this] { closeSetting(); });
    }
    settingView_->addToOpenGLView();
}

void LoginPaperView::setLanguage() {
    GameController::setLanguage(GameController::getLanguage().value_or("EnglistTexts.plist"));
}

// ---- the Go road

void LoginPaperView::goTouched() {
    if (signInActive_) {
        loginWithName(mIdTextField_->text(), mPassTextField_->text());
        mIdTextField_->resignFirstResponder();
        mPassTextField_->resignFirstResponder();
    } else {
        doSignUp();
        mIdTextField_->resignFirstResponder();
        mPassTextField_->resignFirstResponder();
        mRePassTextField_->resignFirstResponder();
    }
}

void LoginPaperView::loginWithName(const std::string& name, const std::string& pass) {
    if (name.empty() || pass.empty()) return;
    showOverlay();
    GameController::setUserName(name);
    GameController::setPassword(pass);
    if (isConnectedToServer_) {
        GlobalService::getInstance().loginWithUsername(name, pass, GlobalService::VERSION());
        return;
    }
    connectToServer();
}

void LoginPaperView::doSignUp() {
    const std::string name = mIdTextField_->text();
    const std::string pass = mPassTextField_->text();
    if (!name.empty() && pass == mRePassTextField_->text()) {
        showOverlay();
        if (isConnectedToServer_)
            GlobalService::getInstance().requestRegisterWithUsername(name, pass, "");
        else
            connectToServer();
    } else if (name.empty()) {
        toast(GameResources::textOf("LOGIN_SIGN_UP_NIL_NAME"), 4);
    } else {
        toast(GameResources::textOf("LOGIN_SIGN_UP_SAME_PASS"), 4);
    }
    GameController::setUserName(name);
    GameController::setPassword(pass);
}

void LoginPaperView::connectToServer() {
    auto& service = GlobalService::getInstance();
    if (GlobalService::isConnected()) service.session().manualDisconnect();
    service.setConnectOKListener(this);
    service.setConnectFailListener(this);
    const int port = service.hostPort();
    if (service.hostName().empty() || port < 1 || port > 65535) {
        // No usable game-server address came with the resources: the connection cannot be
        // made, and the failure road runs on the next turn of the main loop.
        MainQueue::post([] { GlobalLogicHandler::getInstance().onConnectFail(); });
        return;
    }
    service.connect();
}

void LoginPaperView::onConnectOK() {
    namesOfTheFailedAttempt().reset();  // the next form shows the remembered name again
    setLanguage();
    if (!isConnectedToServer_) {
        auto& service = GlobalService::getInstance();
        if (signInActive_)
            service.loginWithUsername(GameController::getUserName(), GameController::getPassword(), GlobalService::VERSION());
        else
            service.requestRegisterWithUsername(mIdTextField_->text(), mPassTextField_->text(), "");
        isConnectedToServer_ = true;
    }
    if (GameController::getGameLogout()) {
        GameController::setGameLogout(false);
        GameController::setHaveJustDisconnect(false);
    }
}

void LoginPaperView::onConnectFail() {
    // The game server could not be reached, stopped answering or refused the client: the
    // first-run screen replaces the login scene, checks the network and tells the player which
    // failed; its OK brings a new login scene, whose form connects anew. A connection the server
    // refused is closed without a word, so that its end is no lost connection.
    isConnectedToServer_ = false;
    if (GlobalService::isConnected()) GlobalService::getInstance().session().manualDisconnect();
    const std::string shown = mIdTextField_->text();
    namesOfTheFailedAttempt() = signInActive_ ? TabNames{shown, otherTabName_} : TabNames{otherTabName_, shown};
    GameController::changeScreen(InformationScreen::connectFailScene());  // the last thing this form does
}

void LoginPaperView::checkSaveLogin() {
    const std::string name = GameController::savedUserName();
    const std::string pass = GameController::savedPassword();
    // The remembered account signs in only where the form shows it: not after a failed
    // connection left another name typed in its place (nor while the sign-up tab is open), so
    // the name shown is always the account that signs in; the player types that one's password.
    const bool showsRemembered = signInActive_ && mIdTextField_->text() == name;
    if (!name.empty() && name != GameResources::textOf("LOGIN_ID") && !pass.empty() && showsRemembered) {
        loginWithName(name, pass);
        return;
    }
    setHidden(false);
}

void LoginPaperView::clearLoginInfo() {
    // Every copy of the refused password goes: the remembered one, the one kept with the last
    // login request, and the one in memory.
    GameController::saveCredential(settings_keys::PASSWORD, "");
    GameController::saveCredential(settings_keys::TAVIX_LOGIN_OLDPASS, "");
    GameController::setPassword("");
}

void LoginPaperView::onLoginFail() {
    hideOverlay();
    clearLoginInfo();
    const std::string remembered = GameController::savedUserName();
    mIdTextField_->setText(remembered);
    if (signInActive_) {
        if (askRegister_) askRegister_->removeFromSuperview();  // a new prompt for every refusal
        askRegister_ = std::make_shared<AskRegisterDialog>();
        askRegister_->setTarget(*this, [this] { okOnAskRegister(); });
        askRegister_->addToOpenGLView();
    }
}

void LoginPaperView::onRegisterInfoSuccessWithJson(const std::string& activationData) {
    jsonDataUrl_ = activationData;
    if (GameResources::isVietNamLocale()) {
        hideOverlay();
        if (askActive_) askActive_->removeFromSuperview();
        askActive_ = std::make_shared<AskActiveDialog>();
        askActive_->setTarget(*this, [this] { acceptActive(); }, [this] { closeAskActive(); });
        askActive_->addToOpenGLView();
        return;
    }
    loginWithName(mIdTextField_->text(), mPassTextField_->text());
}

void LoginPaperView::closeAskActive() { loginWithName(mIdTextField_->text(), mPassTextField_->text()); }

void LoginPaperView::acceptActive() {
    const auto message = firstActivationMessage(jsonDataUrl_);
    if (!message) {  // nothing to send: the new account logs in as after a skip
        closeAskActive();
        return;
    }
    GameController::setSmsContent(message->content);
    GameController::setSmsPhone(message->phone);
    sendSMSWithData(message->content, message->phone);
}

void LoginPaperView::sendSMSWithData(const std::string& text, const std::string& to) {
    MainQueue::post([self = LifeGuard(*this), this, text, to] {
        if (self.alive()) doSendSMSWithData(text, to);
    });
}

void LoginPaperView::doSendSMSWithData(const std::string& text, const std::string& to) {
    auto composer = SmsComposer::installed();
    if (!composer || !composer->canSendText()) {
        // No composer here: the player is told where to send which text, and the login follows.
        const std::string notice = GameResources::textOf("SEND_SMS_SUPPORT") + "\n" +
                                   views::formatKey("SEND_SMS_BY_HAND", {text, to});
        smsNotice_ = views::AlertDialog::show("", notice, {GameResources::textOf("OK")}, [self = LifeGuard(*this), this](int) {
            if (self.alive()) closeAskActive();
        });
        return;
    }
    composer->present(text, to, [self = LifeGuard(*this), this](SmsComposer::Result result) {
        if (self.alive()) messageComposeViewController(result);
    });
}

void LoginPaperView::messageComposeViewController(SmsComposer::Result result) {
    if (result == SmsComposer::Result::Sent) {
        const auto phone = GameController::getSmsPhone();
        const auto content = GameController::getSmsContent();
        GlobalService::getInstance().requestSMSPayment(phone ? std::optional<std::string_view>(*phone) : std::nullopt,
                                                       content ? std::optional<std::string_view>(*content) : std::nullopt);
        toast(GameResources::textOf("SEND_SMS_OK"), 4);
    }
    closeAskActive();
}

// The part of this class's interface that only the tests use.

void LoginPaperView::forgetFailedAttempt() { namesOfTheFailedAttempt().reset(); }

// The rest of this class's interface, which the game does not use.

void LoginPaperView::setTxtPercent(std::shared_ptr<Label> label) { txtPercent_ = std::move(label); }

}  // namespace tavix::entry
