/*
 * Keeps the waiting room in step with the server: who sits at the table, their teams, readiness
 * and avatars, the map, and the room's name, password, seats and bet. The network halves decode a
 * message and hand the value to the main thread, where the companions update ObjectRegistry and
 * GameController and then call the current screen. Players and avatars live in two separate lists
 * joined only by the player id, so a change to one does not reach the other by itself. Some
 * answers name a room and board, and for those the screen is called only when they match the
 * current one.
 */
#include "handlers/WaitingRoomHandlers.h"

#include "core/AvatarCharacter.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/model/ServerBounds.h"
#include "core/resources/ResourceCache.h"
#include "core/social/SocialRecords.h"
#include "handlers/HandlerFrame.h"
#include "handlers/RoomCallbacks.h"
#include "handlers/RoomMessages.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <optional>
#include <string>

namespace tavix {
namespace {

// Gives -1 while there is no own player, so callers can compare ids without a null test.
std::int32_t myId() {
    const auto me = UIController::myInfo();
    return me ? me->IDDB() : -1;
}

// Hands out the stored object itself, so what a caller sets on it shows up in the registry. The
// result is nullptr when the id is not at the table.
std::shared_ptr<Player> firstPlayerWithId(std::int32_t id) {
    for (const auto& player : ObjectRegistry::getInstance().playerList()) {
        if (player->IDDB() == id) return player;
    }
    return nullptr;
}

std::shared_ptr<AvatarCharacter> firstAvatarWithId(std::int32_t id) {
    for (const auto& avatar : ObjectRegistry::getInstance().playerAvataList()) {
        // The avatar list may hold empty pointers, so each one is tested before its id is read.
        if (avatar && avatar->playerID() == id) return avatar;
    }
    return nullptr;
}

// The text of a key used as a format whose one "%@" takes the value; nullopt without a text.
std::optional<std::string> formatKey(std::string_view key, std::string_view value) {
    auto text = GameResources::getText(key);
    if (!text) return std::nullopt;
    // Only the first "%@" is replaced: "Room is now %@" with the value Duel gives "Room is now
    // Duel". A text without the mark comes back unchanged, and a mark inside the value is not
    // replaced again.
    if (const auto at = text->find("%@"); at != std::string::npos) text->replace(at, 2, value);
    return text;
}

}  // namespace

// ---- someone joins (104/6)

void WaitingRoomHandlers::onSomeOneJoinBoard(Message& message) {
    HandlerFrame::handOver(
        [joined = room_messages::readSomeoneJoined(message)] { onSomeOneJoinBoardController(joined); });
}

void WaitingRoomHandlers::onSomeOneJoinBoardController(const SomeoneJoined& joined) {
    // This reference stays valid through the whole function because joined keeps the player alive,
    // whether or not it enters the list.
    const Player& newcomer = *joined.player;
    // A player already listed (a second join of the same player) takes the new values in place,
    // so a later leave leaves no second entry behind.
    if (auto listed = firstPlayerWithId(newcomer.IDDB())) {
        listed->setPlayer(newcomer);
    } else if (ObjectRegistry::getInstance().playerList().size() >= std::size_t{bounds::kTableSeats}) {
        // The limit counts only for players not yet listed, so a repeated join at a full table
        // still updates its entry above. The return also skips the avatar and the screen call, so
        // an ignored player leaves no trace.
        platform::consoleWarning("A join at a table whose seats are all taken is ignored");
        return;
    } else {
        ObjectRegistry::getInstance().playerList().push_back(joined.player);
    }
    // The player is looked up again because either branch may have run: the listed object and
    // joined.player are different objects when the player was already there. Both branches leave
    // an entry with this id, so the lookup finds one. Whoever joins starts as not ready, whatever
    // the message said.
    firstPlayerWithId(newcomer.IDDB())->setIsReady(false);

    // Tested apart from the player list, since a player can be listed without an avatar: the
    // creation below may give none. A second join then tries again, and an existing avatar is not
    // doubled.
    if (!firstAvatarWithId(newcomer.IDDB())) {
        auto avatar = AvatarCharacter::initWithAvataString(newcomer.avatar(), newcomer.IDDB(), newcomer.username(),
                                                           newcomer.level().lv(), newcomer.gold(),
                                                           newcomer.gameMoney());
        if (avatar) {
            avatar->setGender(newcomer.userProfile().gender());
            ObjectRegistry::getInstance().playerAvataList().push_back(std::move(avatar));
        }
    }
    if (auto* screen = HandlerFrame::screenAnswering<OnSomeOneJoinBoard>()) {
        // Called last and also when no avatar could be made, so the screen should not count on
        // finding one for this id.
        screen->onSomeOneJoinBoardWithId(newcomer.IDDB());
    }
}

// ---- someone leaves (14)

void WaitingRoomHandlers::onSomeOneLeaveBoard(Message& message) {
    HandlerFrame::handOver(
        [left = room_messages::readSomeoneLeft(message)] { onSomeOneLeaveBoardController(left); });
}

void WaitingRoomHandlers::onSomeOneLeaveBoardController(const SomeoneLeft& left) {
    const std::int32_t me = myId();
    if (left.ownerId == me && GameController::getOwnerID() != me) {
        // Owner now: the room settings show the password typed when joining (if any was).
        GameController::setRoomPass(GameController::getOtherRoomPass());
    }
    GameController::setOwnerID(left.ownerId);
    auto& players = ObjectRegistry::getInstance().playerList();
    const auto leaver = std::find_if(players.begin(), players.end(),
                                     [&](const auto& player) { return player->IDDB() == left.leaverId; });
    // The leaver may not be listed. The new owner is stored and the screen called all the same.
    if (leaver != players.end()) players.erase(leaver);
    // The screen gets the id and not the player, because the entry is already gone from the list.
    if (auto* screen = HandlerFrame::screenAnswering<OnSOLeaveBoard>()) screen->onSOLeaveBoard(left.leaverId);
}

// ---- ready (108)

void WaitingRoomHandlers::onReady(Message& message) {
    HandlerFrame::handOver([mark = room_messages::readReady(message)] { onReadyController(mark); });
}

void WaitingRoomHandlers::onReadyController(const ReadyMark& mark) {
    // The loop does not stop at a match, so every entry with the id gets the mark.
    for (const auto& player : ObjectRegistry::getInstance().playerList()) {
        if (player->IDDB() == mark.playerId) player->setIsReady(mark.ready);
    }
    if (auto* screen = HandlerFrame::screenAnswering<OnReady>()) screen->onReady(mark.playerId, mark.ready);
}

// ---- teams (104/18)

void WaitingRoomHandlers::onTeamInfor(Message& message) {
    HandlerFrame::handOver([info = room_messages::readTeamInformation(message)] { onTeamInforController(info); });
}

// The players are matched by id, so the order of the entries does not have to follow the seats. A
// listed player without an entry keeps the old team and balances, and an entry for somebody not
// listed is ignored.
void WaitingRoomHandlers::onTeamInforController(const TeamInformation& info) {
    for (const auto& player : ObjectRegistry::getInstance().playerList()) {
        const auto entry = std::find_if(info.entries.begin(), info.entries.end(),
                                        [&](const TeamEntry& e) { return e.playerId == player->IDDB(); });
        if (entry == info.entries.end()) continue;
        player->setTeam(entry->team);
        player->setGameMoney(entry->stone);
        player->setGold(entry->gold);
    }
    // The check guards the screen call alone; the values above have been stored by then.
    if (!HandlerFrame::isCurrentBoard(info.roomId, info.boardId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnTeamInfo>()) screen->onTeamInfo();
}

// ---- avatar after a gear change (104/21)

void WaitingRoomHandlers::onGetAvatar(Message& message) {
    HandlerFrame::handOver([change = room_messages::readAvatarChange(message)] { onGetAvatarController(change); });
}

void WaitingRoomHandlers::onGetAvatarController(const AvatarChange& change) {
    // The layout and the player's avatar string are kept in separate objects, so both have to
    // change. Each is looked up on its own, and one may exist without the other. No screen is
    // called.
    if (auto avatar = firstAvatarWithId(change.playerId)) avatar->resetAvatarLayout(change.avatar);
    if (auto player = firstPlayerWithId(change.playerId)) player->setAvatar(change.avatar);
}

// ---- map list (104/25) and chosen map (104/26)

void WaitingRoomHandlers::onGetListMap(Message& message) {
    HandlerFrame::handOver([answer = room_messages::readMapList(message)] { onGetListMapController(answer); });
}

void WaitingRoomHandlers::onGetListMapController(const MapListAnswer& answer) {
    auto& registry = ObjectRegistry::getInstance();
    // The kind picks which of the registry's lists grows. Any other kind gives nullptr and changes
    // neither, yet the screen is still called.
    ObjectRegistry::MapList* list = answer.kind == MapListAnswer::kNormal ? &registry.normalMapList()
                                    : answer.kind == MapListAnswer::kBoss ? &registry.bossMapList()
                                                                          : nullptr;
    if (list != nullptr) {
        // New maps go behind those already listed and the cut comes before the sort. Were the
        // limit 3, two listed maps and two new ones would leave the last new one out, wherever it
        // would have sorted.
        list->insert(list->end(), answer.maps.begin(), answer.maps.end());
        bounds::keepFirst(*list, bounds::kListRows);  // the chooser's cells at most
        Map::sortMapList(*list);
    }
    if (auto* screen = HandlerFrame::screenAnswering<OnGetMapList>()) screen->onGetMapList();
}

void WaitingRoomHandlers::onChoseMap(Message& message) {
    HandlerFrame::handOver([chosen = room_messages::readChosenMap(message)] { onChoseMapController(chosen); });
}

void WaitingRoomHandlers::onChoseMapController(const ChosenMap& chosen) {
    // A fresh map is filled completely before it goes into the registry, so nothing finds it half
    // set, and a holder of the previous map keeps that one unchanged.
    auto map = std::make_shared<Map>();
    map->setMapID(chosen.mapId);
    map->setMapName(chosen.mapName);
    map->setMapWidth(chosen.mapWidth);
    map->setMapHeight(chosen.mapHeight);
    map->setNumOfPlan(chosen.planCount);
    map->setReceivedPlans(chosen.plans);
    // The plans arrive with image ids only; their sources are looked up here. The loop goes by
    // reference, since a copy of each plan would lose the link, and it has to follow the call that
    // sets the received plans.
    for (auto& plan : map->plans()) plan.setPlanSrcLink(ResourceCache::getMapPlan(plan.imgID()));
    ObjectRegistry::getInstance().setMap(std::move(map));
    if (!HandlerFrame::isCurrentBoard(chosen.roomId, chosen.boardId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnChoseMap>()) screen->onChoseMap();
}

// ---- kick (11, 104/11)

void WaitingRoomHandlers::onKickBySomeOne(Message& message) {
    HandlerFrame::handOver([kick = room_messages::readKick(message)] { onKickBySomeOneController(kick); });
}

void WaitingRoomHandlers::onKickBySomeOneController(const Kick& kick) {
    // Nothing is stored for a kick, so the check can come first and a kick from another board has
    // no effect at all.
    if (!HandlerFrame::isCurrentBoard(kick.roomId, kick.boardId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnKickBySO>()) screen->onKickBySO(kick.playerId);
}

// ---- room name (104/40), password (104/10), seat count (104/7)

void WaitingRoomHandlers::onSetRoomName(Message& message) {
    HandlerFrame::handOver([answer = room_messages::readRoomName(message)] {
        // Only result 1 is a success; every other value takes the failure path. The choice is made
        // on the main thread because both companions show a toast.
        if (answer.result == 1)
            onSetRoomNameSuccsessController(answer.name);
        else
            onSetRoomNameFailController();
    });
}

void WaitingRoomHandlers::onSetRoomNameSuccsessController(const std::string& name) {
    // A missing text only costs the toast: the name below is stored in either case.
    if (const auto text = formatKey("CHANGE_ROOM_NAME_SUCCESS", name)) HandlerFrame::toast(*text);
    GameController::setRoomName(name);
}

void WaitingRoomHandlers::onSetRoomNameFailController() { HandlerFrame::toastKey("CHANGE_ROOM_NAME_FAIL"); }

void WaitingRoomHandlers::onSetRoomPass(Message& message) {
    const RoomPasswordAnswer answer = room_messages::readRoomPassword(message);
    // A refused change ends here on the reader thread, so the stored password stays as it was and
    // no screen is told.
    if (answer.result == 0) return;
    HandlerFrame::handOver([password = answer.password] { GameController::setRoomPass(password); });
}

void WaitingRoomHandlers::onSetMaxPlayer(Message& message) {
    const SeatCountAnswer answer = room_messages::readSeatCount(message);
    HandlerFrame::handOver([answer] { onSetMaxPlayerController(answer.result, answer.seats); });
}

void WaitingRoomHandlers::onSetMaxPlayerController(int result, int seats) {
    // The seat count changes only on result 1, but the screen gets the result every time and can
    // react to a refusal too.
    if (result == 1) GameController::setRoomSlot(seats);
    if (auto* screen = HandlerFrame::screenAnswering<OnSetMaxRoomPlayer>()) screen->onSetMaxRoomPlayer(result);
}

// ---- players to invite (104/43)

void WaitingRoomHandlers::onGetListUserOnline(Message& message) {
    // The list is built and sorted on the reader thread. It is local until the handover, so no
    // lock is needed and the main thread gets it ready to show.
    std::vector<std::shared_ptr<FriendPlayer>> players;
    for (const InvitablePlayer& entry : room_messages::readInvitablePlayers(message)) {
        auto player = std::make_shared<FriendPlayer>();
        player->setIDDB(entry.playerId);
        player->setName(entry.name);
        player->setLevel(entry.level);
        player->setFriendType(entry.isFriend ? FriendTypeFriend : FriendTypeStranger);
        players.push_back(std::move(player));
    }
    // Higher levels come first, and equal levels go by name. Bo at level 5, Al at 9 and An at 5
    // become Al, An, Bo. Players equal in both keep their wire order, because the sort is stable.
    std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) {
        if (a->level() != b->level()) return a->level() > b->level();
        return a->name() < b->name();
    });
    HandlerFrame::handOver([players = std::move(players)] { onGetListUserOnlineController(players); });
}

void WaitingRoomHandlers::onGetListUserOnlineController(const std::vector<std::shared_ptr<FriendPlayer>>& players) {
    // The list is not kept anywhere else, so it is gone if the current screen does not answer.
    if (auto* screen = HandlerFrame::screenAnswering<OnReceivePlayerListToInvite>()) {
        screen->onReceivePlayerListToInvite(players);
    }
}

// ---- bet (104/52)

void WaitingRoomHandlers::onSetBetMoney(Message& message) {
    HandlerFrame::handOver([answer = room_messages::readBet(message)] { onSetBetMoneyController(answer); });
}

void WaitingRoomHandlers::onSetBetMoneyController(const BetAnswer& answer) {
    // Type and amount are stored together and only on success, so a refusal leaves the old bet
    // whole. The toast and the screen call follow in both cases, and after a refusal the screen
    // finds the unchanged bet.
    if (answer.success == 1) {
        GameController::setBetType(answer.betType);
        GameController::setBetMoney(answer.betMoney);
    }
    HandlerFrame::toast(answer.message);
    if (auto* screen = HandlerFrame::screenAnswering<OnUpdateBetMoney>()) screen->onUpdateBetMoney();
}

}  // namespace tavix
