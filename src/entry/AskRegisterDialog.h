#pragma once
// The prompt after a refused login: the login failed, would the player like to sign up? On the
// dialog frame, with the title plate. Its sign-up button performs the owner's action (the form
// switches to the sign-up tab) and closes it; cancel, or a touch outside its inner area, only
// closes it. Main thread.

#include "views/DialogView.h"

#include <functional>
#include <memory>

namespace tavix::entry {

class AskRegisterDialog final : public views::DialogView {
public:
    AskRegisterDialog();
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> actionOk);
    void okTouched();
    // The dialog button at `pos`, half its picture's size, added to the prompt.
    using views::DialogView::setButtonPropertiesWithText;
    void setButtonPropertiesWithText(const std::string& title, platform::Point pos, std::function<void()> action,
                                     platform::ui::Button& button);

private:
    void initText();
    void initButton();

    platform::ui::LifeGuard targetOk_;
    std::function<void()> actionOk_;
    std::shared_ptr<platform::ui::Label> message_;
    std::shared_ptr<platform::ui::Button> ok_;
    std::shared_ptr<platform::ui::Button> cancel_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Button* signUpButton() const { return ok_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Label* message() const { return message_.get(); }
    platform::ui::Button* cancelButton() const { return cancel_.get(); }
};

}  // namespace tavix::entry
