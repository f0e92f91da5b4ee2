#include "handlers/SystemHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void SystemHandlers::onGetLobbyList(Message& message) { HandlerFrame::notYetHandled("onGetLobbyList"); }
void SystemHandlers::onSysPlayerInfo(Message& message) { HandlerFrame::notYetHandled("onSysPlayerInfo"); }
void SystemHandlers::onServerMessage(Message& message) { HandlerFrame::notYetHandled("onServerMessage"); }
void SystemHandlers::onMessageClientInfo(Message& message) { HandlerFrame::notYetHandled("onMessageClientInfo"); }
void SystemHandlers::onFeedback(Message& message) { HandlerFrame::notYetHandled("onFeedback"); }
void SystemHandlers::onTutorial(Message& message) { HandlerFrame::notYetHandled("onTutorial"); }
void SystemHandlers::onDoneTutorial(Message& message) { HandlerFrame::notYetHandled("onDoneTutorial"); }
void SystemHandlers::onGetStoryContent(Message& message) { HandlerFrame::notYetHandled("onGetStoryContent"); }
void SystemHandlers::onGameConfig(Message& message) { HandlerFrame::notYetHandled("onGameConfig"); }

}  // namespace tavix
