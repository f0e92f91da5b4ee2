#pragma once
// Handlers of the system and configuration messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class SystemHandlers {
public:
    // ---- network halves (the command table routes here)
    void onGetLobbyList(Message& message);
    void onSysPlayerInfo(Message& message);
    void onServerMessage(Message& message);
    void onMessageClientInfo(Message& message);
    void onFeedback(Message& message);
    void onTutorial(Message& message);
    void onDoneTutorial(Message& message);
    void onGetStoryContent(Message& message);
    void onGameConfig(Message& message);
};

}  // namespace tavix
