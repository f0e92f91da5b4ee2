#pragma once
// The one dialog of the offline tutorial, with the tutorial's guide at the left and its title:
// it asks whether the player wants the lessons (OK and Cancel), tells that a character fell off
// the map (OK starts the lessons again), and shows the closing text (OK leaves for the room
// list). The tutorial makes it once and hands it one action per button; the dialog only shows
// texts and forwards the taps, then closes. A touch outside never closes it. On the desktop,
// Escape answers the question with Cancel and presses a notice's OK, which Return presses too.
// Main thread.

#include "views/NPCDialogView.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
class Label;
class View;
}  // namespace tavix::platform::ui

namespace tavix::battle {

class TutorialDialog final : public views::NPCDialogView {
public:
    static constexpr platform::Rect kContent{190, 60, 240, 210};
    static constexpr platform::Size kButton{100, 30};
    static constexpr float kButtonTop = 160;

    // initWithTarget:okActionAskTut:cancelActionAskTut:okActionResult:okActionDie: the actions
    // of the four buttons, run while `target` lives.
    TutorialDialog(const platform::ui::LifeGuard& target, std::function<void()> okActionAskTut,
                   std::function<void()> cancelActionAskTut, std::function<void()> okActionResult,
                   std::function<void()> okActionDie);

    void showAskGotoTutorial();                       // "ASK_GOTO_TUTORIAL": OK and Cancel
    void showDieInTutorial();                         // "ERROR_TUTORIAL": OK
    void showResultTutorial(const std::string& text); // the closing text: OK
    void closeDialogByTouch() override {}             // only a button answers it

    // The buttons: each runs its action on the target after the dialog closes.
    void okInAskTutTouched();
    void cancelInAskTutTouched();
    void okInResultTutTouched();
    void okDieInTutTouched();

private:
    enum class State { Ask, Die, Result };
    void show(State state, const std::string& text);
    // The parts, made on first use.
    void initContentView();              // the text and button area, with the message in it
    void initMainText();
    void initButtonsInAskTutorial();     // OK and Cancel
    void initButtonsInResultTutorial();  // OK
    void initButtonsDieInTutorial();     // OK
    // A button of the content area titled by the text of `titleKey`, at `x` on the buttons' line.
    std::shared_ptr<platform::ui::Button> button(const char* titleKey, float x, void (TutorialDialog::*handler)());
    void press(const std::function<void()>& action);

    std::shared_ptr<platform::ui::View> contentView_;
    std::shared_ptr<platform::ui::Label> mainText_;
    std::shared_ptr<platform::ui::Button> okAskTutButton_, cancelAskTutButton_, okResultTutButton_, okDieButton_;
    platform::ui::LifeGuard target_;
    std::function<void()> okActionAskTut_, okActionResult_, okActionDie_, cancelActionAskTut_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* mainText() const { return mainText_.get(); }
    platform::ui::Button* okAskButton() const { return okAskTutButton_.get(); }
    platform::ui::Button* cancelAskButton() const { return cancelAskTutButton_.get(); }
    platform::ui::Button* okResultButton() const { return okResultTutButton_.get(); }
    platform::ui::Button* okDieButton() const { return okDieButton_.get(); }
};

}  // namespace tavix::battle
