/*
 * Builds the answers about a game table, from joining to the final results, as messages for a
 * scripted server. Most use command 104 with a sub-command byte first; leaving, ready and error
 * have commands of their own and start straight with their fields. Lists come in two forms: some
 * follow a count byte, others run to the end of the body.
 */
#include "support/TableMessages.h"

namespace tavix::testing::table {

Msg joinAnswer(const Table& t, const std::vector<Seated>& players) {
    Msg m(104);
    m.byte(0).i32(t.channel).i32(t.number).i32(t.ownerId).i32(t.mapId).utf(t.name).utf(t.password).i32(t.seats)
        .i32(t.betType).i32(t.betMoney);
    for (const auto& p : players) {
        m.i32(p.id);
        // An empty seat has id -1 and is written as that id alone, so seats keep their positions
        // while their lengths differ.
        if (p.id != -1) m.utf(p.name).i64(p.stone).byte(p.gender).utf(p.avatar).i32(p.level).boolean(p.ready);
    }
    return m;
}

Msg someoneJoined(std::int32_t seat, const Seated& p) {
    Msg m(104);
    // The player's fields follow the order of joinAnswer(), but the seat number goes ahead and no
    // ready flag closes them.
    m.byte(6).i32(seat).i32(p.id).utf(p.name).i64(p.stone).byte(p.gender).utf(p.avatar).i32(p.level);
    return m;
}

Msg someoneLeft(std::int32_t leaverId, std::int32_t ownerId) {
    Msg m(14);
    m.i32(leaverId).i32(ownerId);
    return m;
}

Msg teamInfo(std::int32_t channel, std::int32_t number, const std::vector<TeamEntry>& entries) {
    Msg m(104);
    m.byte(18).i32(channel).i32(number);
    // No count is sent, so the entries repeat until the body ends. Stone goes before gold, while
    // userInfo() has them the other way round.
    for (const auto& e : entries) m.i32(e.id).byte(e.team).i64(e.stone).i64(e.gold);
    return m;
}

Msg ready(std::int32_t playerId, bool isReady) {
    Msg m(108);
    m.i32(playerId).boolean(isReady);
    return m;
}

Msg kick(std::int32_t channel, std::int32_t number, std::int32_t playerId) {
    Msg m(104);
    m.byte(11).i32(channel).i32(number).i32(playerId);
    return m;
}

Msg avatar(std::int32_t playerId, const std::string& avatar) {
    Msg m(104);
    m.byte(21).i32(playerId).utf(avatar);
    return m;
}

Msg mapList(std::int32_t kind, const std::vector<MapEntry>& maps) {
    Msg m(104);
    m.byte(25).i32(kind);
    for (const auto& map : maps) m.i32(map.id).utf(map.name).i32(map.level);
    return m;
}

Msg chosenMap(std::int32_t channel, std::int32_t number, const MapEntry& map, std::int32_t width, std::int32_t height,
              const std::vector<Layer>& layers) {
    Msg m(104);
    // The layer count is one signed byte, so 127 layers are the most it can state.
    m.byte(26).i32(channel).i32(number).i32(map.id).utf(map.name).i32(width).i32(height).i32(map.level)
        .byte(std::int8_t(layers.size()));
    for (const auto& layer : layers) m.i32(layer.id).i32(layer.x).i32(layer.y).i32(layer.z);
    return m;
}

Msg roomName(bool accepted, const std::string& name) {
    Msg m(104);
    m.byte(40).byte(accepted ? 1 : 0);
    // A refusal ends after the flag, with no name behind it; seatCount() and password() work the
    // same way.
    if (accepted) m.utf(name);
    return m;
}

Msg seatCount(bool accepted, std::int32_t seats) {
    Msg m(104);
    m.byte(7).byte(accepted ? 1 : 0);
    if (accepted) m.i32(seats);
    return m;
}

Msg password(bool accepted, const std::string& pass) {
    Msg m(104);
    m.byte(10).byte(accepted ? 1 : 0);
    if (accepted) m.utf(pass);
    return m;
}

Msg chat(std::int32_t channel, std::int32_t number, std::int32_t playerId, const std::string& text) {
    Msg m(104);
    m.byte(9).i32(channel).i32(number).i32(playerId).utf(text);
    return m;
}

Msg error(const std::string& text) {
    Msg m(10);
    m.utf(text);
    return m;
}

Msg userInfo(const Profile& p) {
    Msg m(104);
    // The extras don't follow the order of the base stats: accuracy comes second and hp fifth,
    // where the base has defend and evade after attack, defend, hp, strength, accuracy.
    m.byte(38).i32(p.id).i32(p.gender).utf(p.name).i32(p.level).i64(p.gold).i64(p.stone).i32(p.attack).i32(p.defend)
        .i32(p.hp).i32(p.strength).i32(p.accuracy).i32(p.evade).i32(p.win).i32(p.lose).i32(p.giveUp).f32(p.winRate)
        .i32(p.extraAttack).i32(p.extraAccuracy).i32(p.extraDefend).i32(p.extraEvade).i32(p.extraHp).i32(p.extraStrength);
    return m;
}

Msg start(std::int32_t channel, std::int32_t number, std::int32_t firstTurn) {
    Msg m(104);
    // Only the channel, the number and firstTurn, the fifth i32, vary; the other fields are fixed.
    m.byte(1).i32(channel).i32(number).i32(20).i32(60).i32(firstTurn).byte(0).i32(0).byte(1);
    return m;
}

Msg betAnswer(bool accepted, const std::string& text, std::int8_t kind, std::int32_t amount) {
    Msg m(104);
    // Text, kind and amount are sent whether or not the bet was accepted, unlike the answers that
    // stop at a refusing flag.
    m.byte(52).byte(accepted ? 1 : 0).utf(text).byte(kind).i32(amount);
    return m;
}

Msg invitablePlayers(const std::vector<Invitable>& players) {
    Msg m(104);
    m.byte(43);
    for (const auto& p : players) m.i32(p.id).utf(p.name).i32(p.level).boolean(p.isFriend);
    return m;
}

Msg finish(std::int32_t channel, std::int32_t number, std::int8_t winningTeam, const std::vector<ResultRow>& winners,
           const std::vector<ResultRow>& losers) {
    Msg m(104);
    m.byte(16).i32(channel).i32(number);
    // Writes into m by reference, so the rows land in call order, right behind their own side's
    // count and team bytes. A row closes with its item count and that many picture and amount
    // pairs, so rows differ in length.
    const auto rows = [&m](const std::vector<ResultRow>& side) {
        for (const auto& r : side) {
            m.i32(r.id).i32(r.expRemain).i32(r.expRequire).i32(r.level).i64(r.stone).i32(r.stoneWon).i32(r.expWon)
                .i32(r.goldWon).byte(std::int8_t(r.items.size()));
            for (const auto& [picture, amount] : r.items) m.i32(picture).i32(amount);
        }
    };
    m.byte(std::int8_t(winners.size())).byte(winningTeam);
    rows(winners);
    // The losers get the other team number: winning team 0 gives 1, and any other value gives 0.
    // With no losers the count is 0 and the team byte is still sent.
    m.byte(std::int8_t(losers.size())).byte(std::int8_t(winningTeam == 0 ? 1 : 0));
    rows(losers);
    return m;
}

}  // namespace tavix::testing::table
