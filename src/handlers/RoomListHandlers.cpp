#include "handlers/RoomListHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void RoomListHandlers::onReceiveBoardList(Message& message) { HandlerFrame::notYetHandled("onReceiveBoardList"); }
void RoomListHandlers::onJoinBoard(Message& message) { HandlerFrame::notYetHandled("onJoinBoard"); }
void RoomListHandlers::onCreateRoom(Message& message) { HandlerFrame::notYetHandled("onCreateRoom"); }
void RoomListHandlers::onGotoRoom(Message& message) { HandlerFrame::notYetHandled("onGotoRoom"); }
void RoomListHandlers::joinRoomWithPlayer(Message& message) { HandlerFrame::notYetHandled("joinRoomWithPlayer"); }
void RoomListHandlers::onInviteJoinRoom(Message& message) { HandlerFrame::notYetHandled("onInviteJoinRoom"); }

}  // namespace tavix
