/*
 * Fits text to a control's width by measuring it in the control's font. On each draw the wrapping
 * label breaks its text into lines again and then asks for the origin of each one, so nothing is
 * cached between draws. The long field swaps between its full and its cut text as focus comes and
 * goes, with a flag that tells whether the player's edit must be kept. The name plate takes its
 * size from its measured text.
 */
#include "views/TextControls.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Utf8.h"
#include "views/Widgets.h"

#include <cmath>

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr const char* kEllipsis = "...";

// A line of only blanks and tabs becomes empty. Wrapped lines reach this with the blank added
// after their last word still on.
std::string trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

}  // namespace

// ---- VKLabel

VKLabel::VKLabel(const Rect& frame) : Label(frame) {}

std::vector<std::string> VKLabel::stringsFromText(const std::string& text) const {
    // Two blanks in a row give an empty word between them, which keeps the extra blank inside a
    // line. An empty text gives one empty word and so one empty line.
    std::vector<std::string> words;
    for (std::size_t start = 0;;) {
        const auto blank = text.find(' ', start);
        words.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    const float width = bounds().size.width;
    std::vector<std::string> lines;
    std::size_t next = 0;
    do {
        std::string line;
        while (next < words.size()) {
            std::string candidate = line + words[next] + " ";
            if (measureText(candidate, font()).width <= width) {
                line = std::move(candidate);
                ++next;
            } else {
                // Taking the word although it is too wide moves `next` on; otherwise the outer
                // loop would never end.
                if (line.empty()) {
                    line = std::move(candidate);  // wider than the label: a line of its own
                    ++next;
                }
                break;
            }
        }
        lines.push_back(trimmed(line));
    } while (next < words.size());

    // Only the text of the last visible line changes: the lines past the limit stay in the result,
    // and `lineOrigin` counts them. With a limit of 2 and three lines, a second line "Hello world"
    // becomes "Hello wo...".
    const int limit = numberOfLines();
    if (limit != 0 && limit < int(lines.size())) {
        std::string& last = lines[std::size_t(limit - 1)];
        const std::size_t length = utf8::length(last);
        last = length < 3 ? std::string(kEllipsis) : utf8::replaced(last, length - 3, 3, kEllipsis);
    }
    return lines;
}

Point VKLabel::lineOrigin(std::size_t index, const std::vector<std::string>& lines) const {
    const Size size = bounds().size;
    // Anchored, with a height of 40, a line height of 10 and three lines, the first starts at 10
    // and the last at 20 + 10 = 30.
    const float y = anchorBottom_ ? size.height - float(lines.size() - index) * float(lineHeight_)
                                  : float(index) * float(lineHeight_);
    const float lineWidth = measureText(lines[index], font()).width;
    float x = 0;
    if (textAlignment() == TextAlign::Center)
        x = std::floor((size.width - lineWidth) / 2);
    else if (textAlignment() == TextAlign::Right)
        x = size.width - lineWidth;
    return {x, y};
}

void VKLabel::drawContent(Painter& painter) {
    const std::vector<std::string> lines = stringsFromText(text());
    const Rect frame = bounds();
    const int limit = numberOfLines();
    painter.pushClip(frame);  // a line wider than the label is cut at its edge
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The lines past the limit are still in `lines`, so the drawing has to stop here.
        if (limit != 0 && int(i) + 1 > limit) break;
        const Point origin = lineOrigin(i, lines);
        painter.drawText(lines[i], font(), textColor(), {frame.minX() + origin.x, frame.minY() + origin.y});
    }
    painter.popClip();
}

// ---- LongTextField

void LongTextField::init() {
    addAction(EditingChanged, [this](Control&) { edited_ = true; });
}

void LongTextField::getNowText() {
    std::string shown = mFullText_;
    const float width = frame().size.width;
    // Drops one whole UTF-8 character at a time, never part of one, and ends at the empty text at
    // the latest.
    while (!shown.empty() && measureText(shown, font()).width > width)
        shown = std::string(utf8::substring(shown, 0, utf8::length(shown) - 1));
    mNowText_ = std::move(shown);
}

void LongTextField::didBecomeFirstResponder() {
    edited_ = false;
    setText(mFullText_);
    TextField::didBecomeFirstResponder();
}

void LongTextField::didResignFirstResponder() {
    // Without an edit the field may hold just the cut copy or an older text, so the stored full
    // text is left alone.
    if (edited_) mFullText_ = text();
    edited_ = false;
    if (!mFullText_.empty())
        getNowText();
    else
        mNowText_.clear();
    setText(mNowText_);
    TextField::didResignFirstResponder();
}

// ---- PlaceHolderTextField

Point PlaceHolderTextField::drawPlaceholder(Painter& painter, const Rect& rect) {
    const std::string& text = placeholder();
    painter.drawText(text, font(), textColor(), rect.origin, rect.size.width, textAlignment());
    // Its first line: the words that fit the width, or the whole text where it fits.
    float first = painter.measureText(text, font()).width;
    // With a width of 100 and starts of 40, 90 and 120 before the blanks, the first line is 90
    // wide; centred, it begins 45 left of the middle.
    if (first > rect.size.width) {
        first = rect.size.width;  // one word longer than the field
        for (auto space = text.find(' '); space != std::string::npos; space = text.find(' ', space + 1)) {
            const float width = painter.measureText(std::string_view(text).substr(0, space), font()).width;
            if (width > rect.size.width) break;
            first = width;
        }
    }
    const float x = textAlignment() == TextAlign::Center ? rect.midX() - first / 2
                    : textAlignment() == TextAlign::Right ? rect.maxX() - first
                                                          : rect.minX();
    return {x, rect.minY()};
}

// ---- SReadOnlyTextView

SReadOnlyTextView::SReadOnlyTextView(const Rect& frame) : TextView(frame) {
    setEditable(false);
    setBackgroundColor(std::nullopt);
}

// ---- NameLabel

NameLabel::NameLabel(const std::string& name, Point origin) {
    mBody_ = make<ImageView>();
    mBody_->setImage(picture(kPlate));
    mName_ = gameLabel(Rect(), name, kFontSize, Color4B{255, 255, 255, 255});
    mBody_->addSubview(mName_);
    addSubview(mBody_);
    // The origin must be set before `resetText`, which keeps it and replaces only the size.
    setFrame(Rect(origin, {}));
    resetText(name);
}

void NameLabel::resetText(const std::string& name) {
    mName_->setText(name);
    // A text of 30 by 12 gives a plate of 38 by 16, with the label at 4, 2 inside it.
    const Size text = measureText(name, mName_->font());
    const Size size{text.width + 2 * kMargin.width, text.height + 2 * kMargin.height};
    mName_->setFrame(Rect({kMargin.width, kMargin.height}, text));
    mBody_->setFrame(Rect({0, 0}, size));
    setFrame(Rect(frame().origin, size));
}

}  // namespace tavix::views
