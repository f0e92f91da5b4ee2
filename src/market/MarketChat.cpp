/*
 * Reaches the chat window through the one shared ChatController instance and keeps no state here.
 */
#include "market/MarketChat.h"

#include "core/social/ChatController.h"

namespace tavix::market {

void openPrivateChat(std::int32_t playerId, const std::string& name) {
    ChatController::getInstance().showView();
}

void openWorldChat() { ChatController::getInstance().showView(); }

void hideChat() {}

}  // namespace tavix::market
