#pragma once
// A text in a font and colour, vertically centred in the label. One line by default (cut
// with "..." when too wide); with more lines (0 = as many as fit) it wraps at words to the
// label's width. Takes no touches unless told to.

#include "platform/ui/View.h"

#include <optional>
#include <string>

namespace tavix::platform::ui {

enum class LineBreak { WordWrap, Clip, TailTruncation };

class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame, std::string text = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color4B textColor() const { return textColor_; }
    void setTextColor(Color4B colour) { textColor_ = colour; }
    TextAlign textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlign alignment) { alignment_ = alignment; }
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines);
    void setLineBreakMode(LineBreak mode);
    // A copy of the text drawn below it, moved by the offset.
    void setShadowColor(std::optional<Color4B> colour) { shadowColor_ = colour; }
    void setShadowOffset(Point offset) { shadowOffset_ = offset; }

    // The size the text needs within `limit` (a width of 0: unlimited), and the label made
    // that size (its top-left corner stays).
    Size sizeThatFits(Size limit) const;
    void sizeToFit();

    // The text as drawn (cut to fit), and its size; for tests and custom drawing.
    const std::string& shownText() const;

    void drawContent(Painter& painter) override;
    void describeLayout(LayoutElement& element) const override;

protected:
    void layoutSubviews() override { layoutDirty_ = true; }
    // Draws the shown text in `colour` with its top left at `topLeft` (wrapped to `wrapWidth`
    // when above 0); subclasses may draw it their own way (outlines, gradients).
    virtual void drawText(Painter& painter, const std::string& text, Color4B colour, Point topLeft, float wrapWidth);

private:
    void layoutText() const;

    std::string text_;
    Font font_{"Windsor", 17};
    Color4B textColor_{0, 0, 0, 255};
    TextAlign alignment_ = TextAlign::Left;
    int lines_ = 1;
    LineBreak lineBreak_ = LineBreak::TailTruncation;
    std::optional<Color4B> shadowColor_;
    Point shadowOffset_{0, -1};

    mutable bool layoutDirty_ = true;
    mutable std::string shown_;
    mutable Size shownSize_;
    mutable float laidOutWidth_ = -1;

public:
    // The rest of this class's interface, which the game does not use.
    LineBreak lineBreakMode() const { return lineBreak_; }
    const std::optional<Color4B>& shadowColor() const { return shadowColor_; }
    Point shadowOffset() const { return shadowOffset_; }
};

}  // namespace tavix::platform::ui
