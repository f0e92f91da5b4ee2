#pragma once
// What the message targets share: the answering screen installed wherever the handlers look
// for one, the current room and table, and the records reset after each input.

#include "AnsweringScreen.h"
#include "FuzzInput.h"
#include "core/ConfigController.h"
#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/social/ChatController.h"
#include "core/social/FriendController.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tavix::fuzz {

// The one answering screen of the process: the notices, the busy overlay, the trade views and
// the friend store's reset go to it. TAVIX_FUZZ_CALLBACKS set: at the end, which screen
// callbacks the inputs reached.
inline AnsweringScreen& installAnsweringScreen() {
    static const auto screen = std::make_shared<AnsweringScreen>();
    Notices::install(screen);
    LoginLoadingView::install(screen);
    TradeViews::install(screen);
    FriendStoreReset::install(screen);
    if (std::getenv("TAVIX_FUZZ_CALLBACKS")) std::atexit([] { screen->printReached(stderr); });
    return *screen;
}

// The screen is current (and in the social, workshop and trade slots), at the given table.
inline void answerAt(AnsweringScreen& screen, Table table) {
    GameController::setScreen(&screen);
    GameController::setSocialScreen(&screen);
    GameController::setUpgradeScreen(&screen);
    GameController::setTransactionScreen(&screen);
    GameController::setRoomID(table.room);
    GameController::setBoardID(table.board);
}

// What an input made goes with it, so that what stays is a leak.
inline void resetRecords() {
    GameController::reset();
    ObjectRegistry::reset();
    ConfigController::reset();
    FriendController::reset();
    ChatController::reset();
}

}  // namespace tavix::fuzz
