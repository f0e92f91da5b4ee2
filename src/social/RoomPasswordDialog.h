#pragma once
// The password of a friend's table, asked on the dialog frame: a title, a field that hides what
// is typed (Done ends it, a clear button empties it), CANCEL and OK. OK, or Done in the field,
// hands the typed password (an empty one too) to the owner; CANCEL or a touch outside sends
// nothing. The field is emptied whenever the dialog goes. Main thread.

#include "platform/ui/TextField.h"
#include "views/DialogView.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
}

namespace tavix::social {

class RoomPasswordDialog : public views::DialogView, public platform::ui::TextFieldDelegate {
public:
    static constexpr platform::Rect kFieldFrame{112, 135, 255, 23};
    static constexpr platform::Rect kCancelFrame{130, 200, 100, 32};
    static constexpr platform::Rect kOkFrame{250, 200, 100, 32};

    using Join = std::function<void(const std::string& password)>;
    explicit RoomPasswordDialog(Join join);

    void show();       // emptied field, on top of the game view
    void okTouched();  // the typed password to the owner, then away
    void cancelTouched();
    void closeDialog() override;

    bool textFieldShouldReturn(platform::ui::TextField& field) override;  // Done: doneInputPass
    void doneInputPass(platform::ui::TextField& field);                    // Return in the field: as OK

private:
    Join join_;
    std::shared_ptr<platform::ui::TextField> field_;
    std::shared_ptr<platform::ui::Button> ok_, cancel_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::TextField* field() const { return field_.get(); }
    platform::ui::Button* okButton() const { return ok_.get(); }
    platform::ui::Button* cancelButton() const { return cancel_.get(); }
};

}  // namespace tavix::social
