/*
 * Turns the body of each room message into one typed value. Only the order and width of the reads
 * tell the fields apart, so a read that is moved, added or resized shifts everything after it.
 * Messages that end in a list take entries up to the end of the body instead of relying on a
 * count, with a bound from core/model/ServerBounds.h for each list. The functions share no state
 * and change no game records; the handlers apply the finished values later.
 */
#include "handlers/RoomMessages.h"

#include "core/model/Money.h"
#include "core/model/ServerBounds.h"
#include "handlers/WireLists.h"
#include "net/Message.h"

#include <limits>

namespace tavix::room_messages {

BoardList readBoardList(Message& message) {
    BoardList list;
    list.roomId = message.readInt();
    // Stays the server's number whatever is removed below: with 10 announced and 2 tables dropped
    // for their stake, rooms holds 8 and roomCount still says 10.
    list.roomCount = message.readInt();
    // A card for each room, the first of them as far as a list shows.
    list.rooms = wire_lists::readToEnd(message, bounds::kListRows, [](Message& m) {
        RoomInfo room;
        room.setRoomID(m.readInt());
        room.setCountPlayer(m.readInt());
        room.setCheckPass(m.readBool() != 0);
        room.setOwnerLevel(m.readInt());
        room.setMapID(m.readInt());
        room.setIsPlaying(m.readBool() != 0);
        room.setRoomName(m.readUTF());
        room.setLimitPlayer(m.readInt());
        // The bet type is one byte here and in readBet, but an int in readJoinBoard; the reads are
        // not interchangeable.
        room.setBetType(m.readByte());
        room.setBetMoney(m.readInt());
        return room;
    });
    // A table whose stake is outside the price rule (core/model/Money.h) is not offered.
    std::erase_if(list.rooms, [](const RoomInfo& room) { return !isOfferedPrice(room.betMoney()); });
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
    // No count is sent for the seats, so entries are taken until the body is used up.
    while (message.available()) {
        const std::int32_t id = message.readInt();
        // Ids 12, -1, 40 give two players, with 40 at index 1: a player's index is not the seat
        // number.
        if (id == -1) continue;  // an empty seat has no further fields
        // An entry is read to its last field even when the table is already full, because the next
        // id starts only after it. A fifth player is therefore read and then let go.
        auto player = std::make_shared<Player>();
        player->setIDDB(id);
        player->setUsername(message.readUTF());
        player->setGameMoney(message.readLong());
        player->userProfile().setGender(message.readByte());
        player->setAvatar(message.readUTF());
        player->level().setLv(message.readInt());
        player->setIsReady(message.readBool() != 0);
        // A table seats four: a figure for each of its first four players.
        if (board.players.size() < std::size_t{bounds::kTableSeats}) board.players.push_back(std::move(player));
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

// The player's fields come in the order of an entry in readJoinBoard but without the ready flag,
// so the ready state stays as a new Player has it.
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
    // An entry for each of the table's players.
    info.entries = wire_lists::readToEnd(message, bounds::kTableSeats, [](Message& m) {
        TeamEntry entry;
        entry.playerId = m.readInt();
        entry.team = m.readByte();
        // Stone comes before gold. Both are longs, so swapping the reads would raise no error and
        // would exchange the two amounts.
        entry.stone = m.readLong();
        entry.gold = m.readLong();
        return entry;
    });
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
    // Taken as sent, without a check: the entries have the same layout for each kind, and choosing
    // the list to fill is left to the caller.
    answer.kind = message.readInt();
    answer.maps = wire_lists::readToEnd(message, bounds::kListRows, [](Message& m) {
        auto map = std::make_shared<Map>();
        map->setMapID(m.readInt());
        map->setMapName(m.readUTF());
        map->setMapLevel(m.readInt());
        return map;
    });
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
    // Does not steer the loop below; a count that disagrees with the body changes nothing in what
    // is read.
    chosen.planCount = message.readByte();
    // Each plan is a layer of the battle's map, with its picture (and a terrain's collision map).
    chosen.plans = wire_lists::readToEnd(message, bounds::kMapPlans, [](Message& m) {
        MapPlan plan;
        plan.setImgID(m.readInt());
        plan.setPosX(m.readInt());
        plan.setPosY(m.readInt());
        // The depth decides whether the check below applies. For a terrain layer, id -2147483648
        // is refused because its negation, 2147483648, is one more than a 32-bit int can hold; on
        // another layer the same id passes.
        plan.setPosZ(m.readInt());
        // A terrain layer's collision file goes by the negated id, which this one has not.
        if (plan.posZ() == MapPlan::kTerrainDepth && plan.imgID() == std::numeric_limits<std::int32_t>::min())
            throw MessageValueError();
        return plan;
    });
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
    // The name is read only for result 1; with another result it stays empty and the rest of the
    // body is left unread.
    if (answer.result == 1) answer.name = message.readUTF();
    return answer;
}

RoomPasswordAnswer readRoomPassword(Message& message) {
    RoomPasswordAnswer answer;
    answer.result = message.readByte();
    // Here every non-zero result brings a password, unlike the name and seat answers: a result of
    // 2 reads a password, but would read neither a name nor a seat count.
    if (answer.result != 0) answer.password = message.readUTF();
    return answer;
}

SeatCountAnswer readSeatCount(Message& message) {
    SeatCountAnswer answer;
    answer.result = message.readByte();
    // Without acceptance seats stays 0, which is no seat count to apply; check result first.
    if (answer.result == 1) answer.seats = message.readInt();
    return answer;
}

std::vector<InvitablePlayer> readInvitablePlayers(Message& message) {
    return wire_lists::readToEnd(message, bounds::kListRows, [](Message& m) {
        InvitablePlayer player;
        player.playerId = m.readInt();
        player.name = m.readUTF();
        player.level = m.readInt();
        player.isFriend = m.readBool() != 0;
        return player;
    });
}

// All four fields are read whatever the success byte says, so a refusal must also carry its text,
// bet type and stake, or the read throws.
BetAnswer readBet(Message& message) {
    BetAnswer answer;
    answer.success = message.readByte();
    answer.message = message.readUTF();
    answer.betType = message.readByte();
    answer.betMoney = message.readInt();
    return answer;
}

}  // namespace tavix::room_messages
