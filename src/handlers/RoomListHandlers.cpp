/*
 * Carries the answers about listing, creating and joining rooms from the reader thread to the
 * screens. A network half reads the whole message while building the lambda's capture, so a read
 * that throws hands nothing over. The companion then changes GameController and ObjectRegistry
 * where needed and calls the screen that answers the matching callback; with none, the call is
 * skipped. Joining is the long path: table settings, then the waiting room, then the players and
 * their figures, then the call to lay out the seats.
 */
#include "handlers/RoomListHandlers.h"

#include "core/AvatarCharacter.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "handlers/HandlerFrame.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/RoomCallbacks.h"
#include "handlers/RoomMessages.h"

namespace tavix {

// ---- board list (7)

void RoomListHandlers::onReceiveBoardList(Message& message) {
    HandlerFrame::handOver([list = room_messages::readBoardList(message)] { onReceiveBoardListController(list); });
}

void RoomListHandlers::onReceiveBoardListController(const BoardList& list) {
    // A list can arrive after the player has moved on: one for channel 3 is dropped when the
    // player is in channel 5.
    if (!HandlerFrame::isCurrentRoom(list.roomId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnReceiveRoomList>()) {
        screen->onReceiveRoomList(list.rooms, list.roomCount);
    }
}

// ---- join board (104/0)

void RoomListHandlers::onJoinBoard(Message& message) {
    HandlerFrame::handOver([board = room_messages::readJoinBoard(message)] { onJoinBoardController(board); });
}

// The order matters: the settings and the player's own level and game money are stored before the
// waiting room is opened, and the seats are announced only when both player lists are filled.
void RoomListHandlers::onJoinBoardController(const JoinedBoard& board) {
    auto& registry = ObjectRegistry::getInstance();
    const auto me = UIController::myInfo();

    // The table's settings, and the players of the table left before.
    GameController::setOwnerID(board.ownerId);
    GameController::setRoomName(board.roomName);
    GameController::setRoomPass(board.roomPassword);
    GameController::setRoomSlot(board.seatCount);
    GameController::setBetType(board.betType);
    GameController::setBetMoney(board.betMoney);
    registry.playerList().clear();
    registry.playerAvataList().clear();
    // Only the player's own entry is used here; the table's players enter the registry after the
    // screen change below.
    for (const auto& player : board.players) {
        if (me && player->IDDB() == me->IDDB()) {
            me->level().setLv(player->level().lv());
            me->setGameMoney(player->gameMoney());
        }
    }

    GameController::setRoomID(board.roomId);
    GameController::setBoardID(board.boardId);
    registry.map()->setMapID(board.mapId);

    // While a social screen exists it alone is asked to open the waiting room;
    // changeScreenToWaiting is not a second try for it.
    if (Screen* social = GameController::getSocialScreen()) {
        if (auto* screen = HandlerFrame::answering<OnChoseRoom>(social)) screen->onChoseRoom();
    } else {
        changeScreenToWaiting();
    }

    registry.setPlayerList(board.players);
    // Emptied again after the screen change, so the loop below starts from nothing and adds one
    // figure per player at most.
    registry.playerAvataList().clear();
    GameController::setOwnerID(board.ownerId);
    for (const auto& player : board.players) {
        auto avatar = AvatarCharacter::initWithAvataString(player->avatar(), player->IDDB(), player->username(),
                                                           player->level().lv(), player->gold(),
                                                           player->gameMoney());
        // Done before the check for a missing figure, so the player's own avatar is updated even
        // when no figure can be made.
        if (me && player->IDDB() == me->IDDB()) me->setAvatar(player->avatar());
        if (!avatar) continue;  // no avatar views installed
        avatar->setGender(player->userProfile().gender());
        if (player->IDDB() == board.ownerId) avatar->showOwnerKey(true);
        // Skipped players leave no gap, so this list can be shorter than the player list; match
        // the two by player id, not by index.
        registry.playerAvataList().push_back(std::move(avatar));
    }

    // The current screen is looked up afresh, as the one that was current at the start may have
    // been replaced.
    if (auto* screen = HandlerFrame::screenAnswering<OnJoinBoardSuccess>()) screen->onJoinBoardSuccess();
}

// A current screen that answers OnChoseRoom opens the waiting room itself; the steps after the
// return are for other screens, and load the waiting room's sprites before switching to it.
void RoomListHandlers::changeScreenToWaiting() {
    if (auto* screen = HandlerFrame::screenAnswering<OnChoseRoom>()) {
        screen->onChoseRoom();
        return;
    }
    if (auto busy = LoginLoadingView::getInstance()) busy->showLoading();
    GameController::setShowWinnerScreen(false);
    GameController::setBackTypeInWaiting(0);
    GameResources::addSpriteForWaitingScr();
    GameController::backToWaitingScreen();
}

// ---- create room (104/32), go to room (104/33)

void RoomListHandlers::onCreateRoom(Message& message) {
    HandlerFrame::handOver([boardId = room_messages::readCreateRoom(message)] { onCreateRoomController(boardId); });
}

void RoomListHandlers::onCreateRoomController(int boardId) {
    if (auto* screen = HandlerFrame::screenAnswering<OnCreateRoomDone>()) screen->onCreateRoomDone(boardId);
}

void RoomListHandlers::onGotoRoom(Message& message) {
    HandlerFrame::handOver([status = room_messages::readGotoRoom(message)] { onGotoRoomController(status); });
}

void RoomListHandlers::onGotoRoomController(bool status) {
    if (auto* screen = HandlerFrame::screenAnswering<OnGotoRoomDone>()) screen->onGotoRoomDone(status);
}

// ---- a listed player's room (104/39)

void RoomListHandlers::joinRoomWithPlayer(Message& message) {
    const PlayerRoom room = room_messages::readJoinPlayerRoom(message);
    // Any flag but 1 ends here on the reader thread, and the main thread hears nothing of the
    // message.
    if (room.passwordFlag != 1) return;
    HandlerFrame::handOver([room] { onJoinRoomWithPassController(room); });
}

void RoomListHandlers::onJoinRoomWithPassController(const PlayerRoom& room) {
    if (auto* screen = HandlerFrame::answering<ShowAlertViewWithTextField>(GameController::getSocialScreen())) {
        screen->showAlertViewWithTextField("nhap pass", RoomToJoin{room.roomId, room.boardId});
    }
}

// ---- invitation (104/44)

void RoomListHandlers::onInviteJoinRoom(Message& message) {
    HandlerFrame::handOver(
        [invitation = room_messages::readInvitation(message)] { onInviteJoinRoomController(invitation); });
}

void RoomListHandlers::onInviteJoinRoomController(const RoomInvitation& invitation) {
    // An invitation that comes while the upgrade or transaction screen is open is dropped, not
    // kept for later.
    if (GameController::getUpgradeScreen() != nullptr || GameController::getTransactionScreen() != nullptr) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnReceiveInviteJoinRoom>()) {
        screen->onReceiveInviteJoinRoomByPlayer(invitation.playerName, invitation.roomId, invitation.boardId,
                                                invitation.roomName, invitation.roomLevel, invitation.type);
    }
}

}  // namespace tavix
