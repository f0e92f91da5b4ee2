#pragma once
// Two questions the town asks before it lets the player through:
//   BountyHuntingDialog  the boss gate's keeper: below the boss level it only explains; above
//                        it, "show your passport" sends the passport check when the player owns
//                        one, and otherwise says so with an OK that leads to the shop.
//   AskFleaMarketDialog  the flea market's trader asks whether to go in; OK does.
// Both are NPC dialogs made once by the main menu and shown again and again. Main thread.

#include "views/NPCDialogView.h"

#include <functional>
#include <memory>

namespace tavix::entry {

class BountyHuntingDialog final : public views::NPCWithTextDialog {
public:
    static constexpr std::int32_t kPassportItem = 223;

    BountyHuntingDialog();
    void addToOpenGLView() override;  // resetDialog, then shown
    void resetDialog();               // the text and buttons for the player's level
    void checkPassport();
    void showDoNotHavePassport();
    void notHavePassportTouched();    // moveToMarketScreen
    void moveToMarketScreen();        // the shop on the magic-stone tab

    platform::ui::Button* showPassportButton() const { return showPassport_.get(); }
    platform::ui::Button* laterButton() const { return later_.get(); }

private:
    std::shared_ptr<platform::ui::Button> showPassport_;
    std::shared_ptr<platform::ui::Button> later_;
};

// The flea market's keeper asks whether the player goes in: the question beside her and one OK
// button under it.
class AskFleaMarketDialog final : public views::NPCDialogView {
public:
    static constexpr platform::Rect kTextFrame{210, 70, 230, 160};
    static constexpr float kFontSize = 13;

    AskFleaMarketDialog();  // the keeper, the text label and the OK button
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> actionOK);
    void addToOpenGLView() override;  // the question, then shown
    void touchOK();                   // the stored action, then closed
    // Styles `button` as the dialog's OK: its two pictures, `text` at 13 points in gold, half its
    // picture's size, directly below the text label and centred on it; `selector` runs on a
    // touch up inside.
    void setButton(platform::ui::Button& button, const std::string& text, std::function<void()> selector);

    platform::ui::Label* mainText() const { return mainText_.get(); }
    platform::ui::Button* okButton() const { return ok_.get(); }

private:
    std::shared_ptr<platform::ui::Button> ok_;
    std::shared_ptr<platform::ui::Label> mainText_;
    platform::ui::LifeGuard targetOK_;
    std::function<void()> actionOK_;
};

}  // namespace tavix::entry
