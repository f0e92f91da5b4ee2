#pragma once
// A modal alert: title, message, buttons, optional text fields; shown above everything in the
// window, it takes every touch until a button dismisses it. The delegate (not owned) is told
// the index of the pressed button: the cancel button is 0 when there is one, the others follow
// in the order given. Escape taps the cancel button, or the one button of a notice; Return in the
// last text field presses the first button after the cancel button.

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace tavix::platform::ui {

class AlertView;
class Button;
class Label;
class TextField;

class AlertViewDelegate : public virtual Trackable {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView& alert, int buttonIndex) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView& alert, int buttonIndex) {}
};

enum class AlertStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class AlertView : public View {
public:
    AlertView(std::string title, std::string message, AlertViewDelegate* delegate = nullptr,
              std::string cancelButtonTitle = {}, std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    // Shows it in the shared window (above any alert already shown).
    void show();
    // Goes away as if the button had been pressed, without telling "clicked".
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

private:
    void build();
    void pressed(int index);

    std::string title_;
    std::string message_;
    WeakRef<AlertViewDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    int cancelIndex_ = -1;
    AlertStyle style_ = AlertStyle::Default;
    std::vector<std::shared_ptr<TextField>> fields_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    bool visible_ = false;

public:
    // The part of this class's interface that only the tests use.
    std::string buttonTitleAtIndex(int index) const;
    Button* buttonAtIndex(int index) const;  // after show()

    void setAlertViewStyle(AlertStyle style);
    TextField* textFieldAtIndex(int index) const;
    bool isVisible() const { return visible_; }

    // The rest of this class's interface, which the game does not use.
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::string& message() const { return message_; }
    void setMessage(std::string message);
    AlertViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }

    int addButtonWithTitle(std::string title);  // returns its index
    int numberOfButtons() const { return int(buttonTitles_.size()); }
    int cancelButtonIndex() const { return cancelIndex_; }
    AlertStyle alertViewStyle() const { return style_; }
};

}  // namespace tavix::platform::ui
