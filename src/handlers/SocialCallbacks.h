#pragma once
// What the social, mail and chat handlers ask of the screens: one small interface per
// callback. A screen answers a callback by deriving from its interface; the handler asks the
// current screen (or the social screen's slot) with dynamic_cast and skips a screen that does
// not answer. Every callback runs on the main thread, after the handler has changed the
// friends store (core/social/FriendController.h).
//
//   callback                                   answered by
//   socialShowUserInfo, socialShowUserInfoFail, onPlayerInfoWithName,
//   getListTopUserLevel, getListTopUserPercent, getListTopStone, getListTopGold
//                                              social screen (its slot)
//   onUserInfomation                           waiting rooms (normal and boss)
//   responseGetFriendsListSuccess              main menu, social screen
//   onNewMsg                                   main menu
//   responseGetHistorySuccessWithFriendId, responseGetMessageSuccessFromFriend,
//   onReadMsgWithId, onReadAllMessageOfPlayerId, onDeleteMail
//                                              social screen
//   onRecieveMessage                           main menu, flea market
//   onIngameReceiveChat                        battle
//   onMsgInbox                                 main menu, social screen

#include "core/model/Player.h"
#include "core/social/SocialRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

using RankingRows = std::vector<std::shared_ptr<Player>>;  // id, name, avatar, level, stone, gold, win rate

// ---- profiles, search and rankings

class SocialShowUserInfo {
public:
    virtual ~SocialShowUserInfo() = default;
    virtual void socialShowUserInfo(const std::shared_ptr<Player>& player) = 0;  // shows the player card
};

class SocialShowUserInfoFail {
public:
    virtual ~SocialShowUserInfoFail() = default;
    virtual void socialShowUserInfoFail() = 0;  // no such player
};

class OnUserInfomation {
public:
    virtual ~OnUserInfomation() = default;
    virtual void onUserInfomation(const std::shared_ptr<Player>& player) = 0;  // a seated player's card
};

class OnPlayerInfoWithName {
public:
    virtual ~OnPlayerInfoWithName() = default;
    // IDDB -1: not found; an empty answer gives a record with id 0.
    virtual void onPlayerInfoWithName(const std::shared_ptr<Player>& player) = 0;
};

class GetListTopUserLevel {
public:
    virtual ~GetListTopUserLevel() = default;
    virtual void getListTopUserLevel(const RankingRows& listTopUser) = 0;
};

class GetListTopUserPercent {
public:
    virtual ~GetListTopUserPercent() = default;
    virtual void getListTopUserPercent(const RankingRows& listTopUser) = 0;  // by win rate
};

class GetListTopStone {
public:
    virtual ~GetListTopStone() = default;
    virtual void getListTopStone(const RankingRows& listTopUser) = 0;
};

class GetListTopGold {
public:
    virtual ~GetListTopGold() = default;
    virtual void getListTopGold(const RankingRows& listTopUser) = 0;
};

// ---- friends

class ResponseGetFriendsListSuccess {
public:
    virtual ~ResponseGetFriendsListSuccess() = default;
    virtual void responseGetFriendsListSuccess() = 0;  // the friend list changed: redraw from the store
};

// ---- private messages and the inbox

class OnNewMsg {
public:
    virtual ~OnNewMsg() = default;
    virtual void onNewMsg(bool hasNew) = 0;  // new messages or requests are waiting
};

// No screen answers it: the line a player sent is shown from the server's own echo (19/2).
class ResponseSendMessageSuccessWithFriendId {
public:
    virtual ~ResponseSendMessageSuccessWithFriendId() = default;
    virtual void responseSendMessageSuccessWithFriendId(std::int32_t friendId) = 0;
};

class ResponseGetHistorySuccessWithFriendId {
public:
    virtual ~ResponseGetHistorySuccessWithFriendId() = default;
    virtual void responseGetHistorySuccessWithFriendId(std::int32_t partnerId) = 0;
};

class ResponseGetMessageSuccessFromFriend {
public:
    virtual ~ResponseGetMessageSuccessFromFriend() = default;
    virtual void responseGetMessageSuccessFromFriend(std::int32_t partnerId) = 0;  // a private line arrived
};

class OnRecieveMessage {
public:
    virtual ~OnRecieveMessage() = default;
    virtual void onRecieveMessage(const std::shared_ptr<const ChatMessage>& line) = 0;
};

class OnIngameReceiveChat {
public:
    virtual ~OnIngameReceiveChat() = default;
    virtual void onIngameReceiveChat(const std::string& text) = 0;  // "<to name>: text" or "name: text"
};

class OnReadMsgWithId {
public:
    virtual ~OnReadMsgWithId() = default;
    virtual void onReadMsgWithId(std::int32_t msgId) = 0;
};

class OnReadAllMessageOfPlayerId {
public:
    virtual ~OnReadAllMessageOfPlayerId() = default;
    virtual void onReadAllMessageOfPlayerId(std::int32_t partnerId) = 0;
};

class OnMsgInbox {
public:
    virtual ~OnMsgInbox() = default;
    virtual void onMsgInbox() = 0;  // the inbox is in the store
};

class OnDeleteMail {
public:
    virtual ~OnDeleteMail() = default;
    virtual void onDeleteMail(std::int32_t msgId) = 0;
};

}  // namespace tavix
