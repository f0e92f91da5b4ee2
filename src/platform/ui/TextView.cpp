#include "platform/ui/TextView.h"

#include "platform/ui/Painter.h"
#include "platform/ui/TextMetrics.h"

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
    float wrap = std::max(1.0f, b.width - 2 * kInset);
    Size s = text_.empty() ? Size{} : sizeOfText(text_, font_, wrap);
    setContentSize({b.width, std::ceil(s.height + 2 * kInset)});
    Point max = maximumOffset();
    if (contentOffset().y > max.y) setContentOffset({contentOffset().x, max.y});
}

void TextView::scrollToEnd(bool animated) { setContentOffset({0, maximumOffset().y}, animated); }

void TextView::drawContent(Painter& painter) {
    if (text_.empty()) return;
    float wrap = std::max(1.0f, bounds().size.width - 2 * kInset);
    painter.drawText(text_, font_, textColor_, {kInset, kInset}, wrap, alignment_);
}

}  // namespace tavix::platform::ui
