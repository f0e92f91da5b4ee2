#pragma once
// The owner's room settings: rename the table, set or clear its password, switch it between 2
// and 4 seats. Made by the waiting room on the owner's first opening with the table's name,
// password and seat count of that moment, then hidden and shown again with what its fields last
// held. The name field holds at most 15 characters, the password 6: a change is judged on the
// text it would leave, so a change that would make either longer is refused whole, however many
// characters it brings at once (an input method's word, a paste over a selection); deleting
// always works.
//
// Rename sends the typed name when it differs from the table's; the password button sends the
// typed password ("" removes it) unless it is the table's own, unchanged. Either closes the
// dialog. The table's name and password change only with the server's positive answers (the
// handlers store them), so a refusal leaves no wrong password behind. A seat button disables
// both seat buttons until the server answers; any answer, a refusal or an error included,
// enables them again, and an accepted one shows the other button with a toast. Main thread.

#include "platform/ui/TextField.h"
#include "views/DialogView.h"

#include <memory>
#include <string>

namespace tavix::rooms {

class RoomSettingView final : public views::DialogView, public platform::ui::TextFieldDelegate {
public:
    static constexpr std::size_t kNameLimit = 15;
    static constexpr std::size_t kPassLimit = 6;
    static constexpr const char* kFieldBackground = "i_khung_text.png";
    static constexpr platform::Point kNameFieldAt{99, 102};
    static constexpr platform::Point kPassFieldAt{99, 137};
    static constexpr platform::Point kRenameAt{311, 103};
    static constexpr platform::Point kPassButtonAt{311, 138};
    static constexpr platform::Point kSeatsAt{141, 181};
    static constexpr platform::Point kStateAt{231, 181};
    static constexpr int kNameLift = 30;
    static constexpr int kPassLift = 80;
    static constexpr int kToastSeconds = 4;

    RoomSettingView(const std::string& name, const std::string& pass, int slot);

    void changeName();
    void changePass();
    void twoSlotTouch();   // asks for 4 seats
    void fourSlotTouch();  // asks for 2 seats
    void onSetMaxRoomPlayer(int result);  // 1 accepted
    void onErrorMessage();                // a refusal came as the server's error
    void closeDialog() override;          // ends editing first

    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;
    bool shouldChangeCharactersInRange(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;

private:
    void initAllButtonWithSlot(int slot);
    void initAllTextFieldWithName(const std::string& name, const std::string& pass);
    void seatButtonsEnabled(bool enabled);
    void requestSeats(platform::ui::Button* pressed, int seats);

    std::shared_ptr<platform::ui::TextField> nameTextField_, passTextField_;
    std::shared_ptr<platform::ui::ImageView> nameTxtBG_, passTxtBG_;
    std::shared_ptr<platform::ui::Button> rename_, password_;
    std::shared_ptr<platform::ui::Button> twoSlotBtn_, fourSlotBtn_;
    platform::ui::Button* nowButton_ = nullptr;  // the seat button pressed last

public:
    // The part of this class's interface that only the tests use.
    platform::ui::TextField* nameTextField() const { return nameTextField_.get(); }
    platform::ui::TextField* passTextField() const { return passTextField_.get(); }
    platform::ui::Button* twoSlotButton() const { return twoSlotBtn_.get(); }
    platform::ui::Button* fourSlotButton() const { return fourSlotBtn_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Button* renameButton() const { return rename_.get(); }
    platform::ui::Button* passButton() const { return password_.get(); }
};

}  // namespace tavix::rooms
