#include "handlers/RoomMessages.h"

#include "net/Message.h"

#include <limits>

namespace tavix::room_messages {

BoardList readBoardList(Message& message) {
    BoardList list;
    list.roomId = message.readInt();
    list.roomCount = message.readInt();
    while (message.available()) {
        RoomInfo room;
        room.setRoomID(message.readInt());
        room.setCountPlayer(message.readInt());
        room.setCheckPass(message.readBool() != 0);
        room.setOwnerLevel(message.readInt());
        room.setMapID(message.readInt());
        room.setIsPlaying(message.readBool() != 0);
        room.setRoomName(message.readUTF());
        room.setLimitPlayer(message.readInt());
        room.setBetType(message.readByte());
        room.setBetMoney(message.readInt());
        list.rooms.push_back(std::move(room));
    }
    return list;
}

JoinedBoard readJoinBoard(Message& message) {
    JoinedBoard board;
    board.roomId = message.readInt();
    board.boardId = message.readInt();
    board.ownerId = message.readInt();
    board.mapId = message.readInt();
    board.roomName = message.readUTF();
    board.roomPassword = message.readUTF();
    board.seatCount = message.readInt();
    board.betType = message.readInt();
    board.betMoney = message.readInt();
    while (message.available()) {
        const std::int32_t id = message.readInt();
        if (id == -1) continue;  // an empty seat has no further fields
        auto player = std::make_shared<Player>();
        player->setIDDB(id);
        player->setUsername(message.readUTF());
        player->setGameMoney(message.readLong());
        player->userProfile().setGender(message.readByte());
        player->setAvatar(message.readUTF());
        player->level().setLv(message.readInt());
        player->setIsReady(message.readBool() != 0);
        board.players.push_back(std::move(player));
    }
    return board;
}

std::int32_t readCreateRoom(Message& message) {
    return message.readInt();
}

bool readGotoRoom(Message& message) {
    return message.readBool() != 0;
}

PlayerRoom readJoinPlayerRoom(Message& message) {
    PlayerRoom room;
    room.roomId = message.readInt();
    room.boardId = message.readInt();
    room.passwordFlag = message.readByte();
    return room;
}

RoomInvitation readInvitation(Message& message) {
    RoomInvitation invitation;
    invitation.playerName = message.readUTF();
    invitation.roomId = message.readInt();
    invitation.boardId = message.readInt();
    invitation.roomName = message.readUTF();
    invitation.roomLevel = message.readInt();
    invitation.type = message.readByte();
    return invitation;
}

SomeoneJoined readSomeoneJoined(Message& message) {
    SomeoneJoined joined;
    joined.seat = message.readInt();
    auto player = std::make_shared<Player>();
    player->setIDDB(message.readInt());
    player->setUsername(message.readUTF());
    player->setGameMoney(message.readLong());
    player->userProfile().setGender(message.readByte());
    player->setAvatar(message.readUTF());
    player->level().setLv(message.readInt());
    joined.player = std::move(player);
    return joined;
}

SomeoneLeft readSomeoneLeft(Message& message) {
    SomeoneLeft left;
    left.leaverId = message.readInt();
    left.ownerId = message.readInt();
    return left;
}

ReadyMark readReady(Message& message) {
    ReadyMark mark;
    mark.playerId = message.readInt();
    mark.ready = message.readBool() != 0;
    return mark;
}

TeamInformation readTeamInformation(Message& message) {
    TeamInformation info;
    info.roomId = message.readInt();
    info.boardId = message.readInt();
    while (message.available()) {
        TeamEntry entry;
        entry.playerId = message.readInt();
        entry.team = message.readByte();
        entry.stone = message.readLong();
        entry.gold = message.readLong();
        info.entries.push_back(entry);
    }
    return info;
}

AvatarChange readAvatarChange(Message& message) {
    AvatarChange change;
    change.playerId = message.readInt();
    change.avatar = message.readUTF();
    return change;
}

MapListAnswer readMapList(Message& message) {
    MapListAnswer answer;
    answer.kind = message.readInt();
    while (message.available()) {
        auto map = std::make_shared<Map>();
        map->setMapID(message.readInt());
        map->setMapName(message.readUTF());
        map->setMapLevel(message.readInt());
        answer.maps.push_back(std::move(map));
    }
    return answer;
}

ChosenMap readChosenMap(Message& message) {
    ChosenMap chosen;
    chosen.roomId = message.readInt();
    chosen.boardId = message.readInt();
    chosen.mapId = message.readInt();
    chosen.mapName = message.readUTF();
    chosen.mapWidth = message.readInt();
    chosen.mapHeight = message.readInt();
    chosen.mapLevel = message.readInt();
    chosen.planCount = message.readByte();
    while (message.available()) {
        MapPlan plan;
        plan.setImgID(message.readInt());
        plan.setPosX(message.readInt());
        plan.setPosY(message.readInt());
        plan.setPosZ(message.readInt());
        // A terrain layer's collision file goes by the negated id, which this one has not.
        if (plan.posZ() == MapPlan::kTerrainDepth && plan.imgID() == std::numeric_limits<std::int32_t>::min())
            throw MessageValueError();
        chosen.plans.push_back(std::move(plan));
    }
    return chosen;
}

Kick readKick(Message& message) {
    Kick kick;
    kick.roomId = message.readInt();
    kick.boardId = message.readInt();
    kick.playerId = message.readInt();
    return kick;
}

RoomNameAnswer readRoomName(Message& message) {
    RoomNameAnswer answer;
    answer.result = message.readByte();
    if (answer.result == 1) answer.name = message.readUTF();
    return answer;
}

RoomPasswordAnswer readRoomPassword(Message& message) {
    RoomPasswordAnswer answer;
    answer.result = message.readByte();
    if (answer.result != 0) answer.password = message.readUTF();
    return answer;
}

SeatCountAnswer readSeatCount(Message& message) {
    SeatCountAnswer answer;
    answer.result = message.readByte();
    if (answer.result == 1) answer.seats = message.readInt();
    return answer;
}

std::vector<InvitablePlayer> readInvitablePlayers(Message& message) {
    std::vector<InvitablePlayer> players;
    while (message.available()) {
        InvitablePlayer player;
        player.playerId = message.readInt();
        player.name = message.readUTF();
        player.level = message.readInt();
        player.isFriend = message.readBool() != 0;
        players.push_back(std::move(player));
    }
    return players;
}

BetAnswer readBet(Message& message) {
    BetAnswer answer;
    answer.success = message.readByte();
    answer.message = message.readUTF();
    answer.betType = message.readByte();
    answer.betMoney = message.readInt();
    return answer;
}

}  // namespace tavix::room_messages
