#pragma once
// Handlers of the waiting room messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class WaitingRoomHandlers {
public:
    // ---- network halves (the command table routes here)
    void onKickBySomeOne(Message& message);
    void onSomeOneLeaveBoard(Message& message);
    void onReady(Message& message);
    void onSomeOneJoinBoard(Message& message);
    void onSetMaxPlayer(Message& message);
    void onSetRoomPass(Message& message);
    void onTeamInfor(Message& message);
    void onGetAvatar(Message& message);
    void onGetListMap(Message& message);
    void onChoseMap(Message& message);
    void onSetRoomName(Message& message);
    void onGetListUserOnline(Message& message);
    void onSetBetMoney(Message& message);
};

}  // namespace tavix
