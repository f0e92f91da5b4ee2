/*
 * Edits and draws one line of UTF-8 text, with the caret counted in characters, not bytes. Typed
 * text, Backspace and Delete go through replace, which asks the delegate, rewrites text_, moves
 * the caret and sends EditingChanged; setText and the clear button write text_ directly.
 * Composition text waits in marked_, apart from text_, and is drawn at the caret. Geometry is
 * worked out afresh from the current state, so drawing and touches use the same clearButtonRect.
 */
#include "platform/ui/TextField.h"

#include "platform/engine/LayoutRecord.h"

#include "platform/engine/Overlay.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace tavix::platform::ui {

namespace {
constexpr const char* kDot = "\xE2\x80\xA2";  // the bullet shown for each hidden character
constexpr float kInset = 4;
constexpr float kClearSide = 19;
}  // namespace

TextField::TextField() = default;

TextField::TextField(const Rect& frame) : Control(frame) {}

void TextField::setText(std::string text) {
    text_ = std::move(text);
    // The old caret may lie beyond the new text, so it moves to the end. No EditingChanged is
    // sent.
    caret_ = utf8::length(text_);
}

void TextField::setLeftView(std::shared_ptr<View> view, FieldViewMode mode) {
    // The old view has to go before its pointer is overwritten, or it would stay a subview. A null
    // view just removes the old one.
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    leftMode_ = mode;
    if (leftView_) {
        leftView_->setUserInteractionEnabled(false);
        addSubview(leftView_);
    }
    layoutSubviews();
}

void TextField::layoutSubviews() {
    if (!leftView_) return;
    Size s = leftView_->bounds().size;
    // The view keeps its own size and is centred vertically: 20 high in a field 40 high gives y =
    // 10. textRect relies on this frame for the text's left edge.
    leftView_->setFrame({0, (bounds().size.height - s.height) / 2, s.width, s.height});
}

bool TextField::showsLeftView() const {
    if (!leftView_) return false;
    switch (leftMode_) {
        case FieldViewMode::Never: return false;
        case FieldViewMode::WhileEditing: return isEditing();
        case FieldViewMode::UnlessEditing: return !isEditing();
        case FieldViewMode::Always: return true;
    }
    return false;
}

bool TextField::showsClearButton() const {
    if (text_.empty()) return false;
    switch (clearMode_) {
        case FieldViewMode::Never: return false;
        case FieldViewMode::WhileEditing: return isEditing();
        case FieldViewMode::UnlessEditing: return !isEditing();
        case FieldViewMode::Always: return true;
    }
    return false;
}

Rect TextField::clearButtonRect() const {
    if (!showsClearButton()) return {};
    Rect b = bounds();
    // In a 200 x 30 field at the origin this gives x = 200 - 19 - 4 = 177 and y = (30 - 19) / 2 =
    // 5.5.
    return {b.maxX() - kClearSide - kInset, b.minY() + (b.size.height - kClearSide) / 2, kClearSide, kClearSide};
}

Rect TextField::textRect() const {
    Rect b = bounds();
    float left = b.minX() + (border_ == BorderStyle::None && background_.empty() ? 0 : kInset);
    if (showsLeftView()) left = std::max(left, leftView_->frame().maxX());
    float right = b.maxX() - (border_ == BorderStyle::None && background_.empty() ? 0 : kInset);
    // The button's edge replaces the inset: in a bordered field 200 wide, right goes from 196 to
    // 177 - 2 = 175.
    if (showsClearButton()) right = clearButtonRect().minX() - 2;
    return {left, b.minY(), std::max(0.0f, right - left), b.size.height};
}

// One dot per character, not per byte, so a caret index means the same place in the dots as in
// text_.
std::string TextField::shownText() const { return secure_ ? utf8::repeat(kDot, utf8::length(text_)) : text_; }

bool TextField::replace(TextRange range, const std::string& replacement) {
    std::size_t length = utf8::length(text_);
    // Location is limited first, so the unsigned subtraction on the next line cannot wrap round.
    // With 5 characters, {4, 3} becomes {4, 1} and {9, 1} becomes {5, 0}.
    range.location = std::min(range.location, length);
    range.length = std::min(range.length, length - range.location);
    if (auto* d = delegate_.get()) {
        auto keep = weak_from_this().lock();
        if (!d->shouldChangeCharactersInRange(*this, range, replacement)) return false;
    }
    text_ = utf8::replaced(text_, range.location, range.length, replacement);
    // The caret lands after the replacement: inserting two characters at 3 gives 5, and Backspace
    // at 3 replaces {2, 1} with nothing and gives 2.
    caret_ = range.location + utf8::length(replacement);
    blink_ = 0;
    sendActionsForControlEvents(EditingChanged);
    return true;
}

void TextField::insertText(std::string_view utf8Text) {
    marked_.clear();
    std::string typed(utf8Text);
    if (keyboard_ == KeyboardType::NumberPad) typed = utf8::digitsOnly(typed);
    // One line: line breaks never enter the text.
    std::erase_if(typed, [](char c) { return c == '\n' || c == '\r'; });
    if (typed.empty()) return;
    replace({caret_, 0}, typed);
}

void TextField::setMarkedText(std::string_view composition, int) {
    // The number pad keeps no composition. The cursor position is ignored: the caret is drawn
    // after the whole composition.
    marked_ = keyboard_ == KeyboardType::NumberPad ? std::string{} : std::string(composition);
}

void TextField::keyDown(int key) {
    std::size_t length = utf8::length(text_);
    switch (key) {
        case KeyBackspace:
            if (!marked_.empty()) return;  // the input method edits its composition itself
            if (caret_ > 0) replace({caret_ - 1, 1}, "");
            return;
        case KeyDelete:
            if (caret_ < length) replace({caret_, 1}, "");
            return;
        case KeyLeft: caret_ = caret_ > 0 ? caret_ - 1 : 0; break;
        case KeyRight: caret_ = std::min(caret_ + 1, length); break;
        case KeyHome: caret_ = 0; break;
        case KeyEnd: caret_ = length; break;
        case KeyReturn: {
            auto keep = weak_from_this().lock();
            // Read before the delegate is called, since its handler may end the editing that
            // keepTyping is to restore.
            const bool wasEditing = isEditing();
            // In the last field of its form, once the field has had the key, Return presses the
            // form's default button (unless the delegate keeps the key to itself).
            const std::weak_ptr<View> submit = formDefaultControl();
            // The delegate is asked first, then EditingDidEndOnExit is sent whatever it answers;
            // its answer decides only whether the default control is tapped.
            auto* d = delegate_.get();
            const bool returns = d == nullptr || d->textFieldShouldReturn(*this);
            sendActionsForControlEvents(EditingDidEndOnExit);
            // The cast holds because formDefaultControl only hands out pointers taken from a
            // Control. One destroyed by the handlers above locks to null and is not tapped.
            if (auto control = std::static_pointer_cast<Control>(submit.lock()); control && returns) control->tap();
            if (wasEditing) keepTyping();
            return;
        }
        default: return;
    }
    blink_ = 0;
}

std::weak_ptr<View> TextField::formDefaultControl() {
    Window* w = window();
    if (w == nullptr) return {};
    View& form = w->frontView();
    const std::vector<View*> fields = focusOrder(form);
    if (fields.empty() || fields.back() != this) return {};
    Control* control = defaultControl(form);
    return control != nullptr ? control->weak_from_this() : std::weak_ptr<View>{};
}

void TextField::keepTyping() {
    // A phone's keyboard goes away once the line is sent, as the delegate asked.
    if (!returnKeepsTyping_ || !Window::keyboardFrame().empty()) return;
    Window* w = window();
    // Still being typed in (the delegate kept the keyboard), or another view has it now.
    if (w == nullptr || w->firstResponder() != nullptr) return;
    // The focus order is read again here, as the handlers run for Return may have changed the
    // front view.
    const std::vector<View*> fields = focusOrder(w->frontView());
    if (std::find(fields.begin(), fields.end(), this) == fields.end()) return;  // out of a tap's reach
    becomeFirstResponder();
}

bool TextField::shouldBecomeFirstResponder() {
    auto* d = delegate_.get();
    return !d || d->textFieldShouldBeginEditing(*this);
}

bool TextField::shouldResignFirstResponder() {
    auto* d = delegate_.get();
    return !d || d->textFieldShouldEndEditing(*this);
}

void TextField::didBecomeFirstResponder() {
    // Editing starts with the caret at the end, wherever it stood before.
    caret_ = utf8::length(text_);
    blink_ = 0;
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(EditingDidBegin);
}

void TextField::didResignFirstResponder() {
    // An unfinished composition is dropped, not added to the text.
    marked_.clear();
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(EditingDidEnd);
}

void TextField::touchesBegan(const ViewTouch& touch) {
    touchOnClear_ = clearButtonRect().contains(convertFromWindow(touch.location));
    Control::touchesBegan(touch);
}

void TextField::touchesEnded(const ViewTouch& touch) {
    // Read before the base class handles the end of the touch, which may change the tracking
    // state.
    bool wasTracking = isTracking();
    Control::touchesEnded(touch);
    if (!wasTracking || !isEnabled()) return;
    Point p = convertFromWindow(touch.location);
    if (!bounds().contains(p)) return;
    // The touch must both begin and end on the button; sliding onto it or off it clears nothing.
    if (touchOnClear_ && clearButtonRect().contains(p)) {
        auto* d = delegate_.get();
        if (!d || d->textFieldShouldClear(*this)) {
            // Clearing has its own delegate question and bypasses replace, so the caret and the
            // event are handled here.
            text_.clear();
            caret_ = 0;
            sendActionsForControlEvents(EditingChanged);
        }
    }
    if (!isFirstResponder()) becomeFirstResponder();
}

void TextField::update(double dt) { blink_ += dt; }

Point TextField::drawPlaceholder(Painter& painter, const Rect& r) {
    Size s = painter.measureText(placeholder_, font_);
    // Centred by line height exactly as drawContent places typed text, so the line keeps its
    // height in the field when the first character arrives.
    float top = r.minY() + (r.size.height - lineHeightOf(font_)) / 2;
    float x = alignment_ == TextAlign::Center ? r.midX() - s.width / 2
              : alignment_ == TextAlign::Right ? r.maxX() - s.width
                                               : r.minX();
    painter.drawText(placeholder_, font_, placeholderColor_, {x, top});
    return {x, top};
}

void TextField::drawContent(Painter& painter) {
    Rect b = bounds();
    if (!background_.empty()) {
        painter.drawImage(background_, b);
    } else if (border_ == BorderStyle::RoundedRect) {
        painter.fillRoundedRect(b, 6, {255, 255, 255, 255});
        painter.strokeRoundedRect(b, 6, {150, 150, 150, 255}, 1);
    } else if (border_ == BorderStyle::Line) {
        painter.strokeRect(b, {0, 0, 0, 255}, 1);
    }
    // Visibility can depend on editing, so it is brought up to date at each draw.
    if (leftView_) leftView_->setHidden(!showsLeftView());

    Rect r = textRect();
    bool editing = isEditing();
    std::string shown = shownText();
    // Turns the caret's character index into a byte offset in the shown string, so the split never
    // falls inside a character.
    std::size_t splitAt = utf8::byteOffset(shown, secure_ ? caret_ : caret_);
    std::string before = shown.substr(0, splitAt);
    std::string after = shown.substr(splitAt);
    float lineHeight = lineHeightOf(font_);
    float top = r.minY() + (r.size.height - lineHeight) / 2;

    // Every way out of the clipped part needs its own popClip, including the early return for an
    // empty field.
    painter.pushClip(r);
    if (shown.empty() && marked_.empty()) {
        // The caret of an empty field stands where its text begins; with a placeholder shown, just
        // before the placeholder's first letter, never inside the hint.
        Point caret{alignment_ == TextAlign::Center ? r.midX() : alignment_ == TextAlign::Right ? r.maxX() - 2 : r.minX(), top};
        if (!placeholder_.empty()) {
            // The upper limit used below is held at r.minX() or more, because std::clamp needs its
            // bounds in order even when the rect is narrower than the caret.
            const Point start = drawPlaceholder(painter, r);
            // A gap of its own width between the caret and the first letter: it reads as the caret,
            // not as a stroke of the letter.
            caret = {std::clamp(start.x - 4, r.minX(), std::max(r.minX(), r.maxX() - 2)), start.y};
        }
        // The caret shows in the first half of each unit of blink_: at 0.3 and 1.2, but not at
        // 0.7. Edits and caret moves set blink_ to 0, so it shows right after them.
        if (editing && std::fmod(blink_, 1.0) < 0.5) painter.fillRect({caret.x, caret.y, 2, lineHeight}, {66, 107, 242, 255});
        painter.popClip();
        return;
    }
    float wBefore = painter.measureText(before, font_).width;
    float wMarked = marked_.empty() ? 0 : painter.measureText(marked_, font_).width;
    float wAfter = painter.measureText(after, font_).width;
    float total = wBefore + wMarked + wAfter;
    float x = alignment_ == TextAlign::Center ? r.midX() - total / 2
              : alignment_ == TextAlign::Right ? r.maxX() - total
                                               : r.minX();
    // While editing, a text wider than the field slides so the caret stays in sight.
    float caretX = x + wBefore + wMarked;
    // Leaves room for the caret's width of 2: with r.maxX() at 175 and caretX at 205, x moves left
    // by 32 and the caret stands at 173.
    if (editing && caretX > r.maxX() - 2) x -= caretX - (r.maxX() - 2);
    // When not editing, centred or right-aligned text that is too wide shows its beginning instead
    // of having it cut off.
    if (!editing && total > r.size.width && alignment_ != TextAlign::Left) x = r.minX();
    painter.drawText(before, font_, textColor_, {x, top});
    if (!marked_.empty()) {
        painter.drawText(marked_, font_, textColor_, {x + wBefore, top});
        painter.fillRect({x + wBefore, top + lineHeight - 1, wMarked, 1}, textColor_);
    }
    painter.drawText(after, font_, textColor_, {x + wBefore + wMarked, top});
    if (editing && std::fmod(blink_, 1.0) < 0.5)
        painter.fillRect({x + wBefore + wMarked, top, 2, lineHeight}, {66, 107, 242, 255});
    painter.popClip();

    // Drawn after the clip is lifted, since the button lies outside textRect.
    Rect clear = clearButtonRect();
    if (!clear.empty()) {
        painter.fillRoundedRect(clear, clear.size.width / 2, {160, 160, 160, 255});
        // For a side of 19 the margin is 5.7, so the cross runs from 5.7 to 13.3 both ways.
        float m = clear.size.width * 0.3f;
        painter.line({clear.minX() + m, clear.minY() + m}, {clear.maxX() - m, clear.maxY() - m}, {255, 255, 255, 255}, 2);
        painter.line({clear.maxX() - m, clear.minY() + m}, {clear.minX() + m, clear.maxY() - m}, {255, 255, 255, 255}, 2);
    }
}

void TextField::describeLayout(LayoutElement& element) const {
    Control::describeLayout(element);
    element.text = text_.empty() ? placeholder_ : text_;
    element.scrolls = !text_.empty() || !marked_.empty();
}

}  // namespace tavix::platform::ui
