#pragma once
// The two dialogs of an invitation into a room: the invitation itself (its text, OK and CANCEL)
// and, for a room with a password, the password prompt that joins the room: it says that the
// table is locked and that the inviter, who sits there, knows its password. Both sit on a
// shorter paper than the usual dialog frame and set no title. Made once by the invitation
// controller and kept. Main thread.

#include "platform/ui/TextField.h"
#include "views/DialogView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::rooms {

// The paper of both dialogs: the frame's paper less 10 points left and right, 40 at the top and
// 60 at the bottom. The inner touch area stays the frame's.
inline constexpr platform::Rect kInvitePaper{35, 50, 410, 189};

class InviteAlertDialog final : public views::DialogView {
public:
    InviteAlertDialog(const platform::ui::LifeGuard& target, std::function<void()> actionOk);

    void showWithMessage(const std::string& text);  // shown unless it shows already
    void okTouched();                               // the action first, then closed

private:
    void build();

    platform::ui::LifeGuard target_;
    std::function<void()> actionOk_;
    std::shared_ptr<platform::ui::Label> mainText_;
    std::shared_ptr<platform::ui::Button> ok_;
    std::shared_ptr<platform::ui::Button> cancel_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* mainText() const { return mainText_.get(); }
    platform::ui::Button* cancelButton() const { return cancel_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Button* okButton() const { return ok_.get(); }
};

class InviteAlertPassDialog final : public views::DialogView, public platform::ui::TextFieldDelegate {
public:
    static constexpr std::size_t kPassLimit = 6;
    static constexpr int kLift = 30;

    // Shows the prompt for that table with an empty field (a password typed for another room
    // is not offered again), naming the table and the inviter who knows its password.
    void showWithRoomCanJoin(std::int32_t roomCanJoin, std::int32_t boardCanJoin, const std::string& inviter);
    void okTouched();  // nothing while the field is empty; else joins and closes
    void joinBoardWithPass(const std::string& password) const;

    bool shouldChangeCharactersInRange(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;
    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

private:
    void build();

    std::shared_ptr<platform::ui::TextField> passText_;
    std::shared_ptr<platform::ui::ImageView> passTextBG_;
    std::shared_ptr<platform::ui::Label> caption_;
    std::shared_ptr<platform::ui::Button> ok_;
    std::shared_ptr<platform::ui::Button> cancel_;
    std::int32_t roomCanJoin_ = 0;
    std::int32_t boardCanJoin_ = 0;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::TextField* passText() const { return passText_.get(); }
    std::int32_t boardCanJoin() const { return boardCanJoin_; }
    platform::ui::Label* caption() const { return caption_.get(); }  // the words above the field

    // The rest of this class's interface, which the game does not use.
    platform::ui::Button* okButton() const { return ok_.get(); }
    platform::ui::Button* cancelButton() const { return cancel_.get(); }
    std::int32_t roomCanJoin() const { return roomCanJoin_; }
};

}  // namespace tavix::rooms
