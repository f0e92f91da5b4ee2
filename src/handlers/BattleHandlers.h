#pragma once
// Handlers of the battle: start, turn, move, fire and finish messages. The network halves the
// command table routes to (reader thread) read a typed value (handlers/BattleMessages.h) and
// hand it to their companion (main thread), which fills the stores, applies the room and board
// drop rule and calls the screen through the callbacks of handlers/BattleCallbacks.h. A base
// of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

struct BattleFinish;
struct BattleStart;
struct Fire;
struct Move;
struct NextTurn;

class BattleHandlers {
public:
    // ---- network halves (the command table routes here)
    void onStart(Message& message);       // 104/1
    void onMove(Message& message);        // 104/2
    void onFire(Message& message);        // 104/4
    void onNextTurn(Message& message);    // 104/14
    void onFinishGame(Message& message);  // 104/16

    // ---- main-thread companions
    static void onStartController(const BattleStart& start);  // nothing for another table
    static void onMoveController(const Move& move);           // drops the own walk
    static void onFireController(const Fire& fire);
    static void onNextTurnController(const NextTurn& turn);
    static void onFinishGameController(const BattleFinish& finish);  // the result lists even for another table
};

}  // namespace tavix
