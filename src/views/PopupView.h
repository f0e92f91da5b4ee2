#pragma once
// A dialog the player answers with its OK button, on the NPC dialog frame. Two of its variants:
//   - message or prompt (withTextField): a title, a message, and optionally the room-number and
//     password fields (the password field hides what is typed);
//   - notification with portrait (withNPCImageResource): a character speaks the message.
// Both share the OK button, the outside-touch rule (a touch outside "POPUP_TOUCH_RECT" takes
// the pop-up away without its action), the slides above the keyboard and the fields' length
// limits. Owners add a pop-up straight to the game view and take it away with
// removeFromSuperview; its action does that. Main thread.

#include "platform/ui/TextField.h"
#include "views/NPCDialogView.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tavix::views {

class PopupView : public NPCDialogView, public platform::ui::TextFieldDelegate {
public:
    static constexpr std::size_t kPassLimit = 6;    // characters the password field takes
    static constexpr std::size_t kRoomLimit = 15;   // characters the room field takes
    static constexpr int kRoomLift = 100;           // the pop-up's lift while a field is edited
    static constexpr int kPassLift = 140;
    static constexpr const char* kOkImage = "i_button_doi_mat_khau.png";
    static constexpr const char* kOkPressedImage = "i_button_click.png";

    // The message or prompt variant; with `hasTextField` also the two fields.
    static std::shared_ptr<PopupView> withTextField(bool hasTextField);
    // The notification variant, spoken by the character of the layout key's picture.
    static std::shared_ptr<PopupView> withNPCImageResource(std::string_view layoutKey);

    PopupView();  // the frame only; the variants build on it

    using NPCDialogView::setTitle;
    // Sets up the message or prompt: the message shows only when both fields are hidden; the
    // fields are emptied and get their placeholders; OK slides the pop-up back, then runs
    // `action` while `target` lives (in place of the earlier pair).
    void setTitle(const std::string& title, const std::string& text, bool hideRoomID, bool hideRoomPass,
                  const platform::ui::LifeGuard& target, std::function<void()> action);
    // Sets up the notification: OK runs `action` with the button, in place of the earlier one.
    void setTitle(const std::string& title, const std::string& text, const platform::ui::LifeGuard& target,
                  std::function<void(platform::ui::Button&)> action);

    void initButtonOKWithFrame(const platform::Rect& frame);
    void okTouched();
    void setRoomNameText(const std::string& placeholder);
    void setRoomPassText(const std::string& placeholder);
    std::string getName() const;  // the room field's text; empty without fields
    std::string getPass() const;  // the password field's text; empty without fields

    void comeBackAnimation() override;  // ends editing, then slides back
    void touchesBegan(const platform::ui::ViewTouch& touch) override;

    // The fields' delegate.
    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;
    bool shouldChangeCharactersInRange(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;

    platform::ui::Button* okButton() const { return btnOK_.get(); }
    platform::ui::Label* textLabel() const { return lblText_.get(); }
    platform::ui::TextField* roomField() const { return txtRoom_.get(); }
    platform::ui::TextField* passField() const { return txtPass_.get(); }

private:
    void buildMessage(bool hasTextField);
    void buildNotification(std::string_view layoutKey);
    std::shared_ptr<platform::ui::TextField> field(const platform::Rect& frame, bool secure);

    std::shared_ptr<platform::ui::Button> btnOK_;
    std::shared_ptr<platform::ui::TextField> txtRoom_;
    std::shared_ptr<platform::ui::TextField> txtPass_;
    std::shared_ptr<platform::ui::Label> lblText_;
    platform::ui::LifeGuard oldTarget_;
    std::function<void()> oldAction_;
};

}  // namespace tavix::views
