#pragma once
// Two questions the town asks before it lets the player through:
//   BountyHuntingDialog  the boss gate's keeper: below the boss level it only explains; above
//                        it, "show your passport" sends the passport check when the player owns
//                        one, and otherwise says so with an OK that leads to the shop.
//   AskFleaMarketDialog  the flea market's trader asks whether to go in; OK does.
// Both are NPC dialogs made once by the main menu and shown again and again; the boss gate's
// text and buttons stand where its layout entries ("INFO_ITEM" / "BOUNTY") put them. Main thread.

#include "views/NPCDialogView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavix::entry {

class BountyHuntingDialog final : public views::NPCDialogView {
public:
    static constexpr std::int32_t kPassportItem = 223;
    static constexpr float kOkX = 250;  // the no-passport OK's x; its y and size are the measures below

    BountyHuntingDialog();
    void addToOpenGLView() override;  // resetDialog, then shown
    void resetDialog();               // the text and buttons for the player's level
    void checkPassport();
    void showDoNotHavePassport();
    void notHavePassportTouched();    // the shop will open on magic stones
    void moveToMarketScreen();        // to the shop
    // Dresses `button` as the dialog's buttons are, at the layout entry `res` of the dialog, with
    // the title and the action, and adds it.
    void setButton(platform::ui::Button& button, const char* res, const std::string& text, std::function<void()> selector);

private:
    std::shared_ptr<platform::ui::Label> mainText_;
    std::shared_ptr<platform::ui::Button> showPassport_;
    std::shared_ptr<platform::ui::Button> goLater_;
    std::shared_ptr<platform::ui::Button> notHavePassPortOK_;
    float heightBtn_ = 0;
    float widthBtn_ = 0;
    float yPosBtn_ = 0;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* mainText() const { return mainText_.get(); }
    platform::ui::Button* showPassportButton() const { return showPassport_.get(); }
    platform::ui::Button* laterButton() const { return goLater_.get(); }
    platform::ui::Button* notHavePassPortOK() const { return notHavePassPortOK_.get(); }  // made on first use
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

private:
    std::shared_ptr<platform::ui::Button> ok_;
    std::shared_ptr<platform::ui::Label> mainText_;
    platform::ui::LifeGuard targetOK_;
    std::function<void()> actionOK_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* mainText() const { return mainText_.get(); }
    platform::ui::Button* okButton() const { return ok_.get(); }
};

}  // namespace tavix::entry
