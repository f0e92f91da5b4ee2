#pragma once
// Handlers of the waiting room messages: the network halves the command table routes to
// (reader thread) read a typed value (handlers/RoomMessages.h) and hand it to their companion,
// which edits the table's players, avatars, maps and settings on the main thread and calls the
// screen through the callbacks of handlers/RoomCallbacks.h. A base of GlobalLogicHandler; the
// frame is in HandlerFrame.h.

#include "net/Message.h"

#include <memory>
#include <vector>

namespace tavix {

class FriendPlayer;
struct AvatarChange;
struct BetAnswer;
struct ChosenMap;
struct Kick;
struct MapListAnswer;
struct ReadyMark;
struct RoomNameAnswer;
struct SomeoneJoined;
struct SomeoneLeft;
struct TeamInformation;

class WaitingRoomHandlers {
public:
    // ---- network halves (the command table routes here)
    void onKickBySomeOne(Message& message);      // 11 and 104/11
    void onSomeOneLeaveBoard(Message& message);  // 14
    void onReady(Message& message);              // 108
    void onSomeOneJoinBoard(Message& message);   // 104/6
    void onSetMaxPlayer(Message& message);       // 104/7
    void onSetRoomPass(Message& message);        // 104/10
    void onTeamInfor(Message& message);          // 104/18
    void onGetAvatar(Message& message);          // 104/21
    void onGetListMap(Message& message);         // 104/25
    void onChoseMap(Message& message);           // 104/26
    void onSetRoomName(Message& message);        // 104/40
    void onGetListUserOnline(Message& message);  // 104/43
    void onSetBetMoney(Message& message);        // 104/52

    // ---- main-thread companions
    static void onKickBySomeOneController(const Kick& kick);
    static void onSomeOneLeaveBoardController(const SomeoneLeft& left);
    static void onReadyController(const ReadyMark& mark);
    static void onSomeOneJoinBoardController(const SomeoneJoined& joined);
    static void onSetMaxPlayerController(int result, int seats);
    static void onTeamInforController(const TeamInformation& info);
    static void onGetAvatarController(const AvatarChange& change);
    static void onGetListMapController(const MapListAnswer& answer);
    static void onChoseMapController(const ChosenMap& chosen);
    static void onSetRoomNameSuccsessController(const std::string& name);
    static void onSetRoomNameFailController();
    static void onGetListUserOnlineController(const std::vector<std::shared_ptr<FriendPlayer>>& players);
    static void onSetBetMoneyController(const BetAnswer& answer);
};

}  // namespace tavix
