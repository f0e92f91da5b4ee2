#pragma once
// A short yes-or-no question on the dialog frame, on a smaller paper: the question, Cancel and
// OK. OK runs the owner's action (while the owner lives) and closes; Cancel, or a touch outside
// the dialog, only closes. Made once by its owner, shown again for each question. The waiting
// room's kick asks this way. Main thread.

#include "views/DialogView.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::views {

class ConfirmDialog : public DialogView {
public:
    static constexpr platform::Rect kText{50, 100, 380, 60};
    static constexpr platform::Rect kPanel{40, 80, 400, 140};
    static constexpr platform::Point kCancelAt{110, 170};
    static constexpr platform::Point kOkAt{250, 170};

    ConfirmDialog(const platform::ui::LifeGuard& target, std::function<void()> okAction);

    // The question (the frame is built on first use), then the dialog shows unless it shows already.
    void showWithText(const std::string& text);
    void okTouched();

private:
    void build();

    platform::ui::LifeGuard target_;
    std::function<void()> actionOk_;
    std::shared_ptr<platform::ui::Label> mainText_;
    std::shared_ptr<platform::ui::Button> cancel_, ok_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* mainText() const { return mainText_.get(); }
    platform::ui::Button* cancelButton() const { return cancel_.get(); }
    platform::ui::Button* okButton() const { return ok_.get(); }
};

}  // namespace tavix::views
