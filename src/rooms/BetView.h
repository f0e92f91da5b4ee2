#pragma once
// The owner's bet dialog of a normal table: a speaking character at the left, a message (the
// explanation, or why the bet cannot be placed), a gold field and a stone field of which only
// one holds a number at a time, and OK. It only collects the amount: the room reads the fields
// on OK, checks the amount, sends it and closes the dialog, or puts the refusal's line into it
// (error mode: the message alone). Opening checks the owner's level and fills the field of the
// table's currency with its bet.
//
// While a field is edited the dialog stands 130 points higher, above the keyboard; a touch on
// it then only lowers it, otherwise a touch closes it. Made once by its room and shown again for
// each bet. Main thread.

#include "platform/ui/TextField.h"
#include "views/NPCDialogView.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::rooms {

class BetView final : public views::NPCDialogView, public platform::ui::TextFieldDelegate {
public:
    static constexpr const char* kNpcKey = "NPC_BET_MONEY";
    static constexpr const char* kGoldField = "i_khung_nhap_vang.png";
    static constexpr const char* kStoneField = "i_khung_nhap_da.png";
    static constexpr platform::Rect kMessage{190, 65, 245, 120};
    static constexpr platform::Point kGoldFieldAt{267, 182};
    static constexpr platform::Point kStoneFieldAt{267, 222};
    static constexpr platform::Rect kGoldInput{288, 188, 130, 30};
    static constexpr platform::Rect kStoneInput{288, 228, 130, 30};
    static constexpr platform::Rect kOr{190, 208, 77, 21};  // in the captions' column, between them
    static constexpr platform::Rect kOk{290, 258, 84, 25};
    static constexpr float kFieldScale = 0.8f;  // of the picture's pixels
    static constexpr int kKeyboardLift = 130;
    static constexpr int kGoldTag = 0;
    static constexpr int kStoneTag = 1;

    BetView(const platform::ui::LifeGuard& target, std::function<void()> ok);  // setTarget, then built
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> actionOk);  // OK's action

    void checkLevelSetBet();   // on each opening: the level, then the explanation and the fields
    void updateFieldInput();   // the table's bet into the field of its currency
    void setMessage(const std::string& text, bool isError);
    void quitDialog();         // lowered and closed, after a bet was sent
    void closeDialog() override;
    void keyboardWillHideHandler() override;
    void touchesBegan(const platform::ui::ViewTouch& touch) override;

    void textFieldDidBeginEditing(platform::ui::TextField& field) override;  // txtEditBegin
    // Editing either field begins: the dialog rises above the keyboard and the other field empties.
    void txtEditBegin(platform::ui::TextField& field);
    // Return in either field is OK: the one field that holds a number is the form's last.
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

    platform::ui::TextField* goldInput() const { return goldInput_.get(); }
    platform::ui::TextField* stoneInput() const { return stoneInput_.get(); }

private:
    std::shared_ptr<platform::ui::TextField> amountField(const platform::Rect& frame, int tag);
    void lower();  // the fields give up the keyboard and the dialog comes back down

    platform::ui::LifeGuard targetOK_;
    std::function<void()> actionOK_;
    std::shared_ptr<platform::ui::TextField> goldInput_, stoneInput_;
    std::shared_ptr<platform::ui::Label> lbMessage_, goldTitle_, stoneTitle_, orTitle_;
    std::shared_ptr<platform::ui::ImageView> goldBG_, stoneBG_;
    std::shared_ptr<platform::ui::Button> okButton_;
    bool showKeyboard_ = false;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* message() const { return lbMessage_.get(); }
    platform::ui::Button* okButton() const { return okButton_.get(); }
    bool showKeyboard() const { return showKeyboard_; }

    // The rest of this class's interface, which the game does not use.
    void setGoldInput(std::shared_ptr<platform::ui::TextField> field);
    void setStoneInput(std::shared_ptr<platform::ui::TextField> field);
    void setShowKeyboard(bool shown);
};

}  // namespace tavix::rooms
