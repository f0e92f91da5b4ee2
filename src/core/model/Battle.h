#pragma once
// Battle records: the start, move, fire and next-turn messages and the in-battle player
// information as the handlers read them, the player's own walk for the move request, and
// the battle scene's queued events (`ActionObject`). Plain data; a handler fills a fresh
// record completely before it hands it to the main thread.

#include "core/model/RecordField.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

class UnitCharacter;  // a battle character unit, made by the battle physics and units

// The battle settings: those of the start message, and the battle scene's own copy.
class GamePlayInfo {
    TAVIX_VALUE_FIELD(std::int32_t, timeInTurn, setTimeInTurn, 0)     // seconds for one turn
    TAVIX_VALUE_FIELD(std::int32_t, maxTimes, setMaxTimes, 0)
    TAVIX_VALUE_FIELD(std::int32_t, whoFire, setWhoFire, 0)           // player whose turn it is
    TAVIX_VALUE_FIELD(std::int32_t, windForce, setWindForce, 0)
    TAVIX_VALUE_FIELD(std::int32_t, windAngle, setWindAngle, 0)       // degrees
    TAVIX_VALUE_FIELD(bool, explosionAllow, setExplosionAllow, false) // shots carve the terrain

public:
    void setInfoWithWhoFire(std::int32_t whoFire, std::int32_t windForce, std::int32_t windAngle) {
        whoFire_ = whoFire;
        windForce_ = windForce;
        windAngle_ = windAngle;
    }
};

// The start message.
class startGameInfo {
    TAVIX_OBJECT_FIELD(std::vector<std::shared_ptr<UnitCharacter>>, charList, setCharList)  // one per fighter
    TAVIX_OBJECT_FIELD(GamePlayInfo, gameInfo, setGameInfo)
};

// The four character states a status text can name, by their codes.
enum CharacterStatus : std::int32_t {
    STATUS_INVISIBLE = 1,
    STATUS_FROZEN = 2,
    STATUS_IMMORTAL = 3,
    STATUS_POISONED = 103,
};

// One character's state for the new turn.
class PlayerDataNextTurn {
    TAVIX_VALUE_FIELD(std::int32_t, pID, setPID, 0)          // the character's user id
    TAVIX_VALUE_FIELD(float, centerX, setCenterX, 0.0f)      // body centre, map points
    TAVIX_VALUE_FIELD(float, centerY, setCenterY, 0.0f)
    TAVIX_VALUE_FIELD(float, footX, setFootX, 0.0f)          // foot point, map points
    TAVIX_VALUE_FIELD(float, fooxY, setFooxY, 0.0f)
    TAVIX_VALUE_FIELD(std::int32_t, pHP, setPHP, 0)
    TAVIX_VALUE_FIELD(std::int32_t, pStrength, setPStrength, 0)
    TAVIX_OBJECT_FIELD(std::string, status, setStatus)       // status codes separated by ";"

public:
    // The states the status text switches on, in the text's order and once for each time it
    // names one (the order matters: freezing ends invisibility); other codes are left out. A
    // state it does not name is switched off.
    std::vector<CharacterStatus> statusCodes() const;
};

// The next-turn message.
class NextturnData {
    TAVIX_OBJECT_FIELD(std::vector<PlayerDataNextTurn>, playerNextTurn, setPlayerNextTurn)  // message order
    TAVIX_VALUE_FIELD(std::int32_t, whoMove, setWhoMove, 0)   // player whose turn begins
    TAVIX_VALUE_FIELD(std::int32_t, windAngle, setWindAngle, 0)
    TAVIX_VALUE_FIELD(std::int8_t, windForce, setWindForce, 0)
};

// One bullet of a shot, as the server computed it.
class BulletDataNextTurn {
    TAVIX_VALUE_FIELD(std::int8_t, effType, setEffType, 0)   // -1 no scaling
    TAVIX_VALUE_FIELD(float, dirX, setDirX, 0.0f)            // launch velocity
    TAVIX_VALUE_FIELD(float, dirY, setDirY, 0.0f)
    TAVIX_VALUE_FIELD(float, posX, setPosX, 0.0f)            // launch point
    TAVIX_VALUE_FIELD(float, posY, setPosY, 0.0f)
    TAVIX_VALUE_FIELD(float, expX, setExpX, 0.0f)            // explosion point
    TAVIX_VALUE_FIELD(float, expY, setExpY, 0.0f)
    TAVIX_VALUE_FIELD(float, durMove, setDurMove, 0.0f)      // flight time, seconds
    TAVIX_OBJECT_FIELD(std::vector<std::int32_t>, person, setPerson)  // player id, damage, player id, ...

public:
    float scale() const;  // of the bullet and its explosion: 1 for -1, else (effType + 100) / 100

    // The part of this class's interface that only the tests use.
    // The damage list as (player id, damage) pairs, in order; an unpaired last number is ignored.
    std::vector<std::pair<std::int32_t, std::int32_t>> damagePairs() const;
};

// The fire message.
class BulletFireData {
public:
    static constexpr std::int8_t kIceBullet = 7;  // `type`; 6 and 3 fly, others explode
    static constexpr std::int8_t kFlyingBullet = 6;
    static constexpr std::int8_t kFlyingBulletToo = 3;

    TAVIX_OBJECT_FIELD(std::vector<BulletDataNextTurn>, bullets, setBullets)  // message order
    TAVIX_VALUE_FIELD(std::int32_t, itemID, setItemID, 0)
    TAVIX_VALUE_FIELD(std::int32_t, shootSpecial, setShootSpecial, 0)  // non-zero: special-power shot
    TAVIX_VALUE_FIELD(std::int8_t, type, setType, 0)
    TAVIX_VALUE_FIELD(std::int32_t, whoFire, setWhoFire, 0)
};

// One stretch of a walk.
class MoveItem {
public:
    static constexpr std::int8_t kLeft = 1;  // `direction`
    static constexpr std::int8_t kRight = 2;

    MoveItem() = default;
    MoveItem(std::int8_t direction, std::int32_t time) : direction_(direction), time_(time) {}

    TAVIX_VALUE_FIELD(std::int8_t, direction, setDirection, 0)
    TAVIX_VALUE_FIELD(std::int32_t, time, setTime, 0)  // one-point steps still to walk
};

// The move message.
class CharacterMoveData {
    TAVIX_OBJECT_FIELD(std::vector<MoveItem>, moveArray, setMoveArray)  // the walk, in order
    TAVIX_VALUE_FIELD(float, posX, setPosX, 0.0f)   // the mover's foot point when reported
    TAVIX_VALUE_FIELD(float, posY, setPosY, 0.0f)
    TAVIX_VALUE_FIELD(std::int32_t, whoMove, setWhoMove, 0)
};

// One row of the in-battle player information.
class PlayerInfoBatle {
    TAVIX_VALUE_FIELD(float, posY, setPosY, 0.0f)
    TAVIX_VALUE_FIELD(float, posX, setPosX, 0.0f)
    TAVIX_VALUE_FIELD(std::int32_t, hp, setHp, 0)
    TAVIX_VALUE_FIELD(std::int32_t, str, setStr, 0)
    TAVIX_VALUE_FIELD(std::int32_t, userID, setUserID, 0)
};

// The in-battle player information message.
class BatleUserInfo {
    TAVIX_OBJECT_FIELD(std::vector<PlayerInfoBatle>, userList, setUserList)
};

// Kinds of the battle scene's queued events (`ActionObject.actionType`), with what `values`
// holds for each.
enum BattleActionType : std::int32_t {
    ACTION_MOVE = 1,                  // shared_ptr<CharacterMoveData> of another player's walk
    ACTION_FIRE = 2,                  // shared_ptr<BulletFireData>; then the flying bullets
    ACTION_ITEM_USE = 3,              // shared_ptr<ItemInfo> of a successful use
    ACTION_SWITCH_TURN = 4,           // shared_ptr<NextturnData>
    ACTION_FINISH_GAME = 5,           // nothing
    ACTION_TRANSFORM = 6,             // user id, then foot x, foot y, centre x, centre y
    ACTION_SHOW_BONUS = 7,            // user id, bonus kind, amount
    ACTION_NEXT_STAGE = 8,            // nothing
    ACTION_LEAVE_GAME = 9,            // user id of the player who left
    ACTION_PUSH = 10,                 // user id, then x, y and direction
    ACTION_PLAYER_INFO = 11,          // shared_ptr<BatleUserInfo>
    ACTION_GAME_INFO = 12,            // shared_ptr<GamePlayInfo> of the start message
    ACTION_SHOW_STORY = 13,           // nothing
    ACTION_DONE_LOADING = 14,         // nothing
    ACTION_INIT_MAP_AND_SHOOTER = 15, // nothing
    ACTION_EXIT_GAME = 16,            // nothing
};

// When an event's message reached the machine, as the battle's timeline marks the event for the
// catch-up: the seconds on the turns' clock, and the seconds of frames the timeline had played by
// then.
struct ArrivalMark {
    double cameAt = 0;
    double played = 0;
};

// One entry of the battle scene's event queue.
class ActionObject {
public:
    ActionObject() = default;
    ActionObject(std::int32_t actionType, std::vector<std::any> values)
        : actionType_(actionType), values_(std::move(values)) {}

    std::int32_t getActionType() const { return actionType_; }

    TAVIX_VALUE_FIELD(std::int32_t, actionType, setActionType, 0)  // a BattleActionType
    TAVIX_OBJECT_FIELD(std::vector<std::any>, values, setValues)   // the event's arguments
    TAVIX_VALUE_FIELD(std::optional<ArrivalMark>, arrival, setArrival, std::nullopt)  // the timeline's mark
};

}  // namespace tavix
