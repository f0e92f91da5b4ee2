#pragma once
// Handlers of the social messages: other players' profiles, the player search, the rankings,
// the friend list and its online marks, friend requests both ways, accepting, denying and
// removing friends. The network halves (reader thread) read a typed value
// (handlers/SocialMessages.h) and hand it over; the companions (main thread) change the friends
// store (core/social/FriendController.h) in one step and then call the screen through the
// callbacks of handlers/SocialCallbacks.h. A base of GlobalLogicHandler; the frame is in
// HandlerFrame.h.
//
// Made with the handler object, it installs the friends store as what a login empties
// (FriendStoreReset) and the chat service as what a screen change releases
// (CoreServices::setChatWindow), each unless another one is installed already.

#include "net/Message.h"

#include <memory>
#include <vector>

namespace tavix {

class Player;
class FriendPlayer;
struct TopUserList;
struct FriendRequestAnswer;
struct FriendAnswer;

class SocialHandlers {
public:
    SocialHandlers();

    // ---- network halves (the command table routes here)
    void onGetListTopUser(Message& message);       // 104/23
    void onUserInfo(Message& message);             // 104/38
    void getPlayerInfo(Message& message);          // 104/41
    void onGetFriendList(Message& message);        // 121/1
    void onRequestFriend(Message& message);        // 121/3
    void onAcceptRequestFriend(Message& message);  // 121/4
    void onDenyRequestFriend(Message& message);    // 121/5
    void onRemoveFriend(Message& message);         // 121/6
    void onGetFriendListOnline(Message& message);  // 121/13

    // ---- main-thread companions
    static void onGetListTopUserController(const TopUserList& list);
    static void onUserInfoSuccessController(const std::shared_ptr<Player>& player);
    static void onUserInfoFailController();
    static void getPlayerInfoController(const std::shared_ptr<Player>& player);
    static void onGetFriendListController();
    static void onRequestFriendController(const std::string& text);
    static void onReceiveRequestFriendController(const std::shared_ptr<FriendPlayer>& request);
    static void onAcceptRequestFriendController(const FriendAnswer& answer);
    static void onDenyRequestFriendController(const FriendAnswer& answer);
    static void onRemoveFriendController(const FriendAnswer& answer);

    // The seams this subsystem fills: the login's store reset and the chat window's release.
    static void installStoreSeams(bool replace);  // replace: even over ones already installed
};

}  // namespace tavix
