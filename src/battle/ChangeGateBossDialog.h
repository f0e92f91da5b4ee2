#pragma once
// The story of a boss stage, told over the battlefield when a battle starts in the boss
// channel: the stage's map name as the title, the story's pages (ObjectRegistry's
// storyContentList, which the server's story message fills) one at a time with a next button,
// and on the last page an OK button that closes it. A touch outside its paper does not close
// it. When the battle has loaded it shows a pulsing warning picture and a toast that the game
// has started. It sends nothing; the battle, told when it closes (setOnClose), reports its
// loading then. The battle makes it once and shows it at every start of its scene (page 0 again,
// warning hidden). On the desktop, Return presses the one button that shows (next, or OK on the
// last page) and Escape closes the story from any page. Main thread.
//
// An empty story shows the OK button at once, so the dialog can always be closed; the list
// may change while the dialog is open, and every touch reads it anew, never past its end.

#include "platform/ui/Trackable.h"
#include "views/NPCDialogView.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
class ImageView;
class TextView;
}  // namespace tavix::platform::ui

namespace tavix::battle {

class ChangeGateBossDialog final : public views::NPCDialogView {
public:
    static constexpr platform::Color4B kTextColour{25, 90, 99, 255};
    static constexpr platform::Point kWarningOrigin{35, 65};
    static constexpr float kWarningScale = 1.3f;
    static constexpr double kPulseSeconds = 0.2;
    static constexpr int kStartedToastSeconds = 4;

    ChangeGateBossDialog();

    void addToOpenGLView() override;   // page 0 again, then shown
    void closeDialog() override;       // hidden; the close action runs while its target lives
    void closeDialogByTouch() override {}  // only OK (or Escape) closes it
    bool answerEscape() override;      // Escape: closed, from any page
    // What runs each time the story closes, while `target` lives.
    void setOnClose(const platform::ui::LifeGuard& target, std::function<void()> action);
    void showWarning(bool shown);
    void resetMainText();
    void showButtonWithPage();
    void nextPageTouched();
    void doneTouched();
    // Dresses `button` as the dialog's buttons are, at the layout entry `res` of the dialog, with
    // the title and the action, and adds it.
    void setButton(platform::ui::Button& button, const std::string& text, const char* res, std::function<void()> selector);

private:
    void showSkipButton();
    void showDoneButton();
    void showPage();  // the current page's text, when the story has it

    std::shared_ptr<platform::ui::TextView> mainText_;
    std::shared_ptr<platform::ui::Button> skipBtn_;
    std::shared_ptr<platform::ui::Button> doneBtn_;
    int pageNumber_ = 0;
    std::shared_ptr<platform::ui::ImageView> warningView_;
    platform::ui::LifeGuard closeTarget_;
    std::function<void()> onClose_;

public:
    // The part of this class's interface that only the tests use.
    int pageNumber() const { return pageNumber_; }
    platform::ui::TextView* mainText() const { return mainText_.get(); }
    platform::ui::Button* skipButton() const { return skipBtn_.get(); }  // null until first needed
    platform::ui::Button* doneButton() const { return doneBtn_.get(); }
    platform::ui::ImageView* warningView() const { return warningView_.get(); }
};

}  // namespace tavix::battle
