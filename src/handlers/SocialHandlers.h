#pragma once
// Handlers of the social messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class SocialHandlers {
public:
    // ---- network halves (the command table routes here)
    void onGetListTopUser(Message& message);
    void onUserInfo(Message& message);
    void getPlayerInfo(Message& message);
    void onGetFriendList(Message& message);
    void onRequestFriend(Message& message);
    void onAcceptRequestFriend(Message& message);
    void onDenyRequestFriend(Message& message);
    void onRemoveFriend(Message& message);
    void onGetFriendListOnline(Message& message);
};

}  // namespace tavix
