/*
 * Each builder opens a Msg with 104 and a sub-command byte, then chains the body's fields and
 * returns the message by value. Nothing is kept between calls, so they can be called in any order.
 * The chain order is the wire layout: swapping two calls or changing a width shifts the fields
 * after it.
 */
#include "support/BattleMessages.h"

namespace tavix::testing::fight {

// No fighter count is written, so the rows simply run to the end of the message. A row has no
// fixed length either: the name, avatar and team follow only when bossType is not 0. The foot
// point goes out twice, first after the id and again after the element.
Msg start(std::int32_t channel, std::int32_t number, const Settings& s, const std::vector<Fighter>& fighters) {
    Msg m(104);
    m.byte(1).i32(channel).i32(number).i32(s.timeInTurn).i32(s.maxTimes).i32(s.whoFire).byte(s.windForce)
        .i32(s.windAngle).byte(s.explosionAllow ? 1 : 0);
    for (const auto& f : fighters) {
        m.i32(f.id).f32(f.x).f32(f.y).f32(f.radius).f32(f.footLength).i32(f.hp).i32(f.strength).i32(f.armor)
            .i32(f.element).f32(f.x).f32(f.y).byte(f.gravity).i32(f.bossType);
        if (f.bossType != 0) m.utf(f.bossName).utf(f.bossAvatar).byte(f.team);
    }
    return m;
}

Msg doneLoading() { return Msg(104).byte(30); }

Msg move(std::int32_t channel, std::int32_t number, std::int32_t who, float endX, float endY,
         const std::vector<std::pair<std::int8_t, std::int32_t>>& stretches) {
    Msg m(104);
    m.byte(2).i32(channel).i32(number).i32(who).f32(endX).f32(endY);
    for (const auto& [direction, steps] : stretches) m.byte(direction).i32(steps);
    return m;
}

// Unlike the other lists here, bullets and their damage pairs carry counts, because more fields
// follow them. One bullet hurting two players writes count 1, effType, seven floats, count 2, four
// integers, then special. Both counts are cast to a signed byte, so they hold at most 127.
Msg fire(std::int32_t channel, std::int32_t number, std::int32_t who, const std::vector<Bullet>& bullets,
         std::int8_t type, std::int32_t special) {
    Msg m(104);
    m.byte(4).i32(channel).i32(number).i32(who).i32(0).byte(type).byte(std::int8_t(bullets.size()));
    for (const auto& b : bullets) {
        m.byte(b.effType).f32(b.dirX).f32(b.dirY).f32(b.posX).f32(b.posY).f32(b.expX).f32(b.expY).f32(b.duration)
            .byte(std::int8_t(b.damage.size()));
        for (const auto& [id, amount] : b.damage) m.i32(id).i32(amount);
    }
    m.i32(special);
    return m;
}

Msg nextTurn(std::int32_t channel, std::int32_t number, std::int32_t whoMove, std::int8_t windForce,
             std::int32_t windAngle, const std::vector<State>& states) {
    Msg m(104);
    m.byte(14).i32(channel).i32(number).i32(whoMove).byte(windForce).i32(windAngle);
    for (const auto& s : states)
        m.i32(s.id).f32(s.footX).f32(s.footY).f32(s.centerX).f32(s.centerY).i32(s.hp).i32(s.strength).utf(s.status);
    return m;
}

Msg itemUse(std::int32_t channel, std::int32_t number, std::int32_t who, std::int32_t itemId, bool success,
            std::int32_t strengthCost, std::int8_t cooldown) {
    Msg m(104);
    // A refusal is sent as -1, not as 0 like the false flag in start.
    m.byte(22).i32(channel).i32(number).i32(who).i32(itemId).byte(success ? 1 : -1).byte(0).byte(cooldown)
        .i32(strengthCost).i32(0);
    return m;
}

Msg bonus(std::int32_t channel, std::int32_t number, std::int32_t who, std::int8_t kind, std::int32_t amount) {
    Msg m(104);
    m.byte(3).i32(channel).i32(number).i32(who).byte(kind).i32(amount);
    return m;
}

// Takes no channel or table number: the player id directly follows the sub-command.
Msg teleport(std::int32_t who, float x, float y, float centerX, float centerY) {
    Msg m(104);
    m.byte(45).i32(who).f32(x).f32(y).f32(centerX).f32(centerY);
    return m;
}

Msg push(std::int32_t channel, std::int32_t number, std::int32_t who, float x, float y, std::int8_t direction,
         std::int32_t steps) {
    Msg m(104);
    m.byte(68).i32(channel).i32(number).i32(who).f32(x).f32(y).byte(direction).i32(steps);
    return m;
}

Msg playerInfo(std::int32_t channel, std::int32_t number, const std::vector<HitPoints>& rows) {
    Msg m(104);
    m.byte(19).i32(channel).i32(number);
    for (const auto& r : rows) m.i32(r.id).i32(r.hp).i32(r.strength).f32(r.x).f32(r.y);
    return m;
}

Msg story(const std::vector<std::string>& pages) {
    Msg m(104);
    // A zero byte precedes the pages, which are not counted.
    m.byte(48).byte(0);
    for (const auto& page : pages) m.utf(page);
    return m;
}

}  // namespace tavix::testing::fight
