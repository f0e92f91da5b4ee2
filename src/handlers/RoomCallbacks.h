#pragma once
// What the room handlers ask of the room screens: one small interface per callback. A screen
// answers a callback by deriving from its interface; the handler asks the current screen (or
// the social screen's slot) with dynamic_cast and skips a screen that does not answer.
// Every callback runs on the main thread, after the handler has changed the records.
//
//   callback                          answered by
//   onReceiveRoomList                 room lists (normal and boss)
//   onChoseRoom                       room lists, social screen (a join succeeded there)
//   onJoinBoardSuccess                waiting rooms
//   onCreateRoomDone, onGotoRoomDone  room lists
//   onReceiveInviteJoinRoom...        room lists
//   showAlertViewWithTextField        social screen (a friend's room asks for its password)
//   onSomeOneJoinBoardWithId, onSOLeaveBoard, onReady, onTeamInfo, onGetMapList, onChoseMap,
//   onKickBySO, onSetMaxRoomPlayer, onReceivePlayerListToInvite, onUpdateBetMoney
//                                     waiting rooms (onSOLeaveBoard also the battle, onReady
//                                     and onKickBySO also the bag)

#include "core/model/RoomRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

class FriendPlayer;

// The table a password prompt joins.
struct RoomToJoin {
    std::int32_t roomID = 0;
    std::int32_t boardID = 0;
};

class OnReceiveRoomList {
public:
    virtual ~OnReceiveRoomList() = default;
    // The whole list of the current channel; the count is the server's and not used.
    virtual void onReceiveRoomList(const std::vector<RoomInfo>& rooms, int roomCount) = 0;
};

class OnChoseRoom {
public:
    virtual ~OnChoseRoom() = default;
    virtual void onChoseRoom() = 0;  // a join succeeded: open the waiting room
};

class OnJoinBoardSuccess {
public:
    virtual ~OnJoinBoardSuccess() = default;
    virtual void onJoinBoardSuccess() = 0;  // players, avatars and room state are set: lay out the seats
};

class OnCreateRoomDone {
public:
    virtual ~OnCreateRoomDone() = default;
    virtual void onCreateRoomDone(int boardId) = 0;  // -1: the room was not created
};

class OnGotoRoomDone {
public:
    virtual ~OnGotoRoomDone() = default;
    virtual void onGotoRoomDone(bool status) = 0;
};

class OnReceiveInviteJoinRoom {
public:
    virtual ~OnReceiveInviteJoinRoom() = default;
    // onReceiveInviteJoinRoomByPlayer:toRoomId:toBoardId:toRoomName:toRoomLevel:type:
    virtual void onReceiveInviteJoinRoomByPlayer(const std::string& playerName, int roomId, int boardId,
                                                 const std::string& roomName, int roomLevel, int type) = 0;
};

class ShowAlertViewWithTextField {
public:
    virtual ~ShowAlertViewWithTextField() = default;
    // Asks for the password of that table and joins it; the text is not shown.
    virtual void showAlertViewWithTextField(const std::string& text, const RoomToJoin& room) = 0;
};

class OnSomeOneJoinBoard {
public:
    virtual ~OnSomeOneJoinBoard() = default;
    virtual void onSomeOneJoinBoardWithId(int playerId) = 0;  // the player and the avatar are in the lists
};

class OnSOLeaveBoard {
public:
    virtual ~OnSOLeaveBoard() = default;
    virtual void onSOLeaveBoard(int playerId) = 0;  // the player has left the player list
};

class OnReady {
public:
    virtual ~OnReady() = default;
    virtual void onReady(int playerId, bool ready) = 0;  // the listed player is already updated
};

class OnTeamInfo {
public:
    virtual ~OnTeamInfo() = default;
    virtual void onTeamInfo() = 0;  // teams, stone and gold of the players are updated
};

class OnGetMapList {
public:
    virtual ~OnGetMapList() = default;
    virtual void onGetMapList() = 0;  // the normal or boss map list is filled
};

class OnChoseMap {
public:
    virtual ~OnChoseMap() = default;
    virtual void onChoseMap() = 0;  // ObjectRegistry's map was replaced
};

class OnKickBySO {
public:
    virtual ~OnKickBySO() = default;
    virtual void onKickBySO(int playerId) = 0;  // the kicked player; screens act only on their own id
};

class OnSetMaxRoomPlayer {
public:
    virtual ~OnSetMaxRoomPlayer() = default;
    virtual void onSetMaxRoomPlayer(int result) = 0;  // 1 accepted
};

class OnReceivePlayerListToInvite {
public:
    virtual ~OnReceivePlayerListToInvite() = default;
    // Sorted by level (highest first), then name.
    virtual void onReceivePlayerListToInvite(const std::vector<std::shared_ptr<FriendPlayer>>& players) = 0;
};

class OnUpdateBetMoney {
public:
    virtual ~OnUpdateBetMoney() = default;
    virtual void onUpdateBetMoney() = 0;  // redraw the bet from GameController
};

}  // namespace tavix
