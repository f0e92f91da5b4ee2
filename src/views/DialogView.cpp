#include "views/DialogView.h"

#include "core/GameResources.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

DialogView::DialogView() : View(kFrame) {
    setModal(true);
    setOutsideTapPoint(kOutsideTap);
    // The backdrop reaches a keyboard's height below the frame: no on-screen keyboard covers the
    // strip a lift above the keyboard uncovers, and the screen behind stays dimmed there too.
    const float below = Window::keyboardFrame().size.height;
    addSubview(backdrop(Rect(kFrame.origin, Size(kFrame.size.width, kFrame.size.height + below))));
    bgImage_ = make<ImageView>(kBackground);
    bgImage_->setImage(picture(kBackgroundImage));
    addSubview(bgImage_);
    touchView_ = make<View>(kTouchArea);  // never added: only its frame counts
    keyboardObserver_ = NotificationCenter::Registration(kKeyboardWillHideNotification,
                                                         [this](const Notification&) { keyboardWillHideHandler(); });
}

DialogView::~DialogView() = default;

void DialogView::keyboardWillHideHandler() { comeBackAnimation(); }

void DialogView::closeDialog() {
    isShow_ = false;
    comeBackAnimation();
    setHidden(true);
}

void DialogView::moveUpAnimation(int points) {
    const float lift = Window::keyboardLift(float(points));  // nothing to lift above on a desktop
    animate(kMoveSeconds, [this, lift] { setFrame(Rect(0, -lift, kFrame.size.width, kFrame.size.height)); });
}

void DialogView::comeBackAnimation() {
    animate(kMoveSeconds, [this] { setFrame(kFrame); });
}

void DialogView::addToOpenGLView() {
    isShow_ = true;
    if (!mAddedGLView_) {
        glView().addSubview(shared_from_this());
        mAddedGLView_ = true;
    } else {
        setHidden(false);
        // Over what joined the game view since it was last shown (a player card, another dialog).
        if (View* parent = superview()) parent->bringSubviewToFront(this);
    }
    showAppearEffect();
}

void DialogView::showAppearEffect() {
    AnimationOptions grow;
    grow.duration = 0.08;
    grow.allowUserInteraction = true;
    std::weak_ptr<View> weak = weak_from_this();
    animate(grow, [this] { setTransform(ViewTransform::scale(1.05f)); }, [weak](bool) {
        if (auto self = std::static_pointer_cast<DialogView>(weak.lock())) self->animateSelectSmall();
    });
}

void DialogView::animateSelectSmall() {
    AnimationOptions back;
    back.duration = 0.06;
    back.allowUserInteraction = true;
    animate(back, [this] { setTransform({}); });
}

void DialogView::touchesBegan(const ViewTouch& touch) {
    // The touch in screen points: the touch area does not move with a lifted dialog.
    if (!touchView_->frame().contains(touch.location)) closeDialogByTouch();
}

void DialogView::closeDialogByTouch() { closeDialog(); }

void DialogView::initTitleBackground() {
    const Image plate = layoutPicture("POPUP_TITLE_IMAGE");
    const Size size = plate.size();  // half the picture's pixels
    titleView_ = make<ImageView>(
        Rect(240 - size.width / 2, bgImage_->frame().minY() + 27, size.width, size.height));
    titleView_->setImage(plate);
    addSubview(titleView_);
}

void DialogView::initTitleLabel() {
    lblTitle_ = make<Label>();
    GameResources::resetUI(*lblTitle_, "POPUP_ITEM", "TITLE_LABEL");
    lblTitle_->setBackgroundColor(std::nullopt);
    lblTitle_->setTextColor(kTitleGold);
    lblTitle_->setTextAlignment(TextAlign::Center);
    addSubview(lblTitle_);
}

void DialogView::setButtonPropertiesWithText(const std::string& title, const Rect& frame, std::function<void()> action,
                                             Button& button) {
    button.setFrame(frame);
    dressButton(button, kButtonImage, kButtonPressedImage, title, {"Windsor", 13}, kGold);
    button.addTarget(*this, TouchUpInside, [action = std::move(action)](Control&) {
        if (action) action();
    });
}

void DialogView::setTitle(const std::string& title) {
    if (title.empty()) {
        if (lblTitle_) lblTitle_->setHidden(true);
        if (titleView_) titleView_->setHidden(true);
        return;
    }
    if (!titleView_) initTitleBackground();
    if (!lblTitle_) initTitleLabel();
    titleView_->setHidden(false);
    lblTitle_->setHidden(false);
    lblTitle_->setText(title);
}

// The part of this class's interface that only the tests use.

void DialogView::setTouchView(std::shared_ptr<View> area) {
    if (area) touchView_ = std::move(area);  // the frame always has a touch area
}

// The rest of this class's interface, which the game does not use.

void DialogView::set_titleView(std::shared_ptr<ImageView> plate) {
    if (titleView_ && plate) {
        replaceSubview(*this, titleView_, plate);
    } else if (plate && plate->superview() != this) {
        // No plate yet: the new one lies under a title label made later, shown with the title.
        insertSubviewAbove(plate, bgImage_.get());
        plate->setHidden(!lblTitle_ || lblTitle_->isHidden());
    }
    titleView_ = std::move(plate);
}

void DialogView::set_bgImage(std::shared_ptr<ImageView> image) {
    replaceSubview(*this, bgImage_, image);
    bgImage_ = std::move(image);
}

}  // namespace tavix::views
