#pragma once
// What a room list does with an invitation into a room: it drops it while one of its dialogs shows,
// while the player has turned invitations off, and when it is for another channel; otherwise it
// asks the player (the inviter's name, the table and the room's level) and, on OK, joins at once or
// first asks for the table's password (saying that the inviter knows it). Owned by its room list
// screen, whose views keep the dialogs; when the controller goes they leave the game view. Main
// thread.

#include <cstdint>
#include <memory>
#include <string>

namespace tavix {
class ScreenLayer;
}

namespace tavix::rooms {

class InviteAlertDialog;
class InviteAlertPassDialog;

class InviteJoinRoomController {
public:
    explicit InviteJoinRoomController(ScreenLayer& owner);
    ~InviteJoinRoomController();
    InviteJoinRoomController(const InviteJoinRoomController&) = delete;
    InviteJoinRoomController& operator=(const InviteJoinRoomController&) = delete;

    void showInvitePlayer(const std::string& playerName, std::int32_t roomId, std::int32_t boardId,
                          const std::string& roomName, std::int32_t roomLevel, std::int32_t type);
    void acceptInvite();
    void showAlertViewWithTextField();

private:
    ScreenLayer& owner_;
    std::int32_t roomCanJoin_ = 0;
    std::int32_t boardCanJoin_ = 0;
    std::int32_t type_ = 0;  // 1: the table has a password
    std::string inviter_;
    std::shared_ptr<InviteAlertDialog> showInvite_;
    std::shared_ptr<InviteAlertPassDialog> showPassInvite_;

public:
    // The part of this class's interface that only the tests use.
    InviteAlertDialog* showInvite() const { return showInvite_.get(); }           // null until the first invitation
    InviteAlertPassDialog* showPassInvite() const { return showPassInvite_.get(); }  // null until first needed
};

}  // namespace tavix::rooms
