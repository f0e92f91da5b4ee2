#pragma once
// The activation offer after an accepted sign-up, for a phone on a Vietnamese network: the
// account may be tied to the phone number by a premium text message. On the dialog frame,
// without a title, with a fixed text; its buttons skip (the login follows) or activate (the
// text message is offered in the composer). A touch outside does not close it. The target
// (the login form) is not owned: a button of a prompt whose form has gone only closes it.
// Main thread.

#include "views/DialogView.h"

#include <functional>
#include <memory>

namespace tavix::entry {

class AskActiveDialog final : public views::DialogView {
public:
    static constexpr const char* kText =
        "Bạn đã đăng ký thành công. Bạn có chọn kích hoạt tài khoản ngay để đảm bảo tài khoản thuộc về số điện "
        "thoại đang sử dụng để tránh tranh chấp sau này. Nếu không kích hoạt bạn vẫn có thể chơi bình thường. Phí "
        "tin nhắn kích hoạt là 500 VNĐ.";

    AskActiveDialog();
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> actionOk,
                   std::function<void()> actionClose);
    void okTouched();             // activate, then close
    void closeDialog() override;  // skip, then close
    void touchesBegan(const platform::ui::ViewTouch& touch) override {}  // a touch outside does not close it

private:
    void initText();
    void initButton();
    void close();  // as every dialog closes

    platform::ui::LifeGuard targetOk_;
    std::function<void()> actionOk_;
    std::function<void()> actionClose_;
    std::shared_ptr<platform::ui::Label> message_;
    std::shared_ptr<platform::ui::Button> skip_;
    std::shared_ptr<platform::ui::Button> activate_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Button* skipButton() const { return skip_.get(); }
    platform::ui::Button* activateButton() const { return activate_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Label* message() const { return message_.get(); }
};

}  // namespace tavix::entry
