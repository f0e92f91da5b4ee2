#pragma once
// A multi-line text view: the text wrapped to the view's width, scrolled when it is taller.
// Editable ones take the keyboard on a tap and add typed text (and line breaks) at the end,
// offering each change to the delegate first; read-only ones never become the first responder.

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <string>

namespace tavix::platform::ui {

class TextView;

class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView& view) { return true; }
    virtual void textViewDidBeginEditing(TextView& view) {}
    virtual bool textViewShouldEndEditing(TextView& view) { return true; }
    virtual void textViewDidEndEditing(TextView& view) {}
    virtual bool shouldChangeTextInRange(TextView& view, TextRange range, const std::string& replacement) {
        return true;
    }
    virtual void textViewDidChange(TextView& view) {}
};

class TextView : public ScrollView {
public:
    TextView();
    explicit TextView(const Rect& frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void setFont(const Font& font);
    void setTextColor(Color4B colour) { textColor_ = colour; }
    void setTextAlignment(TextAlign alignment) { alignment_ = alignment; }
    void setEditable(bool on);
    void setTextDelegate(TextViewDelegate* delegate);

    bool canBecomeFirstResponder() const override { return editable_; }
    void insertText(std::string_view utf8) override;
    void setMarkedText(std::string_view composition, int cursor) override;
    void keyDown(int key) override;
    void touchesEnded(const ViewTouch& touch) override;
    void update(double dt) override;

    // Scrolls so the end of the text shows.
    void scrollToEnd(bool animated);

    void drawContent(Painter& painter) override;
    void describeLayout(LayoutElement& element) const override;

protected:
    void layoutSubviews() override;
    bool shouldBecomeFirstResponder() override;
    bool shouldResignFirstResponder() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    void updateContentSize();
    bool replace(TextRange range, const std::string& replacement);
    Point caretPoint() const;  // after the last character, content coordinates

    std::string text_;
    Font font_{"Windsor", 12};
    Color4B textColor_{0, 0, 0, 255};
    TextAlign alignment_ = TextAlign::Left;
    bool editable_ = true;
    WeakRef<TextViewDelegate> textDelegate_;
    std::string marked_;
    double blink_ = 0;
    static constexpr float kInset = 8;

public:
    // The rest of this class's interface, which the game does not use.
    const Font& font() const { return font_; }
    Color4B textColor() const { return textColor_; }
    TextAlign textAlignment() const { return alignment_; }
    bool isEditable() const { return editable_; }
    TextViewDelegate* textDelegate() const { return textDelegate_.get(); }
    const std::string& markedText() const { return marked_; }
};

}  // namespace tavix::platform::ui
