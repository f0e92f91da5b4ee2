#pragma once
// How the flea market and the trade view reach the chat window (the core's ChatController,
// whose window the social screens build): a private conversation with a player, the world
// tab, and closing the window for a trade. Main thread.

#include <cstdint>
#include <string>

namespace tavix::market {

void openPrivateChat(std::int32_t playerId, const std::string& name);  // showWithFriendId:friendName:
void openWorldChat();                                                  // showView
void hideChat();                                                       // hideChat

}  // namespace tavix::market
