#pragma once
// The question before the player leaves a running battle: "LEAVEGAME_CONFIRM", Cancel and OK,
// on a smaller paper of the dialog frame. OK hands the decision to the HUD's leave target (the
// battle queues the leave behind the replay under way) and closes; Cancel or a touch outside
// only closes it and the battle goes on. The HUD makes it on the first use of its back button
// and shows it again on each later use. Main thread.

#include "views/DialogView.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::battle {

class LeaveGameDialog final : public views::DialogView {
public:
    static constexpr platform::Rect kText{50, 100, 380, 60};
    static constexpr platform::Rect kPanel{40, 80, 400, 140};
    static constexpr platform::Point kCancelAt{110, 170};
    static constexpr platform::Point kOkAt{250, 170};

    // initWithTarget:actionOk: the whole dialog, built at once; `actionOk` runs while `targetOk` lives.
    LeaveGameDialog(const platform::ui::LifeGuard& targetOk, std::function<void()> actionOk);

    void initButtons();  // Cancel (closes) and OK (okTouched)
    // Dresses one button as the dialog's buttons are (both pictures, the title in "Windsor" 13
    // gold), with its top-left corner at `position` and half its picture's size; touch up inside
    // runs `action`; the button joins the dialog.
    void setButton(platform::ui::Button& button, platform::Point position, const std::string& text,
                   std::function<void()> action);
    void okTouched();  // the target's action, then the dialog closes

private:
    platform::ui::LifeGuard targetOk_;
    std::function<void()> actionOk_;
    std::shared_ptr<platform::ui::Label> mainText_;
    std::shared_ptr<platform::ui::Button> cancel_, ok_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* mainText() const { return mainText_.get(); }
    platform::ui::Button* cancelButton() const { return cancel_.get(); }
    platform::ui::Button* okButton() const { return ok_.get(); }
};

}  // namespace tavix::battle
