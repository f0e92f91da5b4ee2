#pragma once
// The fields of the session and system answers, read on the connection's reader thread into
// plain values that are handed to the main thread, where they change the records. Each read
// takes the message positioned after its command (and sub-command) byte and reads the fields
// in wire order; a read past the end throws MessageRangeError and nothing is handed over.

#include "net/Message.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

class ConfigController;
class Lobby;
class Player;

// 3 login success.
struct LoginSuccessData {
    std::int32_t playerId = 0;
    std::string userName;
    std::string sessionKey;
    static LoginSuccessData read(Message& message);
};

// 102 registration answer.
struct RegisterInfoData {
    static constexpr std::int8_t kAccepted = 1;
    std::int8_t status = 0;
    std::string notice;
    std::string activationData;  // JSON text of the SMS activation; only with status 1
    static RegisterInfoData read(Message& message);
};

// 21 character-creation answer.
struct CreateCharacterData {
    static constexpr std::int8_t kNoCharacter = 0;
    static constexpr std::int8_t kCharacterExists = 1;
    static constexpr std::int8_t kRefused = 2;
    std::int8_t result = 0;
    std::string reason;  // only with kRefused
    static CreateCharacterData read(Message& message);
};

// 61 game type: the own character's figures after the character exists.
struct GameTypeData {
    std::string userName;
    std::int32_t expRemain = 0;
    std::int32_t progressHundredths = 0;  // level progress in hundredths of a percent
    std::int64_t stone = 0;
    std::int64_t chargeMoney = 0;
    std::string avatar;
    static GameTypeData read(Message& message);
    float percent() const { return static_cast<float>(progressHundredths / 100.0); }
    void applyTo(Player& player) const;
};

// 111/0 element-choice answer.
struct ChoseMagicData {
    std::int8_t success = 0;  // non-zero: the element was taken
    std::string reason;       // empty on success
    static ChoseMagicData read(Message& message);
};

// 100 password-change answer.
struct ChangePassData {
    std::int8_t result = 0;  // 1 the password was changed
    std::string text;
    static ChangePassData read(Message& message);
};

// 45 server notice and 48 new-version notice.
struct ServerNoticeData {
    static constexpr std::int8_t kInformation = 0;
    static constexpr std::int8_t kPopup = 1;
    static constexpr std::int8_t kLink = 2;
    std::int8_t kind = 0;
    std::string text;
    std::optional<std::string> link;  // kind 2 and the new-version notice
    static ServerNoticeData read(Message& message);           // 45: a kind other than 0..2 reads nothing more
    static ServerNoticeData readClientVersion(Message& message);  // 48: text and link, kind kLink
    bool shown() const { return kind == kInformation || kind == kPopup || kind == kLink; }
};

// 22 player information after a purchase.
struct SysPlayerInfoData {
    static constexpr std::int32_t kOwnFiguresService = 17;
    std::int32_t serviceId = 0;
    std::int32_t playerId = 0;
    std::int32_t level = 0;
    std::int32_t expRemain = 0;
    std::int32_t expRequire = 0;
    std::int64_t gold = 0;
    std::int64_t stone = 0;
    static SysPlayerInfoData read(Message& message);
    // Service 17 about this player: level, experience and both balances replaced. True when applied.
    bool applyTo(Player& player) const;
};

// 111/1 game configuration: seventeen fields in this order.
struct GameConfigData {
    std::int32_t lvlShowSocial = 0;
    std::int32_t lvlShowFleaMarket = 0;
    std::int32_t lvlShowTransform = 0;
    std::int32_t lvlJoinBet = 0;
    std::int32_t lvlIncreaseItemStat = 0;
    std::int32_t lvlAddMagicItem = 0;
    std::int32_t lvlGotoBoss = 0;
    std::int32_t minBetStone = 0;
    std::int32_t minBetGold = 0;
    std::int32_t maxBetAmount = 0;
    std::int32_t minFleaAmount = 0;
    std::int32_t maxFleaAmount = 0;
    std::int32_t lvlBuyTransaction = 0;
    bool isInEvent = false;
    std::string eventLink;
    std::int32_t gold_to_stone_ratio = 0;
    std::int32_t stone_to_gold_ratio = 0;
    static GameConfigData read(Message& message);
    void applyTo(ConfigController& config) const;
};

// 6 lobby list: channels to the end of the message.
struct LobbyListData {
    std::vector<std::shared_ptr<Lobby>> lobbies;
    static LobbyListData read(Message& message);
    // The first game channel and the first boss channel ever listed become the channel ids.
    void takeChannelIds() const;
};

// 104/48 story content: one unused byte, then texts to the end of the message.
struct StoryContentData {
    std::vector<std::string> pages;
    static StoryContentData read(Message& message);
};

// The text the disconnect shows: the stored server error when it names the account or a
// time-out, otherwise the standard text (key "DISCONNECT_MESSAGE").
std::string disconnectMessageFor(const std::optional<std::string>& storedError, const std::string& standardText);

}  // namespace tavix
