#pragma once
// Handlers of the battle: start, turn, move, fire and finish messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class BattleHandlers {
public:
    // ---- network halves (the command table routes here)
    void onStart(Message& message);
    void onMove(Message& message);
    void onFire(Message& message);
    void onNextTurn(Message& message);
    void onFinishGame(Message& message);
};

}  // namespace tavix
