#include "battle/TutorialDialog.h"

#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

namespace tavix::battle {

using namespace platform;
using namespace platform::ui;

TutorialDialog::TutorialDialog(const LifeGuard& target, Actions actions) : target_(target), actions_(std::move(actions)) {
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

std::shared_ptr<Button> TutorialDialog::button(const char* titleKey, float x, void (TutorialDialog::*handler)()) {
    auto made = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf(titleKey), Rect(x, kButtonTop, kButton.width, kButton.height),
                                [this, handler] { (this->*handler)(); }, *made);
    contentView_->addSubview(made);
    return made;
}

void TutorialDialog::initButtonsInAskTutorial() {
    const float half = kContent.size.width / 2;
    okAskTut_ = button("OK", half + 10, &TutorialDialog::okInAskTutTouched);
    cancelAskTut_ = button("CANCEL", half - 10 - kButton.width, &TutorialDialog::cancelInAskTutTouched);
}

void TutorialDialog::initButtonsInResultTutorial() {
    okResultTut_ = button("OK", (kContent.size.width - kButton.width) / 2, &TutorialDialog::okInResultTutTouched);
}

void TutorialDialog::initButtonsDieInTutorial() {
    okDie_ = button("OK", (kContent.size.width - kButton.width) / 2, &TutorialDialog::okDieInTutTouched);
}

// ---- showing a state

void TutorialDialog::show(State state, const std::string& text) {
    if (!contentView_) initContentView();
    if (state == State::Ask && !okAskTut_) initButtonsInAskTutorial();
    if (state == State::Result && !okResultTut_) initButtonsInResultTutorial();
    if (state == State::Die && !okDie_) initButtonsDieInTutorial();
    for (const auto& [made, shown] : {std::pair{okAskTut_, state == State::Ask}, std::pair{cancelAskTut_, state == State::Ask},
                                      std::pair{okResultTut_, state == State::Result}, std::pair{okDie_, state == State::Die}})
        if (made) made->setHidden(!shown);
    mainText_->setText(text);
    if (!isShow()) addToOpenGLView();
}

// ---- the buttons

void TutorialDialog::okInAskTutTouched() { press(actions_.okAskTut); }
void TutorialDialog::cancelInAskTutTouched() { press(actions_.cancelAskTut); }
void TutorialDialog::okInResultTutTouched() { press(actions_.okResult); }
void TutorialDialog::okDieInTutTouched() { press(actions_.okDie); }

void TutorialDialog::press(const std::function<void()>& action) {
    auto keep = shared_from_this();  // the action may end the tutorial, and its dialog with it
    closeDialog();
    if (action && target_.alive()) action();
}

}  // namespace tavix::battle
