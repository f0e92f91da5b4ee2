/*
 * Turns each social message into a typed value on the reader thread and hands that value to a
 * static companion on the main thread. The companions change the friends store first and call a
 * screen last, so the screen finds the new state when it looks. Rankings, failed profiles and name
 * searches go to the social screen, a found profile may go to another screen, and friend changes
 * go to whichever screen answers the friend list callback. An answer that no screen takes is
 * dropped, though its change to the store stays.
 */
#include "handlers/SocialHandlers.h"

#include "core/CoreServices.h"
#include "core/GameController.h"
#include "core/social/ChatController.h"
#include "core/social/FriendController.h"
#include "handlers/HandlerFrame.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/SocialCallbacks.h"
#include "handlers/SocialMessages.h"

#include <algorithm>

namespace tavix {
namespace {

// Holds no state and looks up the controller on each call, so one instance can replace another at
// no cost.
class FriendStoreOfSocial final : public FriendStoreReset {
public:
    void resetForNewLogin() override { FriendController::getInstance().resetForNewLogin(); }
};

class ChatWindowOfSocial final : public ChatWindow {
public:
    void releaseView() override { ChatController::getInstance().releaseView(); }
};

// Takes the first entry with the id out of the friend list; false when there is none.
bool removeFirstFriend(std::int32_t playerId) {
    // The reference matters: a copy of the list would lose the entry while the store kept it.
    auto& list = FriendController::getInstance().friendList();
    // Stops at the first match, so a second entry with the same id would stay in the list.
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->IDDB() == playerId; });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// Call this after the store has changed. The callback carries no data, so the screen has to fetch
// the list itself.
void friendListChanged() {
    if (auto* screen = HandlerFrame::screenAnswering<ResponseGetFriendsListSuccess>())
        screen->responseGetFriendsListSuccess();
}

}  // namespace

SocialHandlers::SocialHandlers() { installStoreSeams(false); }

// Each seam is tested on its own. With a store reset installed but no chat window, a call with
// false keeps the first and fills only the second; a call with true replaces both.
void SocialHandlers::installStoreSeams(bool replace) {
    if (replace || !FriendStoreReset::installed()) FriendStoreReset::install(std::make_shared<FriendStoreOfSocial>());
    if (replace || !CoreServices::chatWindow()) CoreServices::setChatWindow(std::make_shared<ChatWindowOfSocial>());
}

// ---- rankings (104/23)

void SocialHandlers::onGetListTopUser(Message& message) {
    // The capture is initialised before handOver is called, so the message is read here on the
    // reader thread and only the finished list crosses over. If the read throws, nothing is handed
    // over.
    HandlerFrame::handOver([list = social_messages::readTopUsers(message)] { onGetListTopUserController(list); });
}

void SocialHandlers::onGetListTopUserController(const TopUserList& list) {
    Screen* social = GameController::getSocialScreen();  // closed: the answer is dropped
    if (social == nullptr) return;
    // Every kind has its own callback interface, so a screen can answer some rankings and ignore
    // others. Kind 3, for example, reaches only a social screen that derives from GetListTopStone;
    // kind 1 falls to the default and is dropped.
    switch (list.kind) {
        case 0:
            if (auto* s = HandlerFrame::answering<GetListTopUserLevel>(social)) s->getListTopUserLevel(list.listTopUser);
            break;
        case 2:
            if (auto* s = HandlerFrame::answering<GetListTopUserPercent>(social)) s->getListTopUserPercent(list.listTopUser);
            break;
        case 3:
            if (auto* s = HandlerFrame::answering<GetListTopStone>(social)) s->getListTopStone(list.listTopUser);
            break;
        case 4:
            if (auto* s = HandlerFrame::answering<GetListTopGold>(social)) s->getListTopGold(list.listTopUser);
            break;
        default:
            break;  // no ranking of that kind
    }
}

// ---- profile (104/38) and search (104/41)

void SocialHandlers::onUserInfo(Message& message) {
    auto player = social_messages::readUserInfo(message);
    // The id is tested before the record is moved into the lambda below, because the moved-from
    // pointer is null afterwards. For an unknown player the failure companion needs no data, so
    // the record is let go here.
    if (player->IDDB() == -1) {
        HandlerFrame::handOver([] { onUserInfoFailController(); });
        return;
    }
    HandlerFrame::handOver([player = std::move(player)] { onUserInfoSuccessController(player); });
}

void SocialHandlers::onUserInfoSuccessController(const std::shared_ptr<Player>& player) {
    // An open social screen takes the answer alone: the return stands outside the inner test, so
    // even when that screen lacks the callback no other screen is asked. The fallback below runs
    // only while the social screen is closed.
    if (Screen* social = GameController::getSocialScreen()) {
        if (auto* screen = HandlerFrame::answering<SocialShowUserInfo>(social)) screen->socialShowUserInfo(player);
        return;
    }
    if (auto* screen = HandlerFrame::screenAnswering<OnUserInfomation>()) screen->onUserInfomation(player);
}

void SocialHandlers::onUserInfoFailController() {
    if (auto* screen = HandlerFrame::answering<SocialShowUserInfoFail>(GameController::getSocialScreen()))
        screen->socialShowUserInfoFail();
}

void SocialHandlers::getPlayerInfo(Message& message) {
    // Unlike the profile answer, this one is not split into success and failure. The screen gets
    // the record either way and can tell an unknown player by IDDB -1.
    HandlerFrame::handOver([player = social_messages::readPlayerByName(message)] { getPlayerInfoController(player); });
}

void SocialHandlers::getPlayerInfoController(const std::shared_ptr<Player>& player) {
    if (auto* screen = HandlerFrame::answering<OnPlayerInfoWithName>(GameController::getSocialScreen()))
        screen->onPlayerInfoWithName(player);
}

// ---- friend list (121/1) and online friends (121/13)

void SocialHandlers::onGetFriendList(Message& message) {
    HandlerFrame::handOver([entries = social_messages::readFriendList(message)] {
        // The refresh runs inside the lambda, on the main thread, because the store is changed
        // only there. It comes before the companion so that the screen is called with the list
        // already filled.
        FriendController::getInstance().refreshFriendListWithList(entries);
        onGetFriendListController();
    });
}

void SocialHandlers::onGetFriendListOnline(Message& message) {
    HandlerFrame::handOver([entries = social_messages::readOnlineFriends(message)] {
        FriendController::getInstance().refreshFriendListOnlineWithList(entries);
        onGetFriendListController();
    });
}

void SocialHandlers::onGetFriendListController() {
    // Set before the callback, so a screen that asks during the call already sees the list as
    // loaded. The full list and the online list both pass through here.
    FriendController::getInstance().setLoadFriendsList(true);
    friendListChanged();
}

// ---- friend requests (121/3)

void SocialHandlers::onRequestFriend(Message& message) {
    // Kind 0 carries only a text to show and leaves the store alone, while kind 1 adds an entry to
    // it. Any other kind hands nothing over.
    auto answer = social_messages::readFriendRequest(message);
    if (answer.kind == 0) {
        HandlerFrame::handOver([text = std::move(answer.text)] { onRequestFriendController(text); });
    } else if (answer.kind == 1) {
        HandlerFrame::handOver([request = std::move(answer.request)] { onReceiveRequestFriendController(request); });
    }
}

void SocialHandlers::onRequestFriendController(const std::string& text) { HandlerFrame::toast(text); }

void SocialHandlers::onReceiveRequestFriendController(const std::shared_ptr<FriendPlayer>& request) {
    FriendController::getInstance().addRequest(request);  // one entry per player, however often he asks
    friendListChanged();
}

// ---- accept (121/4), deny (121/5), remove (121/6)

void SocialHandlers::onAcceptRequestFriend(Message& message) {
    // The false says that the result is read as a bool, as for removal; the deny answer passes
    // true because its result is a byte.
    HandlerFrame::handOver([answer = social_messages::readFriendAnswer(message, false)] {
        onAcceptRequestFriendController(answer);
    });
}

void SocialHandlers::onAcceptRequestFriendController(const FriendAnswer& answer) {
    if (!answer.success) return;
    // The id may no longer be in the store when the answer arrives. Then nothing is changed and no
    // screen is called.
    const auto entry = FriendController::getInstance().getFriendWithId(answer.playerId);
    if (!entry) return;
    // The type changes before the sort and the callback, so both work with the accepted friend and
    // not with the pending request.
    entry->setFriendType(FriendTypeFriend);
    FriendController::getInstance().sortFriendList();
    friendListChanged();
}

void SocialHandlers::onDenyRequestFriend(Message& message) {
    HandlerFrame::handOver([answer = social_messages::readFriendAnswer(message, true)] {
        onDenyRequestFriendController(answer);
    });
}

void SocialHandlers::onDenyRequestFriendController(const FriendAnswer& answer) {
    // The && keeps the order: a refused denial never touches the list, and the screen is called
    // only when an entry really went.
    if (answer.success && removeFirstFriend(answer.playerId)) friendListChanged();
}

void SocialHandlers::onRemoveFriend(Message& message) {
    HandlerFrame::handOver([answer = social_messages::readFriendAnswer(message, false)] {
        onRemoveFriendController(answer);
    });
}

void SocialHandlers::onRemoveFriendController(const FriendAnswer& answer) {
    if (!answer.success) return;
    FriendController::getInstance().removeAllMailOfPlayerId(answer.playerId);  // even for a player no longer listed
    // The mail above is removed whether or not an entry is found here; only the screen call
    // depends on it.
    if (removeFirstFriend(answer.playerId)) friendListChanged();
}

}  // namespace tavix
