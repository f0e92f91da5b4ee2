/*
 * Turns an incoming invitation into a question to the player and, on OK, into a join request.
 * showInvitePlayer checks the invitation, stores its room, table, type and inviter, and shows the
 * dialog; acceptInvite then reads those fields, since the dialog's action carries no arguments.
 * The two dialogs are made on first need and used again.
 */
#include "rooms/InviteJoinRoomController.h"

#include "core/GameController.h"
#include "core/ScreenLayer.h"
#include "net/GlobalService.h"
#include "rooms/InviteDialogs.h"
#include "views/TextFormat.h"

namespace tavix::rooms {

InviteJoinRoomController::InviteJoinRoomController(ScreenLayer& owner) : owner_(owner) {}

InviteJoinRoomController::~InviteJoinRoomController() {
    // The invitation's action holds a plain pointer to this controller while its guard watches the
    // screen, so a dialog left showing could call into a destroyed controller.
    if (showInvite_) showInvite_->removeFromSuperview();
    if (showPassInvite_) showPassInvite_->removeFromSuperview();
}

void InviteJoinRoomController::showInvitePlayer(const std::string& playerName, std::int32_t roomId,
                                                std::int32_t boardId, const std::string&, std::int32_t roomLevel,
                                                std::int32_t type) {
    // These checks come before the fields change: while the invitation to table 3 shows, one to
    // table 7 is dropped and OK still goes to 3.
    if (showPassInvite_ && showPassInvite_->isShow()) return;
    if (showInvite_ && showInvite_->isShow()) return;
    if (!GameController::getAcceptInvitation()) return;
    if (roomId != GameController::getRoomID()) return;

    roomCanJoin_ = roomId;
    boardCanJoin_ = boardId;
    type_ = type;
    inviter_ = playerName;
    // The name comes from the server: it is only ever a value of the table's format.
    const std::string message =
        views::formatKey("INVITE_JOIN_ROOM", {playerName, std::int64_t{boardId}, std::int64_t{roomLevel}});
    if (!showInvite_) {
        showInvite_ = std::make_shared<InviteAlertDialog>(owner_, [this] { acceptInvite(); });
        owner_.keepView(showInvite_);
    }
    showInvite_->showWithMessage(message);
}

void InviteJoinRoomController::acceptInvite() {
    if (type_ == 1) {
        showAlertViewWithTextField();
        return;
    }
    GlobalService::getInstance().joinBoardWithRoomId(roomCanJoin_, boardCanJoin_, "");
}

void InviteJoinRoomController::showAlertViewWithTextField() {
    if (!showPassInvite_) {
        showPassInvite_ = std::make_shared<InviteAlertPassDialog>();
        owner_.keepView(showPassInvite_);
    }
    showPassInvite_->showWithRoomCanJoin(roomCanJoin_, boardCanJoin_, inviter_);
}

}  // namespace tavix::rooms
