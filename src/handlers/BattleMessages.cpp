/*
 * Turns the body of each battle message into one typed value. Fields are read strictly in wire
 * order, and a field nobody keeps is still read, because skipping it would shift those after it.
 * Lists come in two shapes: behind a count byte, which fitCount checks against the bytes left, or
 * running to the end of the body under an upper bound given to readToEnd. A failed read throws out
 * of the function before it returns, so the caller never receives a half-filled value.
 */
#include "handlers/BattleMessages.h"

#include "core/model/ServerBounds.h"
#include "handlers/ItemFields.h"
#include "handlers/WireLists.h"
#include "net/Message.h"

#include <algorithm>
#include <cmath>

namespace tavix::battle_messages {
namespace {

using wire_lists::fitCount;

// A place, direction, size or duration in the battle: one that is not a finite number refuses
// the message whole, like a value the client cannot take (the screens and the physics would turn
// it into pixels and steps).
float readFinite(Message& message) {
    // The four bytes are consumed before the test, so after a throw the message stands in the
    // middle of a record and cannot be read further. NaN and both infinities are refused.
    const float value = message.readFloat();
    if (!std::isfinite(value)) throw MessageValueError();
    return value;
}

// Smallest wire size of the records behind a count byte.
constexpr std::size_t kBulletBytes = 1 + 7 * 4 + 1;          // effect, 7 floats, pair count
// These sizes must follow the read order of the functions below. Too large a size would refuse
// valid messages; too small a one would let a count pass that the body cannot hold.
constexpr std::size_t kDamagePairBytes = 4 + 4;              // player id, damage
// A row without items takes 16 + 8 + 12 + 1 = 37 bytes, so ten announced rows need at least 370
// bytes left. The items of a row are checked separately when their own count is read.
constexpr std::size_t kResultRowBytes = 4 * 4 + 8 + 3 * 4 + 1;  // ids and levels, stone, rewards, item count
constexpr std::size_t kRewardItemBytes = 4 + 4;              // image id, amount

// The win flag is not on the wire: the caller passes it according to the list the row stands in.
std::shared_ptr<Player> readResultRow(Message& message, bool isWin) {
    auto player = std::make_shared<Player>();
    player->setIDDB(message.readInt());
    player->level().setExpRemain(message.readInt());
    player->level().setExpRequire(message.readInt());
    player->level().setLv(message.readInt());
    player->setGameMoney(message.readLong());
    Bonus bonus;
    bonus.setStone(message.readInt());
    bonus.setExp(message.readInt());
    bonus.setGold(message.readInt());
    const auto announced = message.readByte();
    // The announced number is passed on as sent, while the loop runs on the checked one. A wire
    // byte of 200 reads as -56: that is what the bonus gets, and no item is read.
    bonus.setNumItems(announced);
    const int items = fitCount(message, announced, kRewardItemBytes);
    for (int i = 0; i < items; ++i) {
        BonusItem item;
        item.setImageId(message.readInt());
        item.setNumItems(message.readInt());
        bonus.arrItems().push_back(item);
    }
    bonus.setIsWin(isWin);
    player->setBonus(std::move(bonus));
    return player;
}

}  // namespace

// Consumes the count byte itself, so it suits only lists whose records follow the count directly.
// Where another field stands in between, as in readFinish, fitCount is called with the stored
// count.
int readCount(Message& message, std::size_t minRecordBytes) {
    return fitCount(message, message.readByte(), minRecordBytes);
}

namespace {

// Records differ in length: 49 bytes for a player, and two strings and a byte more for a boss. The
// next fighter is found only if this one is read to its exact end.
FighterSetup readFighter(Message& message) {
    FighterSetup fighter;
    fighter.playerId = message.readInt();
    fighter.x = readFinite(message);
    fighter.y = readFinite(message);
    fighter.radiusR1 = readFinite(message);
    fighter.radiusR2 = readFinite(message);
    fighter.hp = message.readInt();
    fighter.strength = message.readInt();
    fighter.armor = message.readInt();
    fighter.elementType = message.readInt();
    fighter.checkX = readFinite(message);
    fighter.checkY = readFinite(message);
    fighter.gravityEffect = message.readByte();
    const std::int32_t bossType = message.readInt();
    fighter.bossType = static_cast<std::int8_t>(bossType & 0xFF);
    // Tests the whole int, not the low byte kept above. A wire value of 256 gives bossType 0 but
    // isBoss true, and the three extra fields are read.
    fighter.isBoss = bossType != 0;
    if (fighter.isBoss) {
        fighter.bossName = message.readUTF();
        fighter.bossAvatar = message.readUTF();
        fighter.teamID = message.readByte();
    }
    return fighter;
}

}  // namespace

BattleStart readStart(Message& message) {
    BattleStart start;
    start.roomId = message.readInt();
    start.boardId = message.readInt();
    // A reference, so the setters below write into the value being returned.
    auto& info = start.gameInfo;
    info.setTimeInTurn(message.readInt());
    info.setMaxTimes(message.readInt());
    info.setWhoFire(message.readInt());
    info.setWindForce(message.readByte());
    info.setWindAngle(message.readInt());
    info.setExplosionAllow(message.readByte() != 0);
    // A fighter for each of the table's players and the stage's bosses: a battle has no more.
    start.fighters = wire_lists::readToEnd(message, bounds::kBattleFighters, readFighter);
    return start;
}

NextTurn readNextTurn(Message& message) {
    NextTurn turn;
    turn.roomId = message.readInt();
    turn.boardId = message.readInt();
    auto data = std::make_shared<NextturnData>();
    data->setWhoMove(message.readInt());
    data->setWindForce(message.readByte());
    data->setWindAngle(message.readInt());
    // A state for each fighter: a battle has no more than its fighters.
    data->setPlayerNextTurn(wire_lists::readToEnd(message, bounds::kBattleFighters, [](Message& m) {
        PlayerDataNextTurn state;
        state.setPID(m.readInt());
        state.setFootX(readFinite(m));
        state.setFooxY(readFinite(m));
        state.setCenterX(readFinite(m));
        state.setCenterY(readFinite(m));
        state.setPHP(m.readInt());
        state.setPStrength(m.readInt());
        state.setStatus(m.readUTF());
        return state;
    }));
    // Handed over only after every state has been read; a bad number in the last state discards
    // the earlier ones with it.
    turn.data = std::move(data);
    return turn;
}

Move readMove(Message& message) {
    Move move;
    move.roomId = message.readInt();
    move.boardId = message.readInt();
    auto data = std::make_shared<CharacterMoveData>();
    data->setWhoMove(message.readInt());
    data->setPosX(readFinite(message));
    data->setPosY(readFinite(message));
    // Each step, and each used-up stretch, is replayed in a frame of its own: a walk keeps its
    // stretches, in order, up to the frames one walk may take, so no walk holds the battle's
    // queue up for good.
    int framesLeft = bounds::kWalkSteps;
    while (message.available()) {
        // Both fields are read before the frame check, so stretches past the limit are still
        // consumed and a body cut off in the middle of one still throws.
        const std::int8_t direction = message.readByte();
        const std::int32_t steps = message.readInt();
        if (framesLeft == 0) continue;
        const int kept = bounds::countWithin(steps, framesLeft);
        // A stretch without steps costs one frame too, so a long row of empty ones also reaches
        // the limit. With 100 frames left, 30 steps leave 70, 0 steps leave 69, and 500 steps are
        // cut to 69 and leave none.
        framesLeft -= std::max(kept, 1);
        // Only a positive number of steps is cut; zero and negative values go through as sent.
        data->moveArray().emplace_back(direction, steps > 0 ? kept : steps);
    }
    move.data = std::move(data);
    return move;
}

Fire readFire(Message& message) {
    Fire fire;
    fire.roomId = message.readInt();
    fire.boardId = message.readInt();
    auto data = std::make_shared<BulletFireData>();
    data->setWhoFire(message.readInt());
    data->setItemID(message.readInt());
    data->setType(message.readByte());
    // The smallest bullet takes 1 + 28 + 1 = 30 bytes, so a count of 3 needs at least 90 bytes
    // left.
    const int bullets = readCount(message, kBulletBytes);
    for (int b = 0; b < bullets; ++b) {
        BulletDataNextTurn bullet;
        bullet.setEffType(message.readByte());
        bullet.setDirX(readFinite(message));
        bullet.setDirY(readFinite(message));
        bullet.setPosX(readFinite(message));
        bullet.setPosY(readFinite(message));
        bullet.setExpX(readFinite(message));
        bullet.setExpY(readFinite(message));
        bullet.setDurMove(readFinite(message));
        // The pair count is checked against the whole rest of the body, later bullets included,
        // not against a share for this bullet.
        const int pairs = readCount(message, kDamagePairBytes);
        for (int p = 0; p < pairs; ++p) {
            // The list is flat, with ids and damages taking turns: the pairs (7, 120) and (9, 45)
            // become 7, 120, 9, 45. Both pushes must stay together and in this order.
            bullet.person().push_back(message.readInt());  // player id
            bullet.person().push_back(message.readInt());  // damage
        }
        data->bullets().push_back(std::move(bullet));
    }
    // An optional last field: when the body ends after the bullets, the data keeps the value it
    // was created with.
    if (message.available()) data->setShootSpecial(message.readInt());
    fire.data = std::move(data);
    return fire;
}

BattleFinish readFinish(Message& message) {
    BattleFinish finish;
    finish.roomId = message.readInt();
    finish.boardId = message.readInt();
    finish.winnerCount = message.readByte();
    finish.winningTeam = message.readByte();
    // The team byte stands between the count and the rows, so the check comes after both. The
    // stored count stays as sent and may be negative; the size of the list tells how many rows
    // were read.
    const int winners = fitCount(message, finish.winnerCount, kResultRowBytes);
    for (int i = 0; i < winners; ++i) finish.winners.push_back(readResultRow(message, true));
    finish.loserCount = message.readByte();
    finish.losingTeam = message.readByte();
    // Checked only now, because the losers' count and team lie behind the last winner row.
    const int losers = fitCount(message, finish.loserCount, kResultRowBytes);
    for (int i = 0; i < losers; ++i) finish.losers.push_back(readResultRow(message, false));
    return finish;
}

ItemUse readItemUse(Message& message) {
    ItemUse use;
    use.roomId = message.readInt();
    use.boardId = message.readInt();
    auto item = std::make_shared<ItemInfo>();
    item->setWhoUse(message.readInt());
    const std::int32_t itemId = message.readInt();
    item->setItemId(itemId);
    item->setItemIdForImage(itemId);
    const std::int8_t result = message.readByte();
    message.readByte();  // not used
    item->setCooldown(message.readByte());
    item->setStrengRequire(message.readInt());
    message.readInt();   // not used
    // Only -1, the wire byte 255, means failure; 0 is a success. The remaining fields are read
    // either way, so the item is filled for a failed use as well.
    use.success = result != -1;
    use.item = std::move(item);
    return use;
}

BonusPickup readBonus(Message& message) {
    BonusPickup bonus;
    bonus.roomId = message.readInt();
    bonus.boardId = message.readInt();
    bonus.userId = message.readInt();
    bonus.kind = message.readByte();
    bonus.amount = message.readInt();
    return bonus;
}

Teleport readTeleport(Message& message) {
    Teleport teleport;
    teleport.userId = message.readInt();
    teleport.x = readFinite(message);
    teleport.y = readFinite(message);
    teleport.centerX = readFinite(message);
    teleport.centerY = readFinite(message);
    return teleport;
}

Push readPush(Message& message) {
    Push push;
    push.roomId = message.readInt();
    push.boardId = message.readInt();
    push.userId = message.readInt();
    push.x = readFinite(message);
    push.y = readFinite(message);
    push.direction = message.readByte();
    // A push step a frame: a push takes no more frames than a walk may, so none holds the
    // battle's queue up for good (0 or below places the fighter at once, as sent).
    push.total = std::min(message.readInt(), std::int32_t{bounds::kWalkSteps});
    return push;
}

PlayerStates readPlayerStates(Message& message) {
    PlayerStates states;
    states.roomId = message.readInt();
    states.boardId = message.readInt();
    auto info = std::make_shared<BatleUserInfo>();
    // A row takes 12 + 8 = 20 bytes; a body that ends within a row throws rather than dropping the
    // tail.
    info->setUserList(wire_lists::readToEnd(message, bounds::kBattleFighters, [](Message& m) {
        PlayerInfoBatle row;
        row.setUserID(m.readInt());
        row.setHp(m.readInt());
        row.setStr(m.readInt());
        row.setPosX(readFinite(m));
        row.setPosY(readFinite(m));
        return row;
    }));
    states.info = std::move(info);
    return states;
}

RoomChat readRoomChat(Message& message) {
    RoomChat chat;
    chat.roomId = message.readInt();
    chat.boardId = message.readInt();
    chat.userId = message.readInt();
    chat.text = message.readUTF();
    return chat;
}

VoiceChat readVoiceChat(Message& message) {
    VoiceChat voice;
    voice.roomId = message.readInt();
    voice.boardId = message.readInt();
    voice.userId = message.readInt();
    voice.fileType = message.readUTF();
    // Takes all the bytes left, so it has to stay the last read.
    voice.sound = message.readData();
    return voice;
}

// One call consumes one record; repeating it up to the end of the body is the caller's part.
std::shared_ptr<ItemInfo> readRewardItem(Message& message) {
    return item_fields::readOwnedItem(message, false);
}

SpellCatalogue readSpellCatalogue(Message& message) {
    SpellCatalogue catalogue;
    // Kept beside the list but not used to limit the reading, so it can differ from the number of
    // spells.
    catalogue.total = message.readInt();
    // Each spell is a cell of the spell grids and the shop's chooser.
    catalogue.spells = wire_lists::readToEnd(message, bounds::kListRows, [](Message& m) {
        auto spell = std::make_shared<ItemInfo>();
        spell->setIsSkill(m.readBool() != 0);
        const std::int32_t spellId = m.readInt();
        spell->setItemId(spellId);
        spell->setItemIdForImage(spellId);
        spell->setItemName(m.readUTF());
        spell->setItemDescription(m.readUTF());
        spell->setItemGoldCost(m.readInt());
        spell->setItemCost(m.readInt());
        spell->setStrengRequire(m.readInt());
        const std::int32_t cooldown = m.readInt();
        // Both cooldown values start out equal, from the one number on the wire.
        spell->setCooldown(cooldown);
        spell->setCooldownForShow(cooldown);
        return spell;
    });
    return catalogue;
}

ChosenSpells readChosenSpells(Message& message) {
    ChosenSpells chosen;
    // The slot number is not compared with the ids that follow; there may be more or fewer of
    // them.
    chosen.slots = message.readByte();
    chosen.spellIds = wire_lists::readToEnd(message, bounds::kListRows, [](Message& m) { return m.readInt(); });
    return chosen;
}

std::int8_t readSpellChoice(Message& message) {
    return message.readByte();
}

}  // namespace tavix::battle_messages
