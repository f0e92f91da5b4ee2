#pragma once
// The one small form of the room lists, in three modes: creating a room (name and password),
// going to a room by its number (the number in the name field, and a password), and the
// password of a locked room alone. It only collects the texts, limits their length (15
// characters for the name, 6 for the password, counted before each insertion) and calls its
// owner back on OK; the owner reads getName and getPass, sends the request and closes it. The
// typed texts stay between showings. Made once by its screen and kept. Main thread.

#include "platform/ui/TextField.h"
#include "views/DialogView.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::views {
class PlaceHolderTextField;
}

namespace tavix::rooms {

class CreateRoomDialog final : public views::DialogView, public platform::ui::TextFieldDelegate {
public:
    static constexpr std::size_t kNameLimit = 15;
    static constexpr std::size_t kPassLimit = 6;
    static constexpr const char* kDefaultName = "Velkor";
    static constexpr const char* kBar = "i_thanh_ghi.png";
    static constexpr float kNameY = 110;
    static constexpr float kPassY = 160;
    static constexpr float kPassOnlyY = 135;
    static constexpr int kLift = 90;

    CreateRoomDialog();

    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> action);
    void showCreateRoom();  // "ROOM_CREATE": name and password
    void showGoToRoom();    // "ROOM_GOTOROOM": number and password
    void showPassOnly();    // "POPUP_ENTERPASS": the password alone
    void okTouched();       // the owner's action; the dialog stays open

    std::string getName() const;  // the first 15 characters, or the default name when empty
    std::string getPass() const;  // the whole password, "" when none
    void closeDialog() override;  // ends editing first

    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;
    bool shouldChangeCharactersInRange(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;

    views::PlaceHolderTextField* nameField() const { return mIDTxt_.get(); }

private:
    void initOKButton();
    void placeFields(bool withName, float passY);
    void placeField(platform::ui::TextField& field, platform::ui::ImageView& bar, float y);

    std::shared_ptr<platform::ui::ImageView> mIDBG_;
    std::shared_ptr<platform::ui::ImageView> mPassBG_;
    std::shared_ptr<views::PlaceHolderTextField> mIDTxt_;
    std::shared_ptr<views::PlaceHolderTextField> mPassTxt_;
    std::shared_ptr<platform::ui::Button> ok_;
    platform::ui::LifeGuard mTarget_;
    std::function<void()> mOKAction_;

public:
    // The part of this class's interface that only the tests use.
    views::PlaceHolderTextField* passField() const { return mPassTxt_.get(); }
    platform::ui::ImageView* nameBar() const { return mIDBG_.get(); }
    platform::ui::ImageView* passBar() const { return mPassBG_.get(); }
    platform::ui::Button* okButton() const { return ok_.get(); }
};

}  // namespace tavix::rooms
