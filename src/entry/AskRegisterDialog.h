#pragma once
// The prompt after a refused login: the login failed, would the player like to sign up? Its
// sign-up button performs the owner's action (the form switches to the sign-up tab) and closes
// it; cancel, or a touch outside its inner area, only closes it. A full-screen dialog frame:
// a half-dark backdrop, the paper, a title plate. Main thread.

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace tavix::platform::ui {
class Button;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::entry {

class AskRegisterDialog final : public platform::ui::View {
public:
    static constexpr platform::Rect kTouchArea{60, 50, 369, 240};

    AskRegisterDialog();
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> actionOk);
    void addToOpenGLView(platform::ui::View* host = nullptr);  // host: the game view when none
    void okTouched();
    void closeDialog();
    bool isShown() const { return shown_; }

    platform::ui::Label* message() const { return message_.get(); }
    platform::ui::Button* signUpButton() const { return ok_.get(); }
    platform::ui::Button* cancelButton() const { return cancel_.get(); }

    void touchesBegan(const platform::ui::ViewTouch& touch) override;

private:
    std::shared_ptr<platform::ui::Button> button(const std::string& title, platform::Point origin, void (AskRegisterDialog::*action)());

    platform::ui::LifeGuard target_;
    std::function<void()> actionOk_;
    std::shared_ptr<platform::ui::Label> message_;
    std::shared_ptr<platform::ui::Button> ok_;
    std::shared_ptr<platform::ui::Button> cancel_;
    bool shown_ = false;
};

}  // namespace tavix::entry
