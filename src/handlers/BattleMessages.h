#pragma once
// The battle messages as the reader thread reads them: one typed value per message, filled
// completely before it is handed to the main thread. Each read function takes the message
// with its cursor after the sub-command byte and throws MessageRangeError when the body ends
// before a fixed field, or when a count byte announces more records than the rest of the
// body can hold (a count is signed: 128 and above read as negative and mean no records). A
// position, direction, radius or duration that is not a finite number throws MessageValueError.

#include "core/model/Battle.h"
#include "core/model/ItemInfo.h"
#include "core/model/Player.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

class Message;

// One fighter of the start message: what the battle units build its character from.
struct FighterSetup {
    std::int32_t playerId = 0;
    float x = 0.0f;                    // start position (foot point)
    float y = 0.0f;
    float radiusR1 = 0.0f;             // body radius
    float radiusR2 = 0.0f;             // foot length
    std::int32_t hp = 0;               // of the physics body
    std::int32_t strength = 0;
    std::int32_t armor = 0;
    std::int32_t elementType = 0;      // 101 .. 105
    float checkX = 0.0f;               // the position-check point
    float checkY = 0.0f;
    std::int8_t gravityEffect = 0;
    std::int8_t bossType = 0;          // the low byte of the wire int: 0 a player, 7 the gate
    bool isBoss = false;               // the wire int was non-zero: the three boss fields were sent
    std::string bossName;
    std::string bossAvatar;
    std::int32_t teamID = 0;
};

// 104/1 "SC_START_GAME".
struct BattleStart {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    GamePlayInfo gameInfo;
    std::vector<FighterSetup> fighters;  // wire order
};

// 104/14 "SC_NEXT_TURN", 104/2 "SC_MOVE", 104/4 "SC_FIRE".
struct NextTurn {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::shared_ptr<NextturnData> data;
};
struct Move {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::shared_ptr<CharacterMoveData> data;
};
struct Fire {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::shared_ptr<BulletFireData> data;
};

// 104/16 "SC_FINISH_GAME": one new Player with its Bonus per result row.
struct BattleFinish {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::int8_t winnerCount = 0;
    std::int8_t winningTeam = 0;
    std::vector<std::shared_ptr<Player>> winners;
    std::int8_t loserCount = 0;
    std::int8_t losingTeam = 0;
    std::vector<std::shared_ptr<Player>> losers;
};

// 104/22 "SC_ITEM_USE".
struct ItemUse {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    bool success = false;              // the result byte was not -1
    std::shared_ptr<ItemInfo> item;    // whoUse, itemId, itemIdForImage, cooldown, strengRequire
};

// 104/3 "SC_BONUS".
struct BonusPickup {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::int32_t userId = 0;
    std::int8_t kind = 0;
    std::int32_t amount = 0;
};

// 104/45 "SC_TRANFORMATION": a teleport; no ids.
struct Teleport {
    std::int32_t userId = 0;
    float x = 0.0f;
    float y = 0.0f;
    float centerX = 0.0f;
    float centerY = 0.0f;
};

// 104/68 "SC_PUSH".
struct Push {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::int32_t userId = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::int8_t direction = 0;
    std::int32_t total = 0;            // total wind effect: the push's steps, at most bounds::kWalkSteps
};

// 104/19 "SC_PLAYER_INFOR".
struct PlayerStates {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::shared_ptr<BatleUserInfo> info;
};

// 104/9 "SC_SYS_CHAT_ROOM".
struct RoomChat {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::int32_t userId = 0;
    std::string text;
};

// 104/50 "SC_CHAT_VOICE".
struct VoiceChat {
    std::int32_t roomId = 0;
    std::int32_t boardId = 0;
    std::int32_t userId = 0;
    std::string fileType;
    std::vector<std::uint8_t> sound;   // the rest of the body
};

// 104/36 "SC_GET_ALL_SPELLS".
struct SpellCatalogue {
    std::int32_t total = 0;
    std::vector<std::shared_ptr<ItemInfo>> spells;  // wire order
};

// 104/34 "SC_GET_USER_SPELLS".
struct ChosenSpells {
    std::int8_t slots = 0;
    std::vector<std::int32_t> spellIds;  // wire order
};

namespace battle_messages {

BattleStart readStart(Message& message);
NextTurn readNextTurn(Message& message);
Move readMove(Message& message);
Fire readFire(Message& message);
BattleFinish readFinish(Message& message);
ItemUse readItemUse(Message& message);
BonusPickup readBonus(Message& message);
Teleport readTeleport(Message& message);
Push readPush(Message& message);
PlayerStates readPlayerStates(Message& message);
RoomChat readRoomChat(Message& message);
VoiceChat readVoiceChat(Message& message);
std::shared_ptr<ItemInfo> readRewardItem(Message& message);  // 104/46: one owned item; the records run to the end
SpellCatalogue readSpellCatalogue(Message& message);
ChosenSpells readChosenSpells(Message& message);
std::int8_t readSpellChoice(Message& message);  // non-zero: the choice was accepted

// A signed count byte for records of at least minRecordBytes each: a negative count reads as
// no records; a count whose records cannot fit in the rest of the body throws
// MessageRangeError before any of them is read.
int readCount(Message& message, std::size_t minRecordBytes);

}  // namespace battle_messages
}  // namespace tavix
