/*
 * Drives one dialog through three states that share a message label and a content area. The three
 * public show methods all go through show(), which builds what is still absent, sets which buttons
 * are visible, writes the text and puts the dialog up if it is not up yet. A tap goes from the
 * button to its handler and on to press(), which closes the dialog and then runs the action given
 * at construction.
 */
#include "battle/TutorialDialog.h"

#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::battle {

using namespace platform;
using namespace platform::ui;

// All four actions have the same type, so swapped arguments would still compile: the cancel action
// comes second here, though its member is declared last.
TutorialDialog::TutorialDialog(const LifeGuard& target, std::function<void()> okActionAskTut,
                               std::function<void()> cancelActionAskTut, std::function<void()> okActionResult,
                               std::function<void()> okActionDie)
    : target_(target), okActionAskTut_(std::move(okActionAskTut)), okActionResult_(std::move(okActionResult)),
      okActionDie_(std::move(okActionDie)), cancelActionAskTut_(std::move(cancelActionAskTut)) {
    setNPC(GameResources::getImageNameOf("UPGRADE_NPC_TUTORIAL").value_or(""));
    setTitle(GameResources::textOf("TUTORIAL_TITLE"));
}

void TutorialDialog::showAskGotoTutorial() { show(State::Ask, GameResources::textOf("ASK_GOTO_TUTORIAL")); }
void TutorialDialog::showDieInTutorial() { show(State::Die, GameResources::textOf("ERROR_TUTORIAL")); }
void TutorialDialog::showResultTutorial(const std::string& text) { show(State::Result, text); }

// ---- the parts, each made on first use

void TutorialDialog::initContentView() {
    contentView_ = make<View>(kContent);
    contentView_->setBackgroundColor(views::kClear);
    addSubview(contentView_);
    initMainText();
}

void TutorialDialog::initMainText() {
    mainText_ = views::gameLabel({0, 0, kContent.size.width, kContent.size.height - 40}, "", 13, {0, 0, 0, 255});
    mainText_->setNumberOfLines(0);
    mainText_->setLineBreakMode(LineBreak::WordWrap);
    contentView_->addSubview(mainText_);
}

// The callback holds a plain this because the dialog owns the button; a shared pointer would keep
// both alive. contentView_ must exist before the call.
std::shared_ptr<Button> TutorialDialog::button(const char* titleKey, float x, void (TutorialDialog::*handler)()) {
    auto made = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf(titleKey), Rect(x, kButtonTop, kButton.width, kButton.height),
                                [this, handler] { (this->*handler)(); }, *made);
    contentView_->addSubview(made);
    return made;
}

void TutorialDialog::initButtonsInAskTutorial() {
    // With a content width of 240, half is 120: OK spans 130 to 230 and Cancel 10 to 110, leaving
    // 20 between them.
    const float half = kContent.size.width / 2;
    okAskTutButton_ = button("OK", half + 10, &TutorialDialog::okInAskTutTouched);
    cancelAskTutButton_ = button("CANCEL", half - 10 - kButton.width, &TutorialDialog::cancelInAskTutTouched);
    cancelAskTutButton_->setCancelControl(true);  // Escape: no lessons
}

void TutorialDialog::initButtonsInResultTutorial() {
    // (240 - 100) / 2 puts the button at 70. The Die state's OK has the same place, which works
    // because show() reveals the buttons of one state at a time.
    okResultTutButton_ = button("OK", (kContent.size.width - kButton.width) / 2, &TutorialDialog::okInResultTutTouched);
    okResultTutButton_->setCancelControl(true);  // a notice's one button: Escape's and Return's
}

void TutorialDialog::initButtonsDieInTutorial() {
    okDieButton_ = button("OK", (kContent.size.width - kButton.width) / 2, &TutorialDialog::okDieInTutTouched);
    okDieButton_->setCancelControl(true);  // a notice's one button: Escape's and Return's
}

// ---- showing a state

void TutorialDialog::show(State state, const std::string& text) {
    // The content view comes first: the button makers add to it, and the text below needs the
    // label made with it.
    if (!contentView_) initContentView();
    if (state == State::Ask && !okAskTutButton_) initButtonsInAskTutorial();
    if (state == State::Result && !okResultTutButton_) initButtonsInResultTutorial();
    if (state == State::Die && !okDieButton_) initButtonsDieInTutorial();
    // Buttons of states not shown so far are still null and are skipped; the others are hidden,
    // not removed, so a later show reuses them.
    for (const auto& [made, shown] : {std::pair{okAskTutButton_, state == State::Ask}, std::pair{cancelAskTutButton_, state == State::Ask},
                                      std::pair{okResultTutButton_, state == State::Result}, std::pair{okDieButton_, state == State::Die}})
        if (made) made->setHidden(!shown);
    mainText_->setText(text);
    // When the dialog is already up, only its text and buttons change; it is not added a second
    // time.
    if (!isShow()) addToOpenGLView();
}

// ---- the buttons

void TutorialDialog::okInAskTutTouched() { press(okActionAskTut_); }
void TutorialDialog::cancelInAskTutTouched() { press(cancelActionAskTut_); }
void TutorialDialog::okInResultTutTouched() { press(okActionResult_); }
void TutorialDialog::okDieInTutTouched() { press(okActionDie_); }

void TutorialDialog::press(const std::function<void()>& action) {
    auto keep = shared_from_this();  // the action may end the tutorial, and its dialog with it
    closeDialog();
    // The target is checked after closing, right before the call, because the action works on it.
    // An empty action just closes the dialog.
    if (action && target_.alive()) action();
}

}  // namespace tavix::battle
