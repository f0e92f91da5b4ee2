#pragma once
// The room requests. A base of GlobalService:
// callers write GlobalService::getInstance().operation(...). Each operation names itself in the
// client log, builds its Message (command, sub-command, fields in wire order) and queues it
// with sendRequest; the answer arrives later through the dispatcher.
//
// Room id and board id travel as two ints, room id first: the channel of the lobby list and
// the table inside it (the screens pass GameController::getRoomID() and getBoardID()).
// Passwords and names go as UTF; an empty password (two zero bytes) means none.

#include "net/requests/RequestSender.h"

#include <cstdint>
#include <string_view>

namespace tavix {

class RoomRequests {
public:
    void requestBoardListWithRoomId(std::int32_t roomId);                           // 7 "CS_REQUEST_BOARDLIST"
    void kickPlayerWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int32_t userId);  // 11 "CS_KICK_PLAYER"
    void leaveBoardWithRoomId(std::int32_t roomId, std::int32_t board);             // 15 "CS_LEAVE_BOARD"
    void joinBoardWithRoomId(std::int32_t roomId, std::int32_t board, std::string_view passOfBoard);  // 104/0 "CS_JOIN_BOARD"
    void setMaxPlayerWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int8_t num);  // 104/7 "CS_SET_MAX_PLAYER": 2 or 4 seats
    void setRoomPassword(std::int32_t roomId, std::int32_t boardId, std::string_view password);  // 104/10 "CS_SET_PASSWORD"; empty removes it
    void requestChangeTeamWithRoomId(std::int32_t roomId, std::int32_t board);      // 104/17 "CS_CHANGE_TEAM"
    void requestAvatarWithRoomId(std::int32_t roomId, std::int32_t boardId);        // 104/21 "CS_INGAME_REQUEST_AVATAR"
    void requestMapList(std::int32_t kind);                                         // 104/25 "CS_GET_LIST_MAP": 0 normal, 1 boss
    void requestChooseMapWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int32_t mapId);  // 104/26 "CS_CHOOSE_MAP"
    void createRoomWithRoomId(std::int32_t roomId, std::string_view roomName, std::string_view password);  // 104/32 "CS_CREATE_ROOM"
    void quickJoinRoomWithRoomId(std::int32_t roomId);                              // 104/37 "CS_QUICK_JOIN_ROOM": channel only
    void requestJoinPlayerRoom(std::int32_t playerId);                              // 104/39 "CS_JOIN_PLAYER_ROOM"
    void setRoomNameWithRoomId(std::int32_t roomId, std::int32_t boardId, std::string_view name);  // 104/40 "CS_SET_ROOM_NAME"
    void getListUserOnline();                                                       // 104/43 "CS_GET_LIST_USER_ONLINE"
    void inviteJoinRoomWithPlayerId(std::int32_t playerId);                         // 104/44 "CS_INVITE_JOIN_ROOM"
    void leaveLobby();                                                              // 104/47 "CS_LEAVE_LOBBY"
    void setBetMoneyWithRoomId(std::int32_t roomId, std::int32_t boardId, std::int8_t betType,
                               std::int32_t betMoney);                              // 104/52 "CS_SET_BET_MONEY": 1 gold, 0 stone; 0 clears
    void readyWithRoomId(std::int32_t roomId, std::int32_t board, bool isReady);    // 108 "CS_READY"

    // The part of this class's interface that only the tests use.
    void setPasswordWithRoomId(std::int32_t roomId, std::int32_t boardId, std::string_view password);  // setRoomPassword
    void addFriendWithFriendId(std::int32_t friendId, std::int32_t roomId, std::int32_t boardId,
                               bool isPass);                                        // 104/31 "CS_INVITE_PLAYING"
    void createRoomWithRoomId(std::int32_t roomId, std::string_view roomName);      // 104/32 "CS_CREATE_ROOM", no password
    void gotoRoomWithRoomId(std::int32_t roomId);                                   // 104/33 "CS_GO_TO_ROOM"
};

}  // namespace tavix
