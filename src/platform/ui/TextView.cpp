/*
 * Shows wrapped text in a scroll view and edits it only at its end. Typed text and keys go through
 * replace, which asks the delegate, rewrites text_, measures again, scrolls to the end and then
 * reports textViewDidChange. Measuring, drawing and caretPoint each work out the same wrap width
 * and must keep agreeing, or the caret would leave the drawn text.
 */
#include "platform/ui/TextView.h"

#include "platform/engine/LayoutRecord.h"

#include "platform/ui/Painter.h"
#include "platform/engine/Overlay.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf8.h"

#include <algorithm>

#include <cmath>

namespace tavix::platform::ui {

TextView::TextView() { setAlwaysBounceVertical(false); }

TextView::TextView(const Rect& frame) : ScrollView(frame) {}


void TextView::setText(std::string text) {
    text_ = std::move(text);
    updateContentSize();
}

void TextView::setFont(const Font& font) {
    font_ = font;
    updateContentSize();
}

void TextView::layoutSubviews() { updateContentSize(); }

void TextView::updateContentSize() {
    Size b = bounds().size;
    // A view 200 wide wraps at 184. The floor of 1 matters in very narrow views, because a wrap
    // width of 0 means no wrapping.
    float wrap = std::max(1.0f, b.width - 2 * kInset);
    Size s = text_.empty() ? Size{} : sizeOfText(text_, font_, wrap);
    setContentSize({b.width, std::ceil(s.height + 2 * kInset)});
    Point max = maximumOffset();
    // Shorter text can leave the old offset past the new end, so it is pulled back.
    if (contentOffset().y > max.y) setContentOffset({contentOffset().x, max.y});
}

void TextView::scrollToEnd(bool animated) { setContentOffset({0, maximumOffset().y}, animated); }

void TextView::setEditable(bool on) {
    editable_ = on;
    if (!on && isFirstResponder()) resignFirstResponder();
}

void TextView::setTextDelegate(TextViewDelegate* delegate) {
    // The same object is registered twice: here for the text calls and with the base class for the
    // scrolling ones.
    textDelegate_ = delegate;
    setDelegate(delegate);
}

bool TextView::replace(TextRange range, const std::string& replacement) {
    std::size_t length = utf8::length(text_);
    range.location = std::min(range.location, length);
    range.length = std::min(range.length, length - range.location);
    // Held to the end of the function, since members are still used after the delegate has been
    // called.
    auto keep = weak_from_this().lock();
    if (auto* d = textDelegate_.get())
        if (!d->shouldChangeTextInRange(*this, range, replacement)) return false;
    text_ = utf8::replaced(text_, range.location, range.length, replacement);
    blink_ = 0;
    updateContentSize();
    scrollToEnd(false);  // the caret stays at the end of the text
    // Fetched again, as the first call may have replaced or destroyed the delegate.
    if (auto* d = textDelegate_.get()) d->textViewDidChange(*this);
    return true;
}

void TextView::insertText(std::string_view typed) {
    // The composition is dropped even when nothing is inserted.
    marked_.clear();
    if (!editable_ || typed.empty()) return;
    replace({utf8::length(text_), 0}, std::string(typed));
}

void TextView::setMarkedText(std::string_view composition, int) { marked_ = std::string(composition); }

void TextView::keyDown(int key) {
    if (!editable_) return;
    std::size_t length = utf8::length(text_);
    if (key == KeyReturn) replace({length, 0}, "\n");
    else if (key == KeyBackspace && marked_.empty() && length > 0) replace({length - 1, 1}, "");
}

void TextView::touchesEnded(const ViewTouch& touch) {
    // Read before the base class handles the end of the touch. A drag that scrolled the text does
    // not start editing.
    bool tap = isTracking() && !isDragging();
    ScrollView::touchesEnded(touch);
    if (tap && editable_ && bounds().contains(convertFromWindow(touch.location)) && !isFirstResponder())
        becomeFirstResponder();
}

bool TextView::shouldBecomeFirstResponder() {
    auto* d = textDelegate_.get();
    return editable_ && (!d || d->textViewShouldBeginEditing(*this));
}

bool TextView::shouldResignFirstResponder() {
    auto* d = textDelegate_.get();
    return !d || d->textViewShouldEndEditing(*this);
}

void TextView::didBecomeFirstResponder() {
    blink_ = 0;
    auto keep = weak_from_this().lock();
    if (auto* d = textDelegate_.get()) d->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder() {
    marked_.clear();
    auto keep = weak_from_this().lock();
    if (auto* d = textDelegate_.get()) d->textViewDidEndEditing(*this);
}

void TextView::update(double dt) {
    ScrollView::update(dt);
    blink_ += dt;
}

Point TextView::caretPoint() const {
    float wrap = std::max(1.0f, bounds().size.width - 2 * kInset);
    float line = lineHeightOf(font_);
    if (text_.empty()) return {kInset, kInset};
    float height = sizeOfText(text_, font_, wrap).height;
    // The last line: the words of the last paragraph laid out greedily, as the drawing does.
    std::string_view last = text_;
    if (auto nl = last.rfind('\n'); nl != std::string_view::npos) last = last.substr(nl + 1);
    std::string current;
    std::size_t start = 0;
    // The <= lets a trailing space count: for "ab " the last pass has start = 3 and an empty word,
    // and current becomes "ab ".
    while (start <= last.size()) {
        std::size_t space = last.find(' ', start);
        std::string_view word = last.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        // A word that no longer fits starts a new line. The first word of a line is taken whatever
        // its width, so the min below holds the caret at the wrap width.
        if (!current.empty() && sizeOfText(candidate, font_).width > wrap) current = std::string(word);
        else current = candidate;
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    float x = std::min(wrap, sizeOfText(current, font_).width);
    // The height covers all lines, so taking one line off gives the top of the last: with lines of
    // 14 and a height of 42, y is 8 + 42 - 14 = 36.
    return {kInset + x, kInset + height - line};
}

void TextView::drawContent(Painter& painter) {
    float wrap = std::max(1.0f, bounds().size.width - 2 * kInset);
    std::string shown = marked_.empty() ? text_ : text_ + marked_;
    if (!shown.empty()) painter.drawText(shown, font_, textColor_, {kInset, kInset}, wrap, alignment_);
    if (isFirstResponder() && std::fmod(blink_, 1.0) < 0.5) {
        Point caret = caretPoint();
        painter.fillRect({caret.x, caret.y, 2, lineHeightOf(font_)}, {66, 107, 242, 255});
    }
}

void TextView::describeLayout(LayoutElement& element) const {
    ScrollView::describeLayout(element);
    element.text = text_;
}

}  // namespace tavix::platform::ui
