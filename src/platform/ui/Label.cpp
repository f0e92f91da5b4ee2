/*
 * Cuts a text to the label's bounds and draws it centred vertically. The cut text and its size are
 * cached: setters that affect them only mark the cache stale, and layoutText rebuilds it when
 * drawing, shownText or describeLayout next needs it. Sizing a label measures the whole text, not
 * the cut one.
 */
#include "platform/ui/Label.h"

#include "platform/engine/LayoutRecord.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf8.h"

#include <cmath>

namespace tavix::platform::ui {

namespace {
constexpr const char* kEllipsis = "...";
}

Label::Label() { setUserInteractionEnabled(false); }

Label::Label(const Rect& frame, std::string text) : View(frame), text_(std::move(text)) {
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    layoutDirty_ = true;
}

void Label::setFont(const Font& font) {
    font_ = font;
    layoutDirty_ = true;
}

void Label::setNumberOfLines(int lines) {
    lines_ = lines < 0 ? 0 : lines;
    layoutDirty_ = true;
}

void Label::setLineBreakMode(LineBreak mode) {
    lineBreak_ = mode;
    layoutDirty_ = true;
}

Size Label::sizeThatFits(Size limit) const {
    if (text_.empty()) return {};
    // One line ignores `limit`, so the result can be wider than it.
    if (lines_ == 1) return sizeOfText(text_, font_);
    float width = limit.width > 0 ? limit.width : 0;
    Size s = sizeOfText(text_, font_, width);
    if (lines_ > 0) {
        // With 2 lines of height 20, a text that wraps to 5 lines reports 40, not 100.
        float maxHeight = lineHeightOf(font_) * float(lines_);
        if (s.height > maxHeight) s.height = maxHeight;
    }
    return s;
}

void Label::sizeToFit() {
    // The present width is the wrap limit when several lines are allowed. Rounding up keeps the
    // frame from being narrower than the text, which would cut it: 40.2 becomes 41.
    Size s = sizeThatFits({bounds().size.width, 0});
    Rect f = frame();
    setFrame({f.origin, {std::ceil(s.width), std::ceil(s.height)}});
}

void Label::layoutText() const {
    float width = bounds().size.width;
    // Only the width is compared, so a new height counts once layoutDirty_ is set.
    if (!layoutDirty_ && width == laidOutWidth_) return;
    layoutDirty_ = false;
    laidOutWidth_ = width;
    shown_ = text_;
    if (text_.empty()) {
        shownSize_ = {};
        return;
    }
    bool wraps = lines_ != 1;
    float lineHeight = lineHeightOf(font_);
    float height = bounds().size.height;
    int maxLines = lines_;
    if (wraps && lineHeight > 0) {
        // The 0.01 absorbs rounding: height 59.9 with lines of 20 gives 3, not 2. At least one
        // line is kept in a lower label.
        int fitting = std::max(1, int(std::floor(height / lineHeight + 0.01f)));
        maxLines = maxLines == 0 ? fitting : std::min(maxLines, fitting);
    }
    auto fits = [&](const std::string& s) {
        Size size = wraps ? sizeOfText(s, font_, width) : sizeOfText(s, font_);
        return wraps ? size.height <= lineHeight * float(maxLines) + 0.01f : size.width <= width + 0.01f;
    };
    if (!fits(text_) && lineBreak_ != LineBreak::Clip) {
        // The longest start of the text that fits with the ellipsis.
        std::size_t lo = 0, hi = utf8::length(text_);
        // Binary search with `lo` as the best length so far. Rounding `mid` up makes `lo` advance
        // when the two are neighbours; rounding down would loop forever. If nothing fits, `lo`
        // stays 0 and the ellipsis stands alone.
        while (lo < hi) {
            std::size_t mid = (lo + hi + 1) / 2;
            std::string candidate(utf8::substring(text_, 0, mid));
            candidate += kEllipsis;
            if (fits(candidate))
                lo = mid;
            else
                hi = mid - 1;
        }
        // Trailing spaces go, so the dots follow the last word directly.
        std::string cut(utf8::substring(text_, 0, lo));
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        shown_ = cut + kEllipsis;
    }
    shownSize_ = wraps ? sizeOfText(shown_, font_, width) : sizeOfText(shown_, font_);
}

const std::string& Label::shownText() const {
    layoutText();
    return shown_;
}

void Label::drawContent(Painter& painter) {
    if (text_.empty()) return;
    layoutText();
    Rect b = bounds();
    bool wraps = lines_ != 1;
    float top = b.minY() + (b.size.height - shownSize_.height) / 2;
    float x = b.minX();
    float wrap = 0;
    if (wraps) {
        // The painter aligns wrapped lines within this width, so x stays at the left edge.
        wrap = b.size.width;
    } else if (alignment_ == TextAlign::Center) {
        x = b.minX() + (b.size.width - shownSize_.width) / 2;
    } else if (alignment_ == TextAlign::Right) {
        x = b.maxX() - shownSize_.width;
    }
    bool clip = lineBreak_ == LineBreak::Clip || shownSize_.height > b.size.height;
    if (clip) painter.pushClip(b);
    if (shadowColor_) drawText(painter, shown_, *shadowColor_, {x + shadowOffset_.x, top + shadowOffset_.y}, wrap);
    drawText(painter, shown_, textColor_, {x, top}, wrap);
    if (clip) painter.popClip();
}

void Label::describeLayout(LayoutElement& element) const {
    element.text = text_;
    element.cut = shownText() != text_;
    element.lineLimit = lines_;
}

void Label::drawText(Painter& painter, const std::string& text, Color4B colour, Point topLeft, float wrapWidth) {
    painter.drawText(text, font_, colour, topLeft, wrapWidth, alignment_);
}

}  // namespace tavix::platform::ui
