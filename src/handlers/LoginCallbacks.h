#pragma once
// What the login and connection handlers ask of the screens: one small interface per
// callback. A screen answers a callback by deriving from its interface; the handler asks the
// current screen (or a slot of its own) with dynamic_cast and skips a screen that does not
// answer. Every callback runs on the main thread, after the handler has changed the records.
// The connect listeners are net/ConnectListeners.h.
//
//   callback                                   answered by
//   onLoginFail, onRegisterInfoFail, onRegisterInfoSuccessWithJson, hideMainView
//                                              login screen
//   onCreateCharacterSuccess, onChoseMagicSuccess
//                                              character creation
//   showErrorMessage                           login, character creation, main menu, room
//                                              lists, waiting rooms, battle, bag, shop,
//                                              workshop, trade, flea market
//   socialShowErrorJoinRoom                    social screen
//   onDisconnectOnRoomWithMessage              room lists (normal and boss)
//   finishGameByDisconnect                     battle
//   onChangePassSuccess                        main menu (its settings dialog)

#include <memory>
#include <string>

namespace tavix {

class OnLoginFail {
public:
    virtual ~OnLoginFail() = default;
    virtual void onLoginFail() = 0;  // the server refused the login (a new login screen is current)
};

class OnRegisterInfoFail {
public:
    virtual ~OnRegisterInfoFail() = default;
    virtual void onRegisterInfoFail(const std::string& notice) = 0;  // the server's reason
};

class OnRegisterInfoSuccessWithJson {
public:
    virtual ~OnRegisterInfoSuccessWithJson() = default;
    virtual void onRegisterInfoSuccessWithJson(const std::string& activationData) = 0;  // JSON, passed on unread
};

class HideMainView {
public:
    virtual ~HideMainView() = default;
    virtual void hideMainView() = 0;  // the main menu opens next
};

class OnCreateCharacterSuccess {
public:
    virtual ~OnCreateCharacterSuccess() = default;
    virtual void onCreateCharacterSuccess() = 0;  // the character exists: go on to the element choice
};

class OnChoseMagicSuccess {
public:
    virtual ~OnChoseMagicSuccess() = default;
    virtual void onChoseMagicSuccess(int success, const std::string& reason) = 0;  // non-zero success; reason empty then
};

class ShowErrorMessage {
public:
    virtual ~ShowErrorMessage() = default;
    virtual void showErrorMessage(const std::string& text) = 0;  // a server error text
};

class SocialShowErrorJoinRoom {
public:
    virtual ~SocialShowErrorJoinRoom() = default;
    virtual void socialShowErrorJoinRoom(const std::string& text) = 0;  // joining a friend's room failed
};

class OnDisconnectOnRoomWithMessage {
public:
    virtual ~OnDisconnectOnRoomWithMessage() = default;
    virtual void onDisconnectOnRoomWithMessage(const std::string& text) = 0;  // shows its own disconnect dialog
};

class FinishGameByDisconnect {
public:
    virtual ~FinishGameByDisconnect() = default;
    virtual void finishGameByDisconnect() = 0;  // the battle tears itself down before the login screen opens
};

class OnChangePassSuccess {
public:
    virtual ~OnChangePassSuccess() = default;
    virtual void onChangePassSuccess() = 0;  // the server took the new password
};

// What a new login empties in the social subsystem's friends and mail store: the mail list,
// the inbox offset (0), the friend list and the loading flags. The social subsystem installs
// it at start-up, tests install a fake; with none installed there is nothing to empty.
class FriendStoreReset {
public:
    virtual ~FriendStoreReset() = default;
    virtual void resetForNewLogin() = 0;  // main thread

    static std::shared_ptr<FriendStoreReset> installed();
    static void install(std::shared_ptr<FriendStoreReset> store);  // nullptr removes
};

}  // namespace tavix
