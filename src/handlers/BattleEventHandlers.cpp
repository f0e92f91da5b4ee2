#include "handlers/BattleEventHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void BattleEventHandlers::onBonus(Message& message) { HandlerFrame::notYetHandled("onBonus"); }
void BattleEventHandlers::onChat(Message& message) { HandlerFrame::notYetHandled("onChat"); }
void BattleEventHandlers::onPlayerInfo(Message& message) { HandlerFrame::notYetHandled("onPlayerInfo"); }
void BattleEventHandlers::onItemUse(Message& message) { HandlerFrame::notYetHandled("onItemUse"); }
void BattleEventHandlers::onDoneLoading(Message& message) { HandlerFrame::notYetHandled("onDoneLoading"); }
void BattleEventHandlers::onGetUserSpells(Message& message) { HandlerFrame::notYetHandled("onGetUserSpells"); }
void BattleEventHandlers::onChooseSpells(Message& message) { HandlerFrame::notYetHandled("onChooseSpells"); }
void BattleEventHandlers::onGetAllSpells(Message& message) { HandlerFrame::notYetHandled("onGetAllSpells"); }
void BattleEventHandlers::onTranformation(Message& message) { HandlerFrame::notYetHandled("onTranformation"); }
void BattleEventHandlers::onUpdateBonusItem(Message& message) { HandlerFrame::notYetHandled("onUpdateBonusItem"); }
void BattleEventHandlers::onChatVoice(Message& message) { HandlerFrame::notYetHandled("onChatVoice"); }
void BattleEventHandlers::onPush(Message& message) { HandlerFrame::notYetHandled("onPush"); }

}  // namespace tavix
