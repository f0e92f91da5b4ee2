#pragma once
// A one-line text field. A tap makes it the first responder (the keyboard shows); typed text
// comes from the platform's text input (UTF-8, with the input method's pending composition
// shown at the caret). Every change is first offered to the delegate as a replacement of a
// character range, so owners can cap lengths or refuse characters. Secure entry shows a dot
// per character; the number pad takes digits only. Return ends the line (the delegate hears it);
// in the last field of the front view's form it then taps the form's default control
// (Control::setDefaultControl), as Go or OK would be tapped. A chat line keeps the keyboard
// after Return where typing takes no room on the screen (setReturnKeepsTyping).

#include "platform/ui/Control.h"

#include <memory>
#include <string>

namespace tavix::platform::ui {

class TextField;

// A range of characters (code points) of the text.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

class TextFieldDelegate : public virtual Trackable {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& field) { return true; }
    virtual void textFieldDidBeginEditing(TextField& field) {}
    virtual bool textFieldShouldEndEditing(TextField& field) { return true; }
    virtual void textFieldDidEndEditing(TextField& field) {}
    virtual bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField& field) { return true; }
    virtual bool textFieldShouldReturn(TextField& field) { return true; }
};

enum class KeyboardType { Default, NumberPad, Email, Url };
enum class ReturnKey { Default, Go, Done, Next, Search, Send };
enum class FieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class BorderStyle { None, Line, RoundedRect };

class TextField : public Control {
public:
    TextField();
    explicit TextField(const Rect& frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);  // not offered to the delegate
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string text) { placeholder_ = std::move(text); }
    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; }
    Color4B textColor() const { return textColor_; }
    void setTextColor(Color4B colour) { textColor_ = colour; }
    void setPlaceholderColor(Color4B colour) { placeholderColor_ = colour; }
    TextAlign textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlign alignment) { alignment_ = alignment; }
    void setSecureTextEntry(bool on) { secure_ = on; }
    void setKeyboardType(KeyboardType type) { keyboard_ = type; }
    void setReturnKeyType(ReturnKey key) { returnKey_ = key; }
    void setClearButtonMode(FieldViewMode mode) { clearMode_ = mode; }
    // Drawn stretched behind the text (replaces the border).
    void setBackground(Image image) { background_ = std::move(image); }
    // A view at the left of the text (a margin, an icon), shown per the mode.
    void setLeftView(std::shared_ptr<View> view, FieldViewMode mode = FieldViewMode::Always);
    // Stored for the platform's sake; typing is not corrected here.
    void setAutocorrection(bool on) { autocorrection_ = on; }
    void setAutocapitalization(bool on) { autocapitalization_ = on; }

    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    bool isEditing() const { return isFirstResponder(); }
    // Escape while typing puts the keyboard away and, when set, goes on to the field's dialog as
    // it would without a keyboard (a chat line: one press closes the window). The only field of
    // a dialog goes on without it (Window.h).
    bool escapeLeavesForm() const { return escapeLeavesForm_; }
    void setEscapeLeavesForm(bool on) { escapeLeavesForm_ = on; }
    // A chat line: where typing takes no room on the screen (a desktop's keyboard), a line follows
    // a line with Return alone. The delegate has Return as ever, and may end the editing (as it
    // must where an on-screen keyboard goes away once a line is sent): the end is heard as usual,
    // and then the field takes the keyboard back as a tap on it would, when a tap could still
    // reach it and no other view has taken the keyboard meanwhile.
    void setReturnKeepsTyping(bool on) { returnKeepsTyping_ = on; }
    // What the field shows for its text (dots when secure).
    std::string shownText() const;
    Rect clearButtonRect() const;  // in the field's coordinates; empty when not shown
    // Where the text (and the placeholder) is drawn, in the field's coordinates; subclasses may
    // inset it.
    virtual Rect textRect() const;

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    void insertText(std::string_view utf8) override;
    void setMarkedText(std::string_view composition, int cursor) override;
    void keyDown(int key) override;

    void touchesBegan(const ViewTouch& touch) override;
    void touchesEnded(const ViewTouch& touch) override;
    void update(double dt) override;
    void drawContent(Painter& painter) override;
    // Typed text slides inside the field, so it counts as scrolling; the placeholder does not.
    void describeLayout(LayoutElement& element) const override;

protected:
    // Draws the placeholder (subclasses may draw it their own way); answers the top left of its
    // first line, where the caret of the empty field being edited stands.
    virtual Point drawPlaceholder(Painter& painter, const Rect& rect);
    bool shouldBecomeFirstResponder() override;
    bool shouldResignFirstResponder() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void layoutSubviews() override;

private:
    // The default control of the front view when this is the last field of its focus order.
    std::weak_ptr<View> formDefaultControl();
    // After Return in a chat line that was being typed in (setReturnKeepsTyping).
    void keepTyping();
    // Offers the change to the delegate; applies it and reports EditingChanged when allowed.
    bool replace(TextRange range, const std::string& replacement);
    bool showsClearButton() const;
    bool showsLeftView() const;

    std::string text_;
    std::string placeholder_;
    std::string marked_;
    Font font_{"Windsor", 17};
    Color4B textColor_{0, 0, 0, 255};
    Color4B placeholderColor_{179, 179, 179, 255};
    TextAlign alignment_ = TextAlign::Left;
    bool secure_ = false;
    bool escapeLeavesForm_ = false;
    bool returnKeepsTyping_ = false;
    KeyboardType keyboard_ = KeyboardType::Default;
    ReturnKey returnKey_ = ReturnKey::Default;
    FieldViewMode clearMode_ = FieldViewMode::Never;
    BorderStyle border_ = BorderStyle::None;
    Image background_;
    std::shared_ptr<View> leftView_;
    FieldViewMode leftMode_ = FieldViewMode::Always;
    bool autocorrection_ = true;
    bool autocapitalization_ = true;
    WeakRef<TextFieldDelegate> delegate_;
    std::size_t caret_ = 0;
    double blink_ = 0;
    bool touchOnClear_ = false;

public:
    // The part of this class's interface that only the tests use.
    bool isSecureTextEntry() const { return secure_; }
    KeyboardType keyboardType() const { return keyboard_; }
    void setBorderStyle(BorderStyle style) { border_ = style; }

    TextFieldDelegate* delegate() const { return delegate_.get(); }
    const std::string& markedText() const { return marked_; }

    // The rest of this class's interface, which the game does not use.
    Color4B placeholderColor() const { return placeholderColor_; }
    ReturnKey returnKeyType() const { return returnKey_; }
    FieldViewMode clearButtonMode() const { return clearMode_; }
    BorderStyle borderStyle() const { return border_; }
    View* leftView() const { return leftView_.get(); }
    std::size_t caret() const { return caret_; }           // in characters
};

}  // namespace tavix::platform::ui
