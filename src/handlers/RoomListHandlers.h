#pragma once
// Handlers of the room list and joining messages: the network halves the command table
// routes to (reader thread) read a typed value (handlers/RoomMessages.h) and hand it to their
// companion, which changes the records on the main thread and calls the screen through the
// callbacks of handlers/RoomCallbacks.h. A base of GlobalLogicHandler; the frame is in
// HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

struct BoardList;
struct JoinedBoard;
struct PlayerRoom;
struct RoomInvitation;

class RoomListHandlers {
public:
    // ---- network halves (the command table routes here)
    void onReceiveBoardList(Message& message);  // 7: the tables of a channel
    void onJoinBoard(Message& message);         // 104/0: the whole state of the table joined
    void onCreateRoom(Message& message);        // 104/32: the new board id, -1 refused
    void onGotoRoom(Message& message);          // 104/33
    void joinRoomWithPlayer(Message& message);  // 104/39: a listed player's room asks for a password
    void onInviteJoinRoom(Message& message);    // 104/44

    // ---- main-thread companions
    static void onReceiveBoardListController(const BoardList& list);  // only for the current channel
    static void onJoinBoardController(const JoinedBoard& board);      // sets the current table
    static void changeScreenToWaiting();                              // the room list opens the waiting room
    static void onCreateRoomController(int boardId);
    static void onGotoRoomController(bool status);
    static void onJoinRoomWithPassController(const PlayerRoom& room); // the social screen asks the password
    static void onInviteJoinRoomController(const RoomInvitation& invitation);

    // The rest of this class's interface, which the game does not use.
    void onGetBoardList(Message&) {}  // no command is routed to it: the board list comes by onReceiveBoardList
};

}  // namespace tavix
