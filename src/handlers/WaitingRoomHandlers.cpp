#include "handlers/WaitingRoomHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void WaitingRoomHandlers::onKickBySomeOne(Message& message) { HandlerFrame::notYetHandled("onKickBySomeOne"); }
void WaitingRoomHandlers::onSomeOneLeaveBoard(Message& message) { HandlerFrame::notYetHandled("onSomeOneLeaveBoard"); }
void WaitingRoomHandlers::onReady(Message& message) { HandlerFrame::notYetHandled("onReady"); }
void WaitingRoomHandlers::onSomeOneJoinBoard(Message& message) { HandlerFrame::notYetHandled("onSomeOneJoinBoard"); }
void WaitingRoomHandlers::onSetMaxPlayer(Message& message) { HandlerFrame::notYetHandled("onSetMaxPlayer"); }
void WaitingRoomHandlers::onSetRoomPass(Message& message) { HandlerFrame::notYetHandled("onSetRoomPass"); }
void WaitingRoomHandlers::onTeamInfor(Message& message) { HandlerFrame::notYetHandled("onTeamInfor"); }
void WaitingRoomHandlers::onGetAvatar(Message& message) { HandlerFrame::notYetHandled("onGetAvatar"); }
void WaitingRoomHandlers::onGetListMap(Message& message) { HandlerFrame::notYetHandled("onGetListMap"); }
void WaitingRoomHandlers::onChoseMap(Message& message) { HandlerFrame::notYetHandled("onChoseMap"); }
void WaitingRoomHandlers::onSetRoomName(Message& message) { HandlerFrame::notYetHandled("onSetRoomName"); }
void WaitingRoomHandlers::onGetListUserOnline(Message& message) { HandlerFrame::notYetHandled("onGetListUserOnline"); }
void WaitingRoomHandlers::onSetBetMoney(Message& message) { HandlerFrame::notYetHandled("onSetBetMoney"); }

}  // namespace tavix
