#pragma once
// Handlers of the battle: in-battle events, chat and spells messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class BattleEventHandlers {
public:
    // ---- network halves (the command table routes here)
    void onBonus(Message& message);
    void onChat(Message& message);
    void onPlayerInfo(Message& message);
    void onItemUse(Message& message);
    void onDoneLoading(Message& message);
    void onGetUserSpells(Message& message);
    void onChooseSpells(Message& message);
    void onGetAllSpells(Message& message);
    void onTranformation(Message& message);
    void onUpdateBonusItem(Message& message);
    void onChatVoice(Message& message);
    void onPush(Message& message);
};

}  // namespace tavix
