#pragma once
// Handlers of the battle: in-battle events, chat and spells messages. The network halves the
// command table routes to (reader thread) read a typed value (handlers/BattleMessages.h) and
// hand it to their companion (main thread), which applies the room and board drop rule where
// the message carries the ids, changes the stores and calls the screen through the callbacks
// of handlers/BattleCallbacks.h. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

#include <memory>

namespace tavix {

class ItemInfo;
struct BonusPickup;
struct ChosenSpells;
struct PlayerStates;
struct Push;
struct RoomChat;
struct SpellCatalogue;
struct Teleport;
struct VoiceChat;

class BattleEventHandlers {
public:
    // ---- network halves (the command table routes here)
    void onBonus(Message& message);            // 104/3
    void onChat(Message& message);             // 104/9
    void onPlayerInfo(Message& message);       // 104/19
    void onItemUse(Message& message);          // 104/22: dropped here, on the reader thread, for another table
    void onDoneLoading(Message& message);      // 104/30
    void onGetUserSpells(Message& message);    // 104/34
    void onChooseSpells(Message& message);     // 104/35
    void onGetAllSpells(Message& message);     // 104/36
    void onTranformation(Message& message);    // 104/45: a teleport, for any table
    void onUpdateBonusItem(Message& message);  // 104/46: reward items join the own items
    void onChatVoice(Message& message);        // 104/50
    void onPush(Message& message);             // 104/68

    // ---- main-thread companions
    static void onBonusController(const BonusPickup& bonus);
    static void onChatController(const RoomChat& chat);
    static void onPlayerInfoController(const PlayerStates& states);
    static void onItemUseSuccsessController(std::shared_ptr<ItemInfo> item);
    static void onItemUseFailController(std::shared_ptr<ItemInfo> item);
    static void onDoneLoadingController();
    static void onGetUserSpellsController(const ChosenSpells& chosen);
    static void onChooseSpellsController(int result);
    static void onGetAllSpellsController(const SpellCatalogue& catalogue);
    static void onTranformationController(const Teleport& teleport);
    static void updateWithBonusItem(const std::shared_ptr<ItemInfo>& item);  // merges one reward item
    static void onChatVoiceController(const VoiceChat& voice);
    static void onPushController(const Push& push);
};

}  // namespace tavix
