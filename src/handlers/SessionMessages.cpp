/*
 * Decodes session and system answers into plain structs and, in separate steps, writes some of
 * them to the player, the configuration and the channel ids. Each read fills only its own result,
 * so it can run apart from the thread that owns the records; applyTo and takeChannelIds do the
 * writing later. The order of statements in a read is the wire format: swapping two shifts the
 * fields after them. Text that depends on a status byte is read only for the statuses that carry
 * it and otherwise keeps its default.
 */
#include "handlers/SessionMessages.h"

#include "core/ConfigController.h"
#include "core/GameController.h"
#include "core/model/Player.h"
#include "core/model/RoomRecords.h"
#include "core/model/ServerBounds.h"
#include "handlers/WireLists.h"

#include <array>
#include <string_view>

namespace tavix {

LoginSuccessData LoginSuccessData::read(Message& message) {
    LoginSuccessData data;
    data.playerId = message.readInt();
    data.userName = message.readUTF();
    data.sessionKey = message.readUTF();
    return data;
}

RegisterInfoData RegisterInfoData::read(Message& message) {
    RegisterInfoData data;
    data.status = message.readByte();
    data.notice = message.readUTF();
    // The second text is on the wire only for an accepted registration. Reading it for another
    // status would run past the end and throw, which would lose the notice as well.
    if (data.status == kAccepted) data.activationData = message.readUTF();
    return data;
}

CreateCharacterData CreateCharacterData::read(Message& message) {
    CreateCharacterData data;
    data.result = message.readByte();
    // Results 0 and 1 end after the byte, so reason stays empty for them.
    if (data.result == kRefused) data.reason = message.readUTF();
    return data;
}

GameTypeData GameTypeData::read(Message& message) {
    GameTypeData data;
    data.userName = message.readUTF();
    data.expRemain = message.readInt();
    data.progressHundredths = message.readInt();
    data.stone = message.readLong();
    data.chargeMoney = message.readLong();
    data.avatar = message.readUTF();
    return data;
}

// Balances are replaced, not added to. The message carries neither gold nor the level number, so
// both keep their earlier values.
void GameTypeData::applyTo(Player& player) const {
    player.setUsername(userName);
    player.level().setExpRemain(expRemain);
    // The wire value is in hundredths: 4567 becomes 45.67 percent.
    player.level().setPercent(percent());
    player.setGameMoney(stone);
    player.setChargMoney(chargeMoney);
    player.setAvatar(avatar);
}

ChoseMagicData ChoseMagicData::read(Message& message) {
    ChoseMagicData data;
    data.success = message.readByte();
    // Here the text follows the zero value, unlike the registration answer, where the extra text
    // follows status 1.
    if (data.success == 0) data.reason = message.readUTF();
    return data;
}

ChangePassData ChangePassData::read(Message& message) {
    ChangePassData data;
    data.result = message.readByte();
    data.text = message.readUTF();
    return data;
}

ServerNoticeData ServerNoticeData::read(Message& message) {
    ServerNoticeData data;
    data.kind = message.readByte();
    // An unknown kind leaves text and link unset, and shown() is then false, so a caller can tell
    // it from an empty notice.
    if (data.kind == kInformation || data.kind == kPopup) {
        data.text = message.readUTF();
    } else if (data.kind == kLink) {
        data.text = message.readUTF();
        data.link = message.readUTF();
    }
    return data;
}

ServerNoticeData ServerNoticeData::readClientVersion(Message& message) {
    ServerNoticeData data;
    // This message has no kind byte, so the kind is set by hand; it makes shown() true and marks
    // the link as present.
    data.kind = kLink;
    data.text = message.readUTF();
    data.link = message.readUTF();
    return data;
}

SysPlayerInfoData SysPlayerInfoData::read(Message& message) {
    SysPlayerInfoData data;
    data.serviceId = message.readInt();
    data.playerId = message.readInt();
    data.level = message.readInt();
    data.expRemain = message.readInt();
    data.expRequire = message.readInt();
    data.gold = message.readLong();
    data.stone = message.readLong();
    return data;
}

bool SysPlayerInfoData::applyTo(Player& player) const {
    // Both ids are checked before the first setter, so the figures are either all replaced or all
    // left alone.
    if (serviceId != kOwnFiguresService || playerId != player.IDDB()) return false;
    player.level().setFigures(level, expRemain, expRequire);  // the level bar follows them
    player.setGold(gold);
    player.setGameMoney(stone);
    return true;
}

GameConfigData GameConfigData::read(Message& message) {
    // Levels travel as single bytes and amounts as ints, although both are kept in 32 bits. Seven
    // levels come first, then five amounts; lvlBuyTransaction is one more byte after the amounts,
    // not beside the other levels.
    GameConfigData data;
    data.lvlShowSocial = message.readByte();
    data.lvlShowFleaMarket = message.readByte();
    data.lvlShowTransform = message.readByte();
    data.lvlJoinBet = message.readByte();
    data.lvlIncreaseItemStat = message.readByte();
    data.lvlAddMagicItem = message.readByte();
    data.lvlGotoBoss = message.readByte();
    data.minBetStone = message.readInt();
    data.minBetGold = message.readInt();
    data.maxBetAmount = message.readInt();
    data.minFleaAmount = message.readInt();
    data.maxFleaAmount = message.readInt();
    data.lvlBuyTransaction = message.readByte();
    data.isInEvent = message.readBool() != 0;
    data.eventLink = message.readUTF();
    data.gold_to_stone_ratio = message.readInt();
    data.stone_to_gold_ratio = message.readInt();
    return data;
}

void GameConfigData::applyTo(ConfigController& config) const {
    config.setLvlShowSocial(lvlShowSocial);
    config.setLvlShowFleaMarket(lvlShowFleaMarket);
    config.setLvlShowTransform(lvlShowTransform);
    config.setLvlJoinBet(lvlJoinBet);
    config.setLvlIncreaseItemStat(lvlIncreaseItemStat);
    config.setLvlAddMagicItem(lvlAddMagicItem);
    config.setLvlGotoBoss(lvlGotoBoss);
    config.setMinBetStone(minBetStone);
    config.setMinBetGold(minBetGold);
    config.setMaxBetAmount(maxBetAmount);
    config.setMinFleaAmount(minFleaAmount);
    config.setMaxFleaAmount(maxFleaAmount);
    config.setLvlBuyTransaction(lvlBuyTransaction);
    config.setIsInEvent(isInEvent);
    config.setEventLink(eventLink);
    config.setGold_to_stone_ratio(gold_to_stone_ratio);
    config.setStone_to_gold_ratio(stone_to_gold_ratio);
}

LobbyListData LobbyListData::read(Message& message) {
    LobbyListData data;
    // The list has no count in front: rows of four ints follow one another until the message ends,
    // with kListRows passed as the row limit.
    data.lobbies = wire_lists::readToEnd(message, bounds::kListRows, [](Message& m) {
        auto lobby = std::make_shared<Lobby>();
        lobby->setLobbyId(m.readInt());
        lobby->setMaxPlayer(m.readInt());
        lobby->setCountPlayer(m.readInt());
        lobby->setType(m.readInt());
        return lobby;
    });
    return data;
}

// An id of -1 means not chosen yet, so a list that arrives again changes nothing. With both ids at
// -1, game channels 5 and 7 in that order give 5; 7 fails the -1 test.
void LobbyListData::takeChannelIds() const {
    for (const auto& lobby : lobbies) {
        if (lobby->type() == Lobby::kGameChannel && GameController::getGameChannelId() == -1) {
            GameController::setGameChannelId(lobby->lobbyId());
        } else if (lobby->type() == Lobby::kBossChannel && GameController::getBossChannelId() == -1) {
            GameController::setBossChannelId(lobby->lobbyId());
        }
    }
}

StoryContentData StoryContentData::read(Message& message) {
    StoryContentData data;
    // The byte must still be consumed, or the first page's text would be read from one byte too
    // early.
    message.readByte();  // not used
    data.pages = wire_lists::readToEnd(message, bounds::kListRows, [](Message& m) { return m.readUTF(); });
    return data;
}

std::string disconnectMessageFor(const std::optional<std::string>& storedError, const std::string& standardText) {
    // Server texts that explain the end themselves (the account is used elsewhere, the time
    // ran out) are shown as they are.
    static constexpr std::array<std::string_view, 4> kSelfExplaining{"tài khoản", "account", "thời gian", "timeout"};
    if (storedError) {
        // The words are looked for anywhere in the text with matching case, so "this account is in
        // use" is returned whole. An empty stored error contains none of them and gives the
        // standard text.
        for (auto word : kSelfExplaining) {
            if (storedError->find(word) != std::string::npos) return *storedError;
        }
    }
    return standardText;
}

}  // namespace tavix
