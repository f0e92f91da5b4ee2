#pragma once
// What the battle handlers ask of the battle screen (and, for a few callbacks, of the waiting
// rooms and menus): one small interface per callback. A screen answers a callback by deriving
// from its interface; the handler asks the current screen with dynamic_cast and skips a screen
// that does not answer. Every callback runs on the main thread. The battle screen queues each
// record as one event and plays the events one at a time; the handlers never change the scene.
//
//   callback                                   answered by
//   onStartGame                                battle (next boss stage), waiting rooms (open the battle)
//   initPhysicMapAndShooter, onBatleWithGameInfo, onNextTurnHandler, onMoveHandler,
//   onFireHandler, onFinishGame, onItemUseOnBattle, onBonusWithType, onTranformationWithUser,
//   onPushWithUserID, onPlayerInfoBattle, onDoneLoading, onChatVoice
//                                              battle
//   onChat                                     battle, waiting rooms
//   onReceiveSpellList                         main menu, bag, shop

#include "core/model/Battle.h"
#include "core/model/ItemInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

class OnStartGame {
public:
    virtual ~OnStartGame() = default;
    virtual void onStartGame() = 0;
};

class InitPhysicMapAndShooter {
public:
    virtual ~InitPhysicMapAndShooter() = default;
    virtual void initPhysicMapAndShooter() = 0;  // build the terrain and ObjectRegistry's shooterList
};

class OnBatleWithGameInfo {
public:
    virtual ~OnBatleWithGameInfo() = default;
    virtual void onBatleWithGameInfo(const GamePlayInfo& gameInfo) = 0;  // the start message's settings
};

class OnNextTurnHandler {
public:
    virtual ~OnNextTurnHandler() = default;
    virtual void onNextTurnHandler(std::shared_ptr<NextturnData> nextTurn) = 0;
};

class OnMoveHandler {
public:
    virtual ~OnMoveHandler() = default;
    virtual void onMoveHandler(std::shared_ptr<CharacterMoveData> move) = 0;  // another player's walk
};

class OnFireHandler {
public:
    virtual ~OnFireHandler() = default;
    virtual void onFireHandler(std::shared_ptr<BulletFireData> fire) = 0;
};

class OnFinishGame {
public:
    virtual ~OnFinishGame() = default;
    virtual void onFinishGame() = 0;  // the result is in ObjectRegistry's win and lose lists
};

class OnItemUseOnBattle {
public:
    virtual ~OnItemUseOnBattle() = default;
    // whoUse, itemId, itemIdForImage, cooldown, strengRequire; a refusal comes with false.
    virtual void onItemUseOnBattle(std::shared_ptr<ItemInfo> item, bool isSuccess) = 0;
};

class OnBonusWithType {
public:
    virtual ~OnBonusWithType() = default;
    virtual void onBonusWithType(int kind, int amount, int userId) = 0;  // onBonusWithType:number:userId:
};

class OnTranformationWithUser {
public:
    virtual ~OnTranformationWithUser() = default;
    // A teleport: foot and centre positions, whole numbers.
    virtual void onTranformationWithUser(int userId, float x, float y, float centerX, float centerY) = 0;
};

class OnPushWithUserID {
public:
    virtual ~OnPushWithUserID() = default;
    // Position in whole numbers, direction, total wind effect.
    virtual void onPushWithUserID(int userId, float x, float y, int direction, int total) = 0;
};

class OnPlayerInfoBattle {
public:
    virtual ~OnPlayerInfoBattle() = default;
    virtual void onPlayerInfoBattle(std::shared_ptr<BatleUserInfo> info) = 0;
};

class OnDoneLoading {
public:
    virtual ~OnDoneLoading() = default;
    virtual void onDoneLoading() = 0;  // every player has loaded
};

class OnChat {
public:
    virtual ~OnChat() = default;
    virtual void onChat(int userId, const std::string& text) = 0;  // room chat
};

class OnChatVoice {
public:
    virtual ~OnChatVoice() = default;
    // onChatVoice:andUserId:andFileType:
    virtual void onChatVoice(const std::vector<std::uint8_t>& sound, int userId, const std::string& fileType) = 0;
};

class OnReceiveSpellList {
public:
    virtual ~OnReceiveSpellList() = default;
    // ObjectRegistry's allSpellList, refilled; the total is the server's.
    virtual void onReceiveSpellList(const std::vector<std::shared_ptr<ItemInfo>>& spells, int total) = 0;
};

}  // namespace tavix
