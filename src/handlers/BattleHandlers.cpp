#include "handlers/BattleHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void BattleHandlers::onStart(Message& message) { HandlerFrame::notYetHandled("onStart"); }
void BattleHandlers::onMove(Message& message) { HandlerFrame::notYetHandled("onMove"); }
void BattleHandlers::onFire(Message& message) { HandlerFrame::notYetHandled("onFire"); }
void BattleHandlers::onNextTurn(Message& message) { HandlerFrame::notYetHandled("onNextTurn"); }
void BattleHandlers::onFinishGame(Message& message) { HandlerFrame::notYetHandled("onFinishGame"); }

}  // namespace tavix
