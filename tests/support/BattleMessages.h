#pragma once
// The game server's battle messages, built field by field in wire order: the start with its
// fighters, every player loaded, walks, shots, the next turn, spells, bonuses, teleports,
// pushes, hit points and the boss story. Shared by the battle's tests, the end-to-end tests
// and the stand-in's world (table messages such as the finish are in TableMessages.h).

#include "support/ScriptedGameServer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavix::testing::fight {

// One fighter of the start message; a non-zero boss type brings its name, look and team.
struct Fighter {
    std::int32_t id = 0;
    float x = 0, y = 0;              // foot point
    float radius = 12, footLength = 12;
    std::int32_t hp = 1000, strength = 100, armor = 0;
    std::int32_t element = 101;
    std::int8_t gravity = 1;
    std::int32_t bossType = 0;
    std::string bossName, bossAvatar;
    std::int8_t team = 0;
};

struct Settings {
    std::int32_t timeInTurn = 20, maxTimes = 60;
    std::int32_t whoFire = 0;
    std::int8_t windForce = 0;
    std::int32_t windAngle = 0;
    bool explosionAllow = true;
};

Msg start(std::int32_t channel, std::int32_t number, const Settings& settings, const std::vector<Fighter>& fighters);  // 104/1
Msg doneLoading();  // 104/30

// 104/2: a walk as (direction, steps) stretches: 1 left, 2 right.
Msg move(std::int32_t channel, std::int32_t number, std::int32_t who, float endX, float endY,
         const std::vector<std::pair<std::int8_t, std::int32_t>>& stretches);

struct Bullet {
    std::int8_t effType = -1;
    float dirX = 0, dirY = 0;  // launch velocity
    float posX = 0, posY = 0;  // launch point
    float expX = 0, expY = 0;  // explosion point
    float duration = 1;        // flight time, seconds
    std::vector<std::pair<std::int32_t, std::int32_t>> damage;  // player id, damage
};
// 104/4: type 7 ice, 6 and 3 flying, others exploding.
Msg fire(std::int32_t channel, std::int32_t number, std::int32_t who, const std::vector<Bullet>& bullets,
         std::int8_t type = 0, std::int32_t special = 0);

struct State {
    std::int32_t id = 0;
    float footX = 0, footY = 0, centerX = 0, centerY = 0;
    std::int32_t hp = 0, strength = 0;
    std::string status;  // codes separated by ";"
};
Msg nextTurn(std::int32_t channel, std::int32_t number, std::int32_t whoMove, std::int8_t windForce,
             std::int32_t windAngle, const std::vector<State>& states);  // 104/14

// 104/22: a spell used (or refused) with its strength cost.
Msg itemUse(std::int32_t channel, std::int32_t number, std::int32_t who, std::int32_t itemId, bool success,
            std::int32_t strengthCost = 0, std::int8_t cooldown = 2);
Msg bonus(std::int32_t channel, std::int32_t number, std::int32_t who, std::int8_t kind, std::int32_t amount);  // 104/3
Msg teleport(std::int32_t who, float x, float y, float centerX, float centerY);  // 104/45
Msg push(std::int32_t channel, std::int32_t number, std::int32_t who, float x, float y, std::int8_t direction,
         std::int32_t steps);  // 104/68
struct HitPoints {
    std::int32_t id = 0, hp = 0, strength = 0;
    float x = 0, y = 0;
};
Msg playerInfo(std::int32_t channel, std::int32_t number, const std::vector<HitPoints>& rows);  // 104/19
Msg story(const std::vector<std::string>& pages);  // 104/48

}  // namespace tavix::testing::fight
