/*
 * Builds the message, prompt and notification forms of the pop-up and handles their OK button,
 * text fields and outside touches. A factory builds the views first; a setTitle overload then
 * fills them in and replaces the OK button's actions, and must come second because it uses the
 * button unchecked. The message form keeps its action in oldAction_ and runs it through okTouched,
 * while the notification hands its action straight to the button. Editing a field lifts the
 * pop-up, and comeBackAnimation brings it down again.
 */
#include "views/PopupView.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {
constexpr Color4B kDark{0, 0, 0, 255};
constexpr Color4B kFieldText{246, 246, 185, 255};  // light on the dark field frame, as on the login form
}

std::shared_ptr<PopupView> PopupView::initHasTextField(bool hasTextField) {
    auto popup = std::make_shared<PopupView>();
    popup->buildMessage(hasTextField);
    return popup;
}

std::shared_ptr<PopupView> PopupView::initPopupWith_NPCImageResource(std::string_view layoutKey) {
    auto popup = std::make_shared<PopupView>();
    popup->buildNotification(layoutKey);
    return popup;
}

PopupView::PopupView() = default;

void PopupView::initButtonOKWithFrame(const Rect& frame) {
    btnOK_ = make<Button>(frame);
    dressButton(*btnOK_, kOkImage, kOkPressedImage, GameResources::textOf("OK"), {"Windsor", 15}, kGold);
    btnOK_->setDefaultControl(true);  // Return in the prompt's last field, or on a notice
    addSubview(btnOK_);
}

// Only builds and styles the field; the caller keeps it in a member and adds it to the view. The
// pop-up is the delegate of both fields and tells them apart by address.
std::shared_ptr<TextField> PopupView::field(const Rect& frame, bool secure) {
    auto text = make<TextField>(frame);
    text->setBackgroundColor(std::nullopt);
    text->setFont({"Windsor", 18});
    text->setBackground(layoutPicture("ROOM_MAKEROOM_TEXT_BACKGROUND"));
    text->setTextAlignment(TextAlign::Center);
    text->setTextColor(kFieldText);
    text->setSecureTextEntry(secure);
    text->setDelegate(this);
    return text;
}

void PopupView::buildMessage(bool hasTextField) {
    initButtonOKWithFrame(GameController::getResourceRectByKey("POPUP_OK_RECT"));
    lblText_ = make<Label>();
    GameResources::resetUI(*lblText_, "INFO_ITEM", "POPUPVIEW", "LBL_TEXT");
    lblText_->setNumberOfLines(0);
    lblText_->setLineBreakMode(LineBreak::WordWrap);
    lblText_->setTextAlignment(TextAlign::Center);
    lblText_->setBackgroundColor(std::nullopt);
    lblText_->setTextColor(kDark);
    lblText_->setHidden(true);
    // Without fields both pointers stay null, which is why later code tests them before use.
    if (hasTextField) {
        txtRoom_ = field(GameController::getResourceRectByKey("POPUP_TEXT_ROOM"), false);
        txtPass_ = field(GameController::getResourceRectByKey("POPUP_TEXT_ROOM_PASS"), true);
        addSubview(txtRoom_);
        addSubview(txtPass_);
    }
    addSubview(lblText_);  // over the fields
}

void PopupView::buildNotification(std::string_view layoutKey) {
    initButtonOKWithFrame(GameController::getResourceRectByKey("UPGRADE_POPUP_BUTTON_RECT"));
    lblText_ = gameLabel(GameController::getResourceRectByKey("UPGRADE_POPUP_TEXT_RECT"), "", 14, kDark);
    lblText_->setNumberOfLines(0);
    lblText_->setLineBreakMode(LineBreak::WordWrap);
    lblText_->setHidden(true);
    addSubview(lblText_);
    setNPC(GameResources::getImageNameOf(layoutKey).value_or(std::string()));
}

void PopupView::setTitle(const std::string& title, const std::string& text, bool hideRoomID, bool hideRoomPass,
                         const LifeGuard& target, std::function<void()> action) {
    setTitle(title);
    const std::pair<TextField*, const char*> fields[] = {{txtRoom_.get(), "ROOM_NAME"}, {txtPass_.get(), "ROOM_PASS"}};
    for (const auto& [fieldView, key] : fields)
        if (fieldView != nullptr) {
            fieldView->setText("");
            fieldView->setPlaceholder(GameResources::textOf(key));
        }
    // With either field wanted, the message goes unused: hideRoomID false and hideRoomPass true
    // shows the room field alone.
    if (hideRoomID && hideRoomPass) {
        lblText_->setText(text);
        lblText_->setHidden(false);
    }
    if (txtRoom_) txtRoom_->setHidden(hideRoomID);
    if (txtPass_) txtPass_->setHidden(hideRoomPass);
    oldTarget_ = target;
    oldAction_ = std::move(action);
    // Without this, a second set-up would add its handler to the earlier one and a touch would run
    // both.
    btnOK_->removeAllActions();
    // The button targets the pop-up itself, not the caller's target, so the slide back happens
    // even when that target is gone; okTouched checks the target.
    btnOK_->addTarget(*this, TouchUpInside, [this](Control&) { okTouched(); });
}

void PopupView::setTitle(const std::string& title, const std::string& text, const LifeGuard& target,
                         std::function<void(Button&)> action) {
    setTitle(title);
    lblText_->setText(text);
    lblText_->setHidden(false);
    oldTarget_ = target;
    // Cleared so that okTouched cannot run an action left from a message set-up.
    oldAction_ = nullptr;
    btnOK_->removeAllActions();
    btnOK_->addTarget(target, TouchUpInside, [action = std::move(action)](Control& sender) {
        // Calling an empty std::function throws, so without an action OK does nothing.
        if (action) action(static_cast<Button&>(sender));
    });
}

void PopupView::okTouched() {
    comeBackAnimation();
    if (oldAction_ && oldTarget_.alive()) oldAction_();
}

// The slide ends at the fixed frame kFrame, whatever the lift was, so repeated calls do not add
// up.
void PopupView::comeBackAnimation() {
    if (txtRoom_ && txtRoom_->isFirstResponder()) txtRoom_->resignFirstResponder();
    if (txtPass_ && txtPass_->isFirstResponder()) txtPass_->resignFirstResponder();
    animate(kMoveSeconds, [this] { setFrame(kFrame); });
}

void PopupView::touchesBegan(const ViewTouch& touch) {
    // The touch area is given in the engine's coordinates (origin at the bottom left).
    const Point engine{touch.location.x, kScreenHeight - touch.location.y};
    // A touch inside the area is left without effect. Its y was flipped above: a touch at y 20 is
    // tested at kScreenHeight - 20.
    if (GameController::getResourceRectByKey("POPUP_TOUCH_RECT").contains(engine)) return;
    comeBackAnimation();
    auto keep = shared_from_this();  // the owner may hold it no longer
    removeFromSuperview();
    // These members are read after the removal, which is valid only because keep still holds the
    // pop-up.
    if (dismissAction_ && dismissTarget_.alive()) {
        auto action = dismissAction_;  // the action may set up this pop-up anew
        action();
    }
}

// The setTitle overloads in this file leave this pair alone, so it outlasts a new set-up.
void PopupView::setDismissAction(const LifeGuard& target, std::function<void()> action) {
    dismissTarget_ = target;
    dismissAction_ = std::move(action);
}

// The password field lifts the pop-up by 140 and the room field by 100.
void PopupView::textFieldDidBeginEditing(TextField& fieldView) {
    moveUpAnimation(&fieldView == txtPass_.get() ? kPassLift : kRoomLift);
}

bool PopupView::textFieldShouldReturn(TextField& fieldView) {
    if (&fieldView == txtRoom_.get() && txtPass_) {
        txtPass_->becomeFirstResponder();
    } else {
        fieldView.resignFirstResponder();
        comeBackAnimation();
    }
    return true;
}

bool PopupView::shouldChangeCharactersInRange(TextField& fieldView, TextRange range, const std::string&) {
    std::size_t limit = 0;
    if (&fieldView == txtPass_.get())
        limit = kPassLimit;
    else if (&fieldView == txtRoom_.get())
        limit = kRoomLimit;
    else
        return true;
    // The length is taken before the change: with 6 characters in the password field a seventh is
    // refused, while 5 still let one in. A range that covers existing text passes at any length,
    // so a full field can still be edited or emptied.
    return utf8::length(fieldView.text()) < limit || range.length > 0;
}

// The part of this class's interface that only the tests use.

std::string PopupView::getName() const { return txtRoom_ ? txtRoom_->text() : std::string(); }

std::string PopupView::getPass() const { return txtPass_ ? txtPass_->text() : std::string(); }

// The rest of this class's interface, which the game does not use.

void PopupView::setRoomNameText(const std::string& placeholder) {
    // The message or prompt setTitle writes the standard placeholder over this one, so a caller
    // has to set it afterwards.
    if (txtRoom_) txtRoom_->setPlaceholder(placeholder);
}

void PopupView::setRoomPassText(const std::string& placeholder) {
    if (txtPass_) txtPass_->setPlaceholder(placeholder);
}

}  // namespace tavix::views
