#pragma once
// The room list, joining and waiting-room messages as the reader thread reads them: one
// typed value per message, filled completely before it is handed to the main thread.
// Each read function takes the message with its cursor after the command (and sub-command)
// byte and throws MessageRangeError when the body ends before a fixed field.

#include "core/model/Player.h"
#include "core/model/RoomRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

class Message;

// 7 "SC_BOARD_LIST": the tables of one channel.
struct BoardList {
    std::int32_t roomId = 0;           // the channel the list belongs to
    std::int32_t roomCount = 0;        // passed to the screen unchanged
    std::vector<RoomInfo> rooms;       // wire order
};

// 104/0 "SC_JOIN_BOARD": the whole state of the table just joined.
struct JoinedBoard {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::int32_t ownerId = 0;
    std::int32_t mapId = 0;
    std::string roomName;
    std::string roomPassword;          // kept for the owner's room settings; never logged
    std::int32_t seatCount = 0;        // 2 or 4
    std::int32_t betType = 0;          // 1 gold, 0 stone
    std::int32_t betMoney = 0;
    std::vector<std::shared_ptr<Player>> players;  // occupied seats only, in seat order
};

// 104/39 "SC_JOIN_PLAYER_ROOM".
struct PlayerRoom {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::int8_t passwordFlag = 0;      // 1: the room has a password
};

// 104/44 "SC_INVITE_JOIN_ROOM".
struct RoomInvitation {
    std::string playerName;            // who invites
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::string roomName;
    std::int32_t roomLevel = 0;
    std::int8_t type = 0;              // 1: the room has a password
};

// 104/6 "SC_SOMEONE_JOINBOARD".
struct SomeoneJoined {
    std::int32_t seat = 0;             // not used further
    std::shared_ptr<Player> player;
};

// 14 "SC_SOMEONE_LEAVE_BOARD".
struct SomeoneLeft {
    std::int32_t leaverId = 0;
    std::int32_t ownerId = 0;          // the owner after the leave
};

// 108 "SC_READY".
struct ReadyMark {
    std::int32_t playerId = 0;
    bool ready = false;
};

// 104/18 "SC_TEAM_INFOR".
struct TeamEntry {
    std::int32_t playerId = 0;
    std::int8_t team = 0;
    std::int64_t stone = 0;
    std::int64_t gold = 0;
};
struct TeamInformation {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::vector<TeamEntry> entries;    // wire order
};

// 104/21 "SC_INGAME_GETAVATAR".
struct AvatarChange {
    std::int32_t playerId = 0;
    std::string avatar;
};

// 104/25 "SC_GET_LIST_MAP".
struct MapListAnswer {
    static constexpr std::int32_t kNormal = 0;
    static constexpr std::int32_t kBoss = 1;
    std::int32_t kind = 0;             // kNormal, kBoss; other kinds are dropped
    std::vector<std::shared_ptr<Map>> maps;  // id, name and level, wire order
};

// 104/26 "SC_CHOOSE_MAP".
struct ChosenMap {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::int32_t mapId = 0;
    std::string mapName;
    std::int32_t mapWidth = 0;
    std::int32_t mapHeight = 0;
    std::int32_t mapLevel = 0;         // read, not stored
    std::int8_t planCount = 0;         // as sent; the plans run to the end of the body
    std::vector<MapPlan> plans;        // image id, x, y, z in wire order
};

// 11 and 104/11 "SC_KICK_PLAYER".
struct Kick {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::int32_t playerId = 0;         // the kicked player
};

// 104/40 "SC_ROOM_NAME", 104/10 "SC_SET_PASSWORD", 104/7 "SC_SET_MAX_PLAYER".
struct RoomNameAnswer {
    std::int8_t result = 0;            // 1 accepted
    std::string name;                  // only when accepted
};
struct RoomPasswordAnswer {
    std::int8_t result = 0;            // non-zero accepted
    std::string password;              // only when accepted; never logged
};
struct SeatCountAnswer {
    std::int8_t result = 0;            // 1 accepted
    std::int32_t seats = 0;            // only when accepted
};

// 104/43 "SC_GET_LIST_USER_ONLINE": one entry per player that may be invited.
struct InvitablePlayer {
    std::int32_t playerId = 0;
    std::string name;
    std::int32_t level = 0;
    bool isFriend = false;
};

// 104/52 "SC_SET_BET_MONEY".
struct BetAnswer {
    std::int8_t success = 0;           // 1 accepted
    std::string message;               // the server's text, always shown
    std::int8_t betType = 0;           // 1 gold, 0 stone
    std::int32_t betMoney = 0;
};

namespace room_messages {

BoardList readBoardList(Message& message);
JoinedBoard readJoinBoard(Message& message);
std::int32_t readCreateRoom(Message& message);          // the new board id; -1 not created
bool readGotoRoom(Message& message);
PlayerRoom readJoinPlayerRoom(Message& message);
RoomInvitation readInvitation(Message& message);
SomeoneJoined readSomeoneJoined(Message& message);
SomeoneLeft readSomeoneLeft(Message& message);
ReadyMark readReady(Message& message);
TeamInformation readTeamInformation(Message& message);
AvatarChange readAvatarChange(Message& message);
MapListAnswer readMapList(Message& message);
ChosenMap readChosenMap(Message& message);
Kick readKick(Message& message);
RoomNameAnswer readRoomName(Message& message);
RoomPasswordAnswer readRoomPassword(Message& message);
SeatCountAnswer readSeatCount(Message& message);
std::vector<InvitablePlayer> readInvitablePlayers(Message& message);  // in wire order
BetAnswer readBet(Message& message);

}  // namespace room_messages
}  // namespace tavix
