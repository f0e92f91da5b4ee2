/*
 * Builds two support dialogs: a chooser with a telephone and a mail icon, and the form that the
 * mail icon opens. The chooser makes the form on first use and keeps it, so touchMail passes
 * control to the form while the chooser closes through its close action. In the form, okTouch ends
 * editing, refuses an empty message, and otherwise hands the prefixed text to GlobalService and
 * closes. The telephone path finishes in a callback, which holds its own data instead of reaching
 * into the chooser. Views get a fixed rectangle first and then their layout entry.
 */
#include "views/FeedbackView.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "core/social/TypedText.h"
#include "handlers/Notices.h"
#include "net/FeedbackAccount.h"
#include "net/GlobalService.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/AlertDialog.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Color4B kCaption{14, 40, 32, 255};
constexpr Color4B kInk{74, 44, 22, 255};

// Without installed notices the text is dropped silently.
void toast(const std::string& text, int seconds) {
    if (auto notices = Notices::installed()) notices->makeText(text, seconds);
}

// A view placed by its layout entry; `fallback` where the bundle has none.
template <class V>
void place(V& view, std::string_view group, std::string_view key, const Rect& fallback) {
    // The fallback goes in first so that a layout entry, applied next, can replace it; in the
    // opposite order the fallback would overwrite the entry.
    view.setFrame(fallback);
    GameResources::resetUI(view, group, key);
}

template <class V>
void placeInForm(V& view, std::string_view key, const Rect& fallback) {
    view.setFrame(fallback);
    GameResources::resetUI(view, "INFO_ITEM", "FEED_MAIL", key);
}

}  // namespace

// ---- the form

FeedBackMailView::FeedBackMailView() {
    setTitle(GameResources::textOf("FEEDBACK"));

    auto subjectLabel = gameLabel({}, GameResources::textOf("SUBJECT"), 13, kInk);
    subjectLabel->setTextAlignment(TextAlign::Left);
    placeInForm(*subjectLabel, "SUBJ_LBL", {75, 80, 70, 22});
    addSubview(subjectLabel);

    txtSubject_ = make<TextField>();
    placeInForm(*txtSubject_, "SUBJ_TXT", {155, 80, 240, 22});
    txtSubject_->setTextColor(Color4B{246, 246, 185, 255});
    txtSubject_->setDelegate(this);
    // With no player, or one whose username is empty, name stays empty and the subject is
    // FEEDBACK_SUBJECT_NIL, which takes no name.
    auto player = GameController::myInfo();
    const std::string name = player ? player->username() : std::string();
    txtSubject_->setText(name.empty() ? GameResources::textOf("FEEDBACK_SUBJECT_NIL")
                                      : formatKey("FEEDBACK_SUBJECT", {name}));
    // The field's frame lies behind it.
    auto fieldFrame = make<ImageView>();
    fieldFrame->setImage(layoutPicture("LOGIN_TEXTFIELD_BACKGROUND"));
    fieldFrame->setUserInteractionEnabled(false);
    // In the fallback layout the frame leaves a margin around the field: 7 points at the sides
    // (155 - 148 and 402 - 395), 3 above and below (80 - 77 and 105 - 102).
    placeInForm(*fieldFrame, "IMG_BG", {148, 77, 254, 28});
    addSubview(fieldFrame);
    addSubview(txtSubject_);

    auto messageLabel = gameLabel({}, GameResources::textOf("MESSAGE"), 13, kInk);
    messageLabel->setTextAlignment(TextAlign::Left);
    placeInForm(*messageLabel, "MSG_LBL", {75, 110, 120, 20});
    addSubview(messageLabel);

    message_ = make<TextView>();
    placeInForm(*message_, "MSG_TXT", {100, 138, 280, 88});
    message_->setTextColor(kInk);
    message_->setText("");
    message_->setTextDelegate(this);
    addSubview(message_);

    backButton_ = imageButton("i_back.png", "i_back_click.png", {}, {38, 30});
    // The entry lies in the SHOP_ITEM group, so placeInForm does not serve here. The fallback
    // moves the button to (40, 22) but keeps the size it was built with.
    place(*backButton_, "SHOP_ITEM", "BACK_BTN", Rect({40, 22}, backButton_->frame().size));
    backButton_->addTarget(*this, TouchUpInside, [this](Control&) { doBack(); });
    backButton_->setCancelControl(true);  // Escape goes back too
    addSubview(backButton_);

    auto frame = imageView("khung-ghi-feedback.png", {}, {300, 110});
    // The fallback frame stands 10 points outside the message area on all four sides, so the two
    // rectangles have to change together.
    placeInForm(*frame, "MSG_BG", {90, 128, 300, 108});
    addSubview(frame);  // over the message area; it takes no touches

    okButton_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("OK"), {182, 244, 115, 30}, [this] { okTouch(); }, *okButton_);
    GameResources::resetUI(*okButton_, "INFO_ITEM", "FEED_MAIL", "OK");
    addSubview(okButton_);
}

// The prefix makes the result non-empty even for an empty message, which is why okTouch tests the
// raw text first. It also comes on top of the kMaxMessage units counted during typing.
std::string FeedBackMailView::feedbackText(const std::string& message) {
    return std::string("IOS v:") + GlobalService::VERSION() + " " + message;
}

void FeedBackMailView::okTouch() {
    // Editing ends before the test, so the form has slid back in both outcomes: staying open with
    // the toast, or closing after the send.
    comeBackAnimation();
    if (message_->text().empty()) {
        toast(GameResources::textOf("FEEDBACK_NOTIFICATION"), 4);
        return;
    }
    GlobalService::getInstance().sendMsg(feedbackText(message_->text()), FeedbackAccount::id(), FeedbackAccount::name());
    doBack();
}

void FeedBackMailView::doBack() { DialogView::closeDialog(); }

// Resigns whichever field holds the keyboard focus before the base class slides the form back. The
// null tests let it run when a field has not been made.
void FeedBackMailView::comeBackAnimation() {
    if (message_ && message_->isFirstResponder()) message_->resignFirstResponder();
    if (txtSubject_ && txtSubject_->isFirstResponder()) txtSubject_->resignFirstResponder();
    DialogView::comeBackAnimation();
}

void FeedBackMailView::textViewDidBeginEditing(TextView&) { moveUpAnimation(kLift); }

// Decides on the whole replacement: it goes in complete or not at all. With 990 units present, 10
// more are accepted (1000 <= 1000), while 11 are refused with the toast. A deletion has an empty
// replacement, so it passes while the text itself is within the limit.
bool FeedBackMailView::shouldChangeTextInRange(TextView& view, TextRange, const std::string& replacement) {
    // The message travels as one string of the wire: it is kept to a length the player is told.
    if (utf16Length(view.text()) + utf16Length(replacement) <= kMaxMessage) return true;
    toast(GameResources::textOf("FEEDBACK_TOO_LONG"), 2);
    return false;
}

bool FeedBackMailView::textFieldShouldReturn(TextField& field) {
    txtSubjectEditDone(field);
    return true;
}

void FeedBackMailView::txtSubjectEditDone(TextField& field) { field.resignFirstResponder(); }

// ---- the chooser

FeedbackView::FeedbackView() {
    phone_ = resetButton("BTN_PHONE", "", "i_icon_call.png", "i_icon_call_click.png", [this] { touchPhone(); }, true,
                         kCaption);
    mail_ = resetButton("BTN_MAIL", "", "i_icon_send_mail.png", "i_icon_send_mail_click.png", [this] { touchMail(); },
                        true, kCaption);
    // The captions are buttons too, but without action or pictures and disabled, so a touch on
    // them starts nothing; the icons above carry the actions.
    resetButton("PHONE_TXT", GameResources::textOf("FEEDBACK_PHONE"), "", "", nullptr, false, kCaption);
    resetButton("MAIL_TXT", GameResources::textOf("FEEDBACK_MAIL"), "", "", nullptr, false, kCaption);
    setTitle(GameResources::textOf("FEEDBACK_TITLE"));
}

// The form can still be on screen when the chooser goes, because touchMail shows the one and
// closes the other. It is therefore taken out of its superview here.
FeedbackView::~FeedbackView() {
    if (feedBackMailView_) feedBackMailView_->removeFromSuperview();
}

std::shared_ptr<Button> FeedbackView::resetButton(const char* key, const std::string& text, const std::string& normal,
                                                  const std::string& pressed, std::function<void()> action,
                                                  bool enabled, Color4B colour) {
    // Built once and shared by all calls. The lookup below throws for a key that is not listed, so
    // a new button needs a rectangle here even when the bundle has a layout entry for it.
    static const std::map<std::string_view, Rect> kFallback{{"BTN_PHONE", {150, 100, 50, 50}},
                                                            {"BTN_MAIL", {280, 100, 50, 50}},
                                                            {"PHONE_TXT", {105, 156, 140, 24}},
                                                            {"MAIL_TXT", {235, 156, 140, 24}}};
    auto button = make<Button>(kFallback.at(key));
    if (!normal.empty()) {
        button->setBackgroundImage(picture(normal));
        button->setBackgroundImage(picture(pressed), Highlighted);
        button->setAdjustsImageWhenHighlighted(false);
    }
    if (!text.empty()) {
        button->setTitle(text);
        button->setTitleColor(colour);
    }
    button->setTitleFont({"Windsor", 13});
    GameResources::resetUI(*button, "INFO_ITEM", key);
    // A null action adds no target; calling an empty std::function would throw. The wrapper drops
    // the Control argument, so actions need no parameters.
    if (action) button->addTarget(*this, TouchUpInside, [action = std::move(action)](Control&) { action(); });
    button->setEnabled(enabled);
    button->setAdjustsImageWhenDisabled(false);
    addSubview(button);
    return button;
}

void FeedbackView::setCloseTarget(const LifeGuard& target, std::function<void()> closeAction) {
    targetClose_ = target;
    actionClose_ = std::move(closeAction);
}

void FeedbackView::closeDialog() {
    // The action runs only while its target lives, since it may refer to that object. A dead
    // target or an unset action skips this step, and the dialog closes all the same.
    if (targetClose_.alive() && actionClose_) actionClose_();
    DialogView::closeDialog();
}

// The default stands in only when the setting is absent. A stored value without digits is still
// used, and touchPhone then shows the alert.
std::string FeedbackView::supportLine() {
    return platform::Settings::getString(kSupportLineKey).value_or(kSupportLineDefault);
}

void FeedbackView::touchPhone() {
    // Only the number's digits reach the desktop's program, as a "tel:" link. Whether the desktop
    // has one is asked off the main thread; the call, or the word that there is none, follows.
    const auto noTelephone = [] {
        AlertDialog::show("", GameResources::textOf("FEEDBACK_PHONE_NOT_SUPPORT"), {GameResources::textOf("OK")}, nullptr);
    };
    const std::string number = platform::UrlOpener::telephoneDigits(supportLine());
    if (number.empty()) return noTelephone();
    // The number and the alert are captured by value and `this` is not captured, so the callback
    // does not depend on the chooser still existing when the answer comes.
    platform::UrlOpener::whenTelephoneKnown([number, noTelephone](bool canCall) {
        // The call is attempted only when canCall is true; a failed attempt ends in the same alert
        // as a missing program.
        if (!canCall || !platform::UrlOpener::callTelephone(number)) noTelephone();
    });
}

void FeedbackView::touchMail() {
    // Made once and reused, which is what keeps the player's text between openings.
    if (!feedBackMailView_) feedBackMailView_ = std::make_shared<FeedBackMailView>();
    feedBackMailView_->addToOpenGLView();
    // This is the override, so the host's close action runs on the way to the form as well, not
    // just when the player dismisses the chooser.
    closeDialog();
}

}  // namespace tavix::views
