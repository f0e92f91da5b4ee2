#pragma once
// The game server's messages at a table, built field by field in wire order: the join answer,
// players joining and leaving, teams, ready marks, kicks, the map lists and the chosen map, the
// room settings' answers, room chat, a player's profile, the bet's answer, the players one may
// invite, and a battle's start and finish.
// Shared by the waiting rooms' tests, the end-to-end tests and the stand-in's world.

#include "support/ScriptedGameServer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavix::testing::table {

// Someone at a table as the join answer and the join message carry him.
struct Seated {
    std::int32_t id = -1;  // -1: an empty seat
    std::string name;
    std::int64_t stone = 0;
    std::int8_t gender = 1;
    std::string avatar = "1";
    std::int32_t level = 1;
    bool ready = false;
};

struct Table {
    std::int32_t channel = 0, number = 0, ownerId = -1, mapId = 1;
    std::string name, password;
    std::int32_t seats = 4, betType = 0, betMoney = 0;
};
Msg joinAnswer(const Table& table, const std::vector<Seated>& players);  // 104/0
Msg someoneJoined(std::int32_t seat, const Seated& player);             // 104/6
Msg someoneLeft(std::int32_t leaverId, std::int32_t ownerId);           // 14

struct TeamEntry {
    std::int32_t id = 0;
    std::int8_t team = 0;
    std::int64_t stone = 0, gold = 0;
};
Msg teamInfo(std::int32_t channel, std::int32_t number, const std::vector<TeamEntry>& entries);  // 104/18
Msg ready(std::int32_t playerId, bool ready);                                                   // 108
Msg kick(std::int32_t channel, std::int32_t number, std::int32_t playerId);                     // 104/11
Msg avatar(std::int32_t playerId, const std::string& avatar);                                   // 104/21: what he wears now

struct MapEntry {
    std::int32_t id = 0;
    std::string name;
    std::int32_t level = 0;
};
Msg mapList(std::int32_t kind, const std::vector<MapEntry>& maps);  // 104/25: 0 normal, 1 boss
// 104/26: the table's new map with its layers (a picture id, its place and depth).
struct Layer {
    std::int32_t id = 0, x = 0, y = 0, z = 0;
};
Msg chosenMap(std::int32_t channel, std::int32_t number, const MapEntry& map, std::int32_t width = 1400,
              std::int32_t height = 800, const std::vector<Layer>& layers = {});
Msg roomName(bool accepted, const std::string& name);           // 104/40
Msg seatCount(bool accepted, std::int32_t seats);               // 104/7
Msg password(bool accepted, const std::string& password);       // 104/10
Msg chat(std::int32_t channel, std::int32_t number, std::int32_t playerId, const std::string& text);  // 104/9
Msg error(const std::string& text);                             // 10

struct Profile {
    std::int32_t id = 0;
    std::string name;
    std::int32_t gender = 1, level = 1;
    std::int64_t gold = 0, stone = 0;
    std::int32_t attack = 0, defend = 0, hp = 0, strength = 0, accuracy = 0, evade = 0;
    std::int32_t win = 0, lose = 0, giveUp = 0;
    float winRate = 0;
    std::int32_t extraAttack = 0, extraAccuracy = 0, extraDefend = 0, extraEvade = 0, extraHp = 0, extraStrength = 0;
};
Msg userInfo(const Profile& profile);  // 104/38

// 104/52: the answer to a bet; the kind (1 gold, 0 stone) and amount the table now holds.
Msg betAnswer(bool accepted, const std::string& text, std::int8_t kind, std::int32_t amount);
// 104/43: the players the owner may invite, in the server's order.
struct Invitable {
    std::int32_t id = 0;
    std::string name;
    std::int32_t level = 1;
    bool isFriend = false;
};
Msg invitablePlayers(const std::vector<Invitable>& players);

// 104/1: a battle starts at the table, with its settings and no fighters.
Msg start(std::int32_t channel, std::int32_t number, std::int32_t firstTurn);
// 104/16: the battle is over; each side's rows with their levels and stone as they now stand.
struct ResultRow {
    std::int32_t id = 0, level = 1;
    std::int64_t stone = 0;
    std::int32_t stoneWon = 0, expWon = 0;
    std::int32_t expRemain = 0, expRequire = 100, goldWon = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> items;  // picture id, amount
};
// A row naming its player, level, stone and what the battle brought; the rest as defaulted.
inline ResultRow row(std::int32_t id, std::int32_t level, std::int64_t stone, std::int32_t stoneWon, std::int32_t expWon) {
    ResultRow result;
    result.id = id;
    result.level = level;
    result.stone = stone;
    result.stoneWon = stoneWon;
    result.expWon = expWon;
    return result;
}
Msg finish(std::int32_t channel, std::int32_t number, std::int8_t winningTeam, const std::vector<ResultRow>& winners,
           const std::vector<ResultRow>& losers);

}  // namespace tavix::testing::table
