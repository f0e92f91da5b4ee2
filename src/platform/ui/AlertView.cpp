/*
 * Lays out a modal alert from its contents, shows it in the shared window and reports its closing
 * to the delegate. show() calls build() and hands the alert to the window; a tap runs pressed(),
 * which tells the delegate and then dismisses. build() may run repeatedly: labels and fields are
 * kept while buttons are made afresh, which is how the setters refresh a visible alert. A button's
 * index is the same in buttonTitles_, in buttons_ and in what the delegate receives.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Window.h"

#include <cassert>

namespace tavix::platform::ui {

namespace {
constexpr float kWidth = 284;
constexpr float kPad = 12;
constexpr float kButtonHeight = 36;
constexpr float kFieldHeight = 27;
const Color4B kButtonFill{255, 255, 255, 45};
const Color4B kButtonPressed{255, 255, 255, 110};
}  // namespace

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
                     std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(delegate) {
    // An empty cancel title means no cancel button: cancelIndex_ stays -1 and the other titles
    // start at 0 instead of 1.
    if (!cancelButtonTitle.empty()) {
        cancelIndex_ = 0;
        buttonTitles_.push_back(std::move(cancelButtonTitle));
    }
    for (auto& t : otherButtonTitles) buttonTitles_.push_back(std::move(t));
    setBackgroundColor(Color4B{18, 34, 82, 238});
    setCornerRadius(10);
    setBorderWidth(2);
    setBorderColor({255, 255, 255, 200});
    setHidden(true);
}

AlertView::~AlertView() = default;

// Works from top to bottom with y as the running edge, which ends as the alert's height. With no
// title, message or fields and two buttons, y goes 12, 22, 70.
void AlertView::build() {
    float inner = kWidth - 2 * kPad;
    float y = kPad;
    // Made on the first build and reused, as the setters can cause further ones.
    if (!titleLabel_) {
        titleLabel_ = make<Label>();
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setTextAlignment(TextAlign::Center);
        titleLabel_->setTextColor({255, 255, 255, 255});
        titleLabel_->setFont(Font{"Windsor-Bold", 17});
        titleLabel_->setShadowColor(Color4B{0, 0, 0, 160});
        addSubview(titleLabel_);
        messageLabel_ = make<Label>();
        messageLabel_->setNumberOfLines(0);
        messageLabel_->setTextAlignment(TextAlign::Center);
        messageLabel_->setTextColor({255, 255, 255, 255});
        messageLabel_->setFont(gameFont(15));
        addSubview(messageLabel_);
    }
    titleLabel_->setText(title_);
    messageLabel_->setText(message_);
    float th = title_.empty() ? 0 : sizeOfText(title_, titleLabel_->font(), inner).height;
    titleLabel_->setFrame({kPad, y, inner, th});
    // An empty title takes neither height nor gap.
    y += th + (th > 0 ? 6 : 0);
    float mh = message_.empty() ? 0 : sizeOfText(message_, messageLabel_->font(), inner).height;
    messageLabel_->setFrame({kPad, y, inner, mh});
    y += mh + 10;
    for (auto& f : fields_) {
        f->setFrame({kPad, y, inner, kFieldHeight});
        // Fields outlive a rebuild, so they are attached just once and keep their text.
        if (f->superview() != this) addSubview(f);
        y += kFieldHeight + 4;
    }
    if (!fields_.empty()) y += 6;

    // Detached before the vector lets go of them; otherwise the old buttons would remain under the
    // new ones.
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    std::size_t n = buttonTitles_.size();
    std::vector<Rect> frames(n);
    if (n == 2) {
        // Inner width is 260, so each button is 126 wide, at x = 12 and x = 146, ending 12 short
        // of the right edge.
        float w = (inner - 8) / 2;
        frames[0] = {kPad, y, w, kButtonHeight};
        frames[1] = {kPad + w + 8, y, w, kButtonHeight};
        y += kButtonHeight + kPad;
    } else {
        // Stacked, the cancel button last.
        for (std::size_t i = 0; i < n; ++i) {
            // Only the position of the cancel button moves, not its index: with titles 0, 1, 2 and
            // cancel 0, the rows from the top are 1, 2, 0.
            if (int(i) == cancelIndex_) continue;
            frames[i] = {kPad, y, inner, kButtonHeight};
            y += kButtonHeight + 6;
        }
        if (cancelIndex_ >= 0) {
            frames[std::size_t(cancelIndex_)] = {kPad, y, inner, kButtonHeight};
            y += kButtonHeight + 6;
        }
        // The last row already added a gap of 6, which counts towards the bottom padding of 12.
        // Without buttons there is no such gap to take off.
        y += kPad - (n ? 6 : 0);
    }
    // With a cancel button alone this is 1, which no button has, so none becomes the default.
    const int firstOther = cancelIndex_ == 0 ? 1 : 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto button = make<Button>(frames[i]);
        button->setTitle(buttonTitles_[i]);
        button->setTitleFont(gameFont(int(i) == cancelIndex_ ? 16 : 15));
        button->setTitleColor({255, 255, 255, 255});
        // Escape taps the cancel button, or the one button of a notice; Return in the last field
        // presses the first other button.
        button->setCancelControl(int(i) == cancelIndex_ || n == 1);
        button->setDefaultControl(int(i) == firstOther);
        button->setBackgroundColor(kButtonFill);
        button->setCornerRadius(6);
        button->setBorderWidth(1);
        button->setBorderColor({255, 255, 255, 140});
        // The actions capture a plain pointer because a shared one, held by the button's own
        // action, would keep the button alive for good.
        Button* raw = button.get();
        button->addAction(TouchDown | TouchDragEnter, [raw](Control&) { raw->setBackgroundColor(kButtonPressed); });
        button->addAction(TouchDragExit | TouchCancel | TouchUpOutside,
                          [raw](Control&) { raw->setBackgroundColor(kButtonFill); });
        int index = int(i);
        button->addTarget(*this, TouchUpInside, [this, raw, index](Control&) {
            raw->setBackgroundColor(kButtonFill);
            pressed(index);
        });
        buttons_.push_back(button);
        addSubview(button);
    }
    float height = y;
    float top = (kScreenHeight - height) / 2;
    // With fields the alert is centred in the space above the keyboard, but starts no higher than
    // 4. A keyboard at 160 and a height of 170 would give -5, so 4 is used.
    if (!fields_.empty()) top = std::max(4.0f, (Window::keyboardFrame().minY() - height) / 2);
    setFrame({(kScreenWidth - kWidth) / 2, top, kWidth, height});
}

void AlertView::show() {
    // The window is given shared ownership, so an alert not held by a shared pointer cannot be
    // shown; where assertions are off, the call then returns without effect.
    auto self = std::dynamic_pointer_cast<AlertView>(weak_from_this().lock());
    assert(self && "an alert is held by a shared pointer (make<AlertView>)");
    if (!self) return;
    build();
    visible_ = true;
    Window::shared().showAlert(self);
    if (!fields_.empty()) fields_.front()->becomeFirstResponder();
    // A short pop as it appears; it takes touches at once.
    setTransform(ViewTransform::scale(1.1f));
    AnimationOptions options;
    options.duration = 0.15;
    options.allowUserInteraction = true;
    animate(options, [this] { setTransform({}); });
}

void AlertView::pressed(int index) {
    // Holds the alert until this function ends, as the delegate may drop the last other reference
    // in its callback.
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get()) d->alertViewClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    // Makes a repeated dismissal harmless: if the delegate already dismissed the alert from its
    // "clicked" callback, the call from pressed() stops here and "will" and "did" are not told
    // again.
    if (!visible_) return;
    auto keep = weak_from_this().lock();
    // The delegate is fetched anew for each callback, since an earlier one may have replaced or
    // destroyed it.
    if (auto* d = delegate_.get()) d->alertViewWillDismissWithButtonIndex(*this, index);
    visible_ = false;
    resignFirstResponder();
    for (auto& f : fields_) f->resignFirstResponder();
    if (Window* w = window()) w->removeAlert(this);
    setHidden(true);
    if (auto* d = delegate_.get()) d->alertViewDidDismissWithButtonIndex(*this, index);
}

// The part of this class's interface that only the tests use.

std::string AlertView::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < int(buttonTitles_.size()) ? buttonTitles_[std::size_t(index)] : std::string{};
}

// The pointer is good until the next build(), which replaces the buttons; before the first one the
// result is null.
Button* AlertView::buttonAtIndex(int index) const {
    return index >= 0 && index < int(buttons_.size()) ? buttons_[std::size_t(index)].get() : nullptr;
}

void AlertView::setAlertViewStyle(AlertStyle style) {
    style_ = style;
    // Changing the style discards the old fields with their text. The new ones are attached and
    // placed by the next build(), so the style is set before show().
    for (auto& f : fields_) f->removeFromSuperview();
    fields_.clear();
    int count = style == AlertStyle::Default ? 0 : style == AlertStyle::LoginAndPasswordInput ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        auto field = make<TextField>(Rect{0, 0, kWidth - 2 * kPad, kFieldHeight});
        field->setBorderStyle(BorderStyle::RoundedRect);
        field->setFont(gameFont(15));
        // Index 1 exists only for the login style, so there the first field shows its text and the
        // second hides it.
        field->setSecureTextEntry(style == AlertStyle::SecureTextInput || i == 1);
        fields_.push_back(field);
    }
}

TextField* AlertView::textFieldAtIndex(int index) const {
    return index >= 0 && index < int(fields_.size()) ? fields_[std::size_t(index)].get() : nullptr;
}

// The rest of this class's interface, which the game does not use.

void AlertView::setTitle(std::string title) {
    title_ = std::move(title);
    if (visible_) build();
}

void AlertView::setMessage(std::string message) {
    message_ = std::move(message);
    if (visible_) build();
}

int AlertView::addButtonWithTitle(std::string title) {
    // Appending leaves the indexes already handed out unchanged.
    buttonTitles_.push_back(std::move(title));
    if (visible_) build();
    return int(buttonTitles_.size()) - 1;
}

}  // namespace tavix::platform::ui
