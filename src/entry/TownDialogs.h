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

class AskFleaMarketDialog final : public views::NPCWithTextDialog {
public:
    AskFleaMarketDialog();
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> actionOK);
    void addToOpenGLView() override;  // the question, then shown
    void touchOK();                   // the stored action, then closed

private:
    platform::ui::LifeGuard target_;
    std::function<void()> actionOK_;
};

}  // namespace tavix::entry
