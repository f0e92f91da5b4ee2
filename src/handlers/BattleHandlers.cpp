#include "handlers/BattleHandlers.h"

#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "handlers/BattleCallbacks.h"
#include "handlers/BattleMessages.h"
#include "handlers/BattleUnits.h"
#include "handlers/HandlerFrame.h"

namespace tavix {
namespace {

// A result row against the table's players: the own record once, the table's record of the
// same player (whose name the row takes), and the list the row joins when it has one.
void applyResultRow(const std::shared_ptr<Player>& row, ObjectRegistry::PlayerList& into) {
    const std::int32_t goldReward = row->bonus() ? row->bonus()->gold() : 0;
    const auto me = UIController::myInfo();
    if (me && row->IDDB() == me->IDDB()) {
        me->level().setFigures(row->level().lv(), row->level().expRemain(), row->level().expRequire());
        me->setGameMoney(row->gameMoney());
        me->addGold(goldReward);
    }
    for (const auto& player : ObjectRegistry::getInstance().playerList()) {
        if (player->IDDB() != row->IDDB()) continue;
        row->setUsername(player->username());
        player->setGameMoney(row->gameMoney());
        player->addGold(goldReward);
        into.push_back(row);
        return;
    }
}

}  // namespace

// ---- start (104/1)

void BattleHandlers::onStart(Message& message) {
    HandlerFrame::handOver([start = battle_messages::readStart(message)] { onStartController(start); });
}

void BattleHandlers::onStartController(const BattleStart& start) {
    // Another table's start builds nothing: the fighters of the battle under way stay.
    if (!HandlerFrame::isCurrentBoard(start.roomId, start.boardId)) return;
    auto& shooters = ObjectRegistry::getInstance().shooterList();
    shooters.clear();
    for (const auto& fighter : start.fighters) {
        if (auto character = BattleUnits::makeCharacter(fighter)) shooters.push_back(std::move(character));
    }

    if (auto* screen = HandlerFrame::screenAnswering<OnStartGame>()) screen->onStartGame();
    // A waiting room has just been replaced by the new battle screen: ask again.
    Screen* battle = GameController::getScreen();
    if (battle == nullptr) return;
    if (auto* screen = HandlerFrame::answering<InitPhysicMapAndShooter>(battle)) screen->initPhysicMapAndShooter();
    if (auto* screen = HandlerFrame::answering<OnBatleWithGameInfo>(battle)) screen->onBatleWithGameInfo(start.gameInfo);
}

// ---- next turn (104/14), move (104/2), fire (104/4)

void BattleHandlers::onNextTurn(Message& message) {
    HandlerFrame::handOver([turn = battle_messages::readNextTurn(message)] { onNextTurnController(turn); });
}

void BattleHandlers::onNextTurnController(const NextTurn& turn) {
    if (!HandlerFrame::isCurrentBoard(turn.roomId, turn.boardId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnNextTurnHandler>()) screen->onNextTurnHandler(turn.data);
}

void BattleHandlers::onMove(Message& message) {
    HandlerFrame::handOver([move = battle_messages::readMove(message)] { onMoveController(move); });
}

void BattleHandlers::onMoveController(const Move& move) {
    if (!HandlerFrame::isCurrentBoard(move.roomId, move.boardId)) return;
    const auto me = UIController::myInfo();
    if (me && move.data->whoMove() == me->IDDB()) return;  // the own walk is shown as it happens
    if (auto* screen = HandlerFrame::screenAnswering<OnMoveHandler>()) screen->onMoveHandler(move.data);
}

void BattleHandlers::onFire(Message& message) {
    HandlerFrame::handOver([fire = battle_messages::readFire(message)] { onFireController(fire); });
}

void BattleHandlers::onFireController(const Fire& fire) {
    if (!HandlerFrame::isCurrentBoard(fire.roomId, fire.boardId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnFireHandler>()) screen->onFireHandler(fire.data);
}

// ---- finish (104/16)

void BattleHandlers::onFinishGame(Message& message) {
    HandlerFrame::handOver([finish = battle_messages::readFinish(message)] { onFinishGameController(finish); });
}

void BattleHandlers::onFinishGameController(const BattleFinish& finish) {
    // Level-ups first, row by row in message order, as the rows were read.
    for (const auto* rows : {&finish.winners, &finish.losers}) {
        for (const auto& row : *rows) row->bonus()->setIsLevelUp(GameController::leveUp(*row));
    }
    auto& registry = ObjectRegistry::getInstance();
    registry.playerWinList().clear();
    for (const auto& row : finish.winners) applyResultRow(row, registry.playerWinList());
    registry.playerLoseList().clear();
    for (const auto& row : finish.losers) applyResultRow(row, registry.playerLoseList());
    GameController::setWinTeam(finish.winningTeam);

    if (!HandlerFrame::isCurrentBoard(finish.roomId, finish.boardId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnFinishGame>()) screen->onFinishGame();
}

}  // namespace tavix
