#pragma once
// Handlers of the room list and joining messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class RoomListHandlers {
public:
    // ---- network halves (the command table routes here)
    void onReceiveBoardList(Message& message);
    void onJoinBoard(Message& message);
    void onCreateRoom(Message& message);
    void onGotoRoom(Message& message);
    void joinRoomWithPlayer(Message& message);
    void onInviteJoinRoom(Message& message);
};

}  // namespace tavix
