#pragma once
// A read-only text view: the text wrapped to the view's width, scrolled when it is taller.
// It never becomes the first responder.

#include "platform/ui/ScrollView.h"

#include <string>

namespace tavix::platform::ui {

class TextView : public ScrollView {
public:
    TextView();
    explicit TextView(const Rect& frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color4B textColor() const { return textColor_; }
    void setTextColor(Color4B colour) { textColor_ = colour; }
    TextAlign textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlign alignment) { alignment_ = alignment; }
    bool isEditable() const { return false; }

    // Scrolls so the end of the text shows.
    void scrollToEnd(bool animated);

    void drawContent(Painter& painter) override;

protected:
    void layoutSubviews() override;

private:
    void updateContentSize();

    std::string text_;
    Font font_{"Windsor", 12};
    Color4B textColor_{0, 0, 0, 255};
    TextAlign alignment_ = TextAlign::Left;
    static constexpr float kInset = 8;
};

}  // namespace tavix::platform::ui
